/*
 * Turns items into indented text. WriteItemList gives each item a fresh TRecordWriter, lets the
 * item write its own fields, and wraps the result in braces. The typed writes format their value
 * and pass it to Line, which checks the label and appends one line.
 */
#include "scene/record_writer.h"

#include <charconv>
#include <cmath>

#include "platform/assert.h"
#include "scene/scene_tokenizer.h"

namespace scene {
namespace {

bool IsLabel(std::string_view label) {
  // Dotted labels name the parts of a compound field ("TranslationSpeed.X").
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = label.find('.', start);
    // For "TranslationSpeed.X" the first pass checks "TranslationSpeed" and the second "X".
    // Without a further dot, npos as the length takes the rest.
    if (!IsPlainName(label.substr(start, dot == std::string_view::npos ? dot : dot - start))) {
      return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::string FormatFloat(double value) {
  INTRO_ASSERT(std::isfinite(value), "FormatFloat: a record cannot hold an infinite value");
  char buffer[64];
  const float single = static_cast<float>(value);
  // A value that survives the trip through float is printed as a float: 0.1f widened to double
  // gives 0.1, not 0.10000000149011612.
  const auto result = static_cast<double>(single) == value
                          ? std::to_chars(buffer, buffer + sizeof buffer, single)
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // 3 becomes "3.0", while 1e+20 already has an exponent and stays. Without this the text would
  // look like a whole number.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string QuoteString(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // A record line ends at the newline, so a string holding one would break the format.
    INTRO_ASSERT(c != '\n', "QuoteString: a stored string cannot span lines");
    quoted += c;
    // The text it's is stored as 'it''s'.
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

void TRecordWriter::Line(std::string_view label, const std::string& value) {
  INTRO_ASSERT(IsLabel(label), "TRecordWriter: '" + std::string(label) + "' is not a field label");
  text_.append(static_cast<std::size_t>(indent_), ' ');
  text_ += label;
  text_ += " = ";
  text_ += value;
  text_ += '\n';
}

void TRecordWriter::WriteInteger(std::string_view label, int value) {
  Line(label, std::to_string(value));
}

void TRecordWriter::WriteFloat(std::string_view label, double value) {
  Line(label, FormatFloat(value));
}

void TRecordWriter::WriteString(std::string_view label, std::string_view value) {
  Line(label, QuoteString(value));
}

void TRecordWriter::WriteBoolean(std::string_view label, bool value) {
  Line(label, value ? "True" : "False");
}

std::string WriteItemList(std::string_view property, const platform::TXCollection& items,
                          int indent) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  std::string text = pad + std::string(property) + " = {\n";
  for (int i = 0; i < items.Count(); ++i) {
    const platform::TXCollectionItem& item = *items.Items(i);
    text += pad + "  " + item.ClassName() + " {\n";
    // With indent 2, class lines start at column 4 and fields at 6. An empty list still gets its
    // opening and closing lines.
    TRecordWriter writer(indent + 4);
    item.WriteToFiler(writer);
    text += writer.Text();
    text += pad + "  }\n";
  }
  return text + pad + "}\n";
}

}  // namespace scene
