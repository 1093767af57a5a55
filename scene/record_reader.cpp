/*
 * Walks one item's fields strictly in stored order. A single cursor, next_, advances by one per
 * typed read, and a label that differs from the field at the cursor fails at once instead of being
 * searched for. The typed reads share TakeValue, which turns a conversion error into a
 * SceneLoadError at that field's line.
 */
#include "scene/record_reader.h"

#include <limits>

#include "platform/property_value.h"
#include "scene/scene_load_error.h"

namespace scene {

// Keeps a reference to the item, not a copy, so the node must outlive the reader.
TRecordReader::TRecordReader(const TItemNode& item, std::string fileName, std::string where)
    : item_(item), fileName_(std::move(fileName)), where_(std::move(where)) {}

void TRecordReader::FailAt(int line, const std::string& where, const std::string& what) const {
  throw SceneLoadError(fileName_, line, where, what);
}

void TRecordReader::Fail(const std::string& message) {
  // next_ is already past the field last taken, so an item rejecting a value it just read reports
  // that value's line.
  const int line = next_ > 0 ? item_.fields[next_ - 1].line : item_.line;
  FailAt(line, where_, message);
}

const TRecordField& TRecordReader::Take(std::string_view label) {
  if (next_ >= item_.fields.size()) {
    FailAt(item_.endLine, where_, "the record ends where " + std::string(label) + " is expected");
  }
  const TRecordField& field = item_.fields[next_];
  if (field.label != label) {
    FailAt(field.line, where_, "expected " + std::string(label) + ", found " + field.label);
  }
  ++next_;
  return field;
}

template <class Read>
auto TRecordReader::TakeValue(std::string_view label, Read read) {
  const TRecordField& field = Take(label);
  try {
    return read(field.value);
  } catch (const platform::TValueError& e) {
    // The label is appended to where_, so the error names the exact field.
    FailAt(field.line, where_ + "." + field.label, e.what());
  }
}

int TRecordReader::ReadInteger(std::string_view label) {
  return TakeValue(label, [](const platform::TPropertyValue& v) {
    return platform::IntegerValue(v, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
  });
}

// A value the record could not be written back with is refused here, since it is one the
// program could load but never save.
double TRecordReader::ReadFloat(std::string_view label) {
  return TakeValue(label, platform::FloatValue);
}

std::string TRecordReader::ReadString(std::string_view label) {
  return TakeValue(label, platform::StringValue);
}

bool TRecordReader::ReadBoolean(std::string_view label) {
  return TakeValue(label, platform::BooleanValue);
}

void TRecordReader::ExpectEnd() {
  // With five fields and three read, this reports fields[3] and names fields[2] as the end.
  if (next_ < item_.fields.size()) {
    const TRecordField& field = item_.fields[next_];
    FailAt(field.line, where_,
           "unexpected " + field.label + " after the end of the record" +
               (next_ > 0 ? " (it ends with " + item_.fields[next_ - 1].label + ")" : ""));
  }
}

}  // namespace scene
