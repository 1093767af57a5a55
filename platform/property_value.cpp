/*
 * Checks a parsed value's kind and range and hands back the plain C++ value, or throws
 * TValueError. Numbers read as reals pass through Single, which refuses what FitsSingle rejects
 * before it narrows. The two text readers return references into the value they were given, so
 * that value must outlive the result.
 */
#include "platform/property_value.h"

#include <cstdio>
#include <limits>

#include "platform/filer.h"

namespace platform {

namespace {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

float Single(double number) {
  if (!FitsSingle(number)) {
    throw TValueError("the number " + Number(number) + " is too large for single precision (" +
                      Number(std::numeric_limits<float>::max()) + " at most)");
  }
  return static_cast<float>(number);
}

}  // namespace

double FloatValue(const TPropertyValue& v) {
  if (v.kind == TPropertyValue::kInteger) return Single(static_cast<double>(v.integer));
  if (v.kind != TPropertyValue::kFloat) throw TValueError("expected a number");
  // Called only for its range check: the double goes back at full precision, while a whole number
  // above comes back rounded to single, 16777217 as 16777216.
  Single(v.number);
  return v.number;
}

int IntegerValue(const TPropertyValue& v, int lowest, int highest) {
  if (v.kind != TPropertyValue::kInteger) throw TValueError("expected a whole number");
  // Compared as long long before the cast, so a number beyond int is refused and cannot wrap into
  // the range.
  if (v.integer < lowest || v.integer > highest) {
    throw TValueError("the number " + std::to_string(v.integer) + " is out of range (" +
                      std::to_string(lowest) + " to " + std::to_string(highest) + ")");
  }
  return static_cast<int>(v.integer);
}

bool BooleanValue(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kBoolean) throw TValueError("expected True or False");
  return v.boolean;
}

const std::string& StringValue(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kString) throw TValueError("expected a quoted string");
  return v.text;
}

const std::string& IdentifierValue(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kIdentifier) throw TValueError("expected a name");
  return v.text;
}

TVector VectorValue(const TPropertyValue& v, int components) {
  if (v.kind != TPropertyValue::kTuple || static_cast<int>(v.tuple.size()) != components) {
    throw TValueError("expected " + std::to_string(components) + " numbers in parentheses");
  }
  // Components past the count stay 0: the tuple (1, 2, 3) read with three components gives 1, 2,
  // 3, 0.
  TVector r(0.0f);
  for (int i = 0; i < components; ++i) r[i] = Single(v.tuple[static_cast<std::size_t>(i)]);
  return r;
}

}  // namespace platform
