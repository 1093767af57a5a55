/*
 * Hands out the fields of one parsed record in strict order. Each typed read goes through Take,
 * which checks the label and moves on by one, then checks the kind of value. Every mismatch ends
 * in FailAt, which throws a SceneLoadError with file, line and place. ExpectEnd belongs after the
 * last read.
 */
#include "scene/record_reader.h"

#include <cstdio>
#include <limits>

#include "scene/scene_load_error.h"

namespace scene {

using platform::TPropertyValue;

namespace {

// Six significant digits, so the largest float shows as 3.40282e+38.
std::string FormatNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

// The item is held by reference and must outlive the reader.
TRecordReader::TRecordReader(const TItemNode& item, std::string fileName, std::string where)
    : item_(item), fileName_(std::move(fileName)), where_(std::move(where)) {}

void TRecordReader::FailAt(int line, const std::string& where, const std::string& what) const {
  throw SceneLoadError(fileName_, line, where, what);
}

void TRecordReader::Fail(const std::string& message) {
  // Blames the field taken last, as its value is what the caller has just looked at; before the
  // first read, the line of the item itself.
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
  // Moves on only once the label has matched, so next_ - 1 is the field just handed out.
  ++next_;
  return field;
}

int TRecordReader::ReadInteger(std::string_view label) {
  const TRecordField& field = Take(label);
  if (field.value.kind != TPropertyValue::kInteger) {
    FailAt(field.line, where_ + "." + field.label, "expected a whole number");
  }
  // Tested before the cast to int, which would otherwise quietly change a number that does not
  // fit.
  if (field.value.integer < std::numeric_limits<int>::min() ||
      field.value.integer > std::numeric_limits<int>::max()) {
    FailAt(field.line, where_ + "." + field.label, "the number is out of range");
  }
  return static_cast<int>(field.value.integer);
}

double TRecordReader::ReadFloat(std::string_view label) {
  const TRecordField& field = Take(label);
  // A whole number is accepted for a real, so 3 reads as 3.0.
  if (field.value.kind == TPropertyValue::kInteger) {
    return static_cast<double>(field.value.integer);
  }
  if (field.value.kind != TPropertyValue::kFloat) {
    FailAt(field.line, where_ + "." + field.label, "expected a number");
  }
  // Refused here, since a value the record could not be written back with is one the
  // program could load but never save.
  if (!platform::FitsSingle(field.value.number)) {
    FailAt(field.line, where_ + "." + field.label,
           "the number " + FormatNumber(field.value.number) +
               " is too large for single precision (" +
               FormatNumber(std::numeric_limits<float>::max()) + " at most)");
  }
  return field.value.number;
}

std::string TRecordReader::ReadString(std::string_view label) {
  const TRecordField& field = Take(label);
  if (field.value.kind != TPropertyValue::kString) {
    FailAt(field.line, where_ + "." + field.label, "expected a quoted string");
  }
  return field.value.text;
}

bool TRecordReader::ReadBoolean(std::string_view label) {
  const TRecordField& field = Take(label);
  if (field.value.kind != TPropertyValue::kBoolean) {
    FailAt(field.line, where_ + "." + field.label, "expected True or False");
  }
  return field.value.boolean;
}

void TRecordReader::ExpectEnd() {
  // Only the first leftover field is reported. The next_ > 0 test below keeps the index valid when
  // nothing was read.
  if (next_ < item_.fields.size()) {
    const TRecordField& field = item_.fields[next_];
    FailAt(field.line, where_,
           "unexpected " + field.label + " after the end of the record" +
               (next_ > 0 ? " (it ends with " + item_.fields[next_ - 1].label + ")" : ""));
  }
}

}  // namespace scene
