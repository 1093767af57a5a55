#pragma once
// Writes behaviour and effect records in the text form the loader reads back: one
// "Label = value" line per field, with the items' newest record versions.

#include <string>
#include <string_view>

#include "platform/filer.h"
#include "platform/xcollection.h"

namespace scene {

class TRecordWriter final : public platform::TWriter {
 public:
  explicit TRecordWriter(int indent) : indent_(indent) {}

  void WriteInteger(std::string_view label, int value) override;
  void WriteFloat(std::string_view label, double value) override;
  void WriteString(std::string_view label, std::string_view value) override;
  void WriteBoolean(std::string_view label, bool value) override;

  const std::string& Text() const { return text_; }

 private:
  void Line(std::string_view label, const std::string& value);

  int indent_;
  std::string text_;
};

// The shortest text that reads back as the same value: a float's own digits when the
// value is one (records hold singles), always with a '.' or an exponent so that it reads
// as a real and not as a whole number.
std::string FormatFloat(double value);
// In single quotes, a quote inside doubled.
std::string QuoteString(std::string_view text);

// A whole "Behaviours = { ... }" (or Effects) setting, `indent` spaces in.
std::string WriteItemList(std::string_view property, const platform::TXCollection& items,
                          int indent);

}  // namespace scene
