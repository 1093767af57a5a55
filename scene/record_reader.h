#pragma once
// Reads one behaviour or effect record from its text form: each read takes the next field,
// which must carry the label and the kind of value the item asks for.

#include <string>
#include <string_view>

#include "platform/filer.h"
#include "scene/scene_document.h"

namespace scene {

class TRecordReader final : public platform::TReader {
 public:
  // `where` names the item in errors: "GLSpaceText2.Effects[0] TGLSourcePFXEffect".
  TRecordReader(const TItemNode& item, std::string fileName, std::string where);

  int ReadInteger(std::string_view label) override;
  double ReadFloat(std::string_view label) override;
  std::string ReadString(std::string_view label) override;
  bool ReadBoolean(std::string_view label) override;
  [[noreturn]] void Fail(const std::string& message) override;

  // After the item has read its record: fields it did not ask for are an error, since they
  // would otherwise be dropped without a word.
  void ExpectEnd();

 private:
  const TRecordField& Take(std::string_view label);
  // Takes the next field and reads its value, failing at that field when it is of the wrong
  // kind.
  template <class Read>
  auto TakeValue(std::string_view label, Read read);
  [[noreturn]] void FailAt(int line, const std::string& where, const std::string& what) const;

  const TItemNode& item_;
  std::string fileName_;
  std::string where_;
  std::size_t next_ = 0;
};

}  // namespace scene
