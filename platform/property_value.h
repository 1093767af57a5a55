#pragma once
// One value as a scene description writes it, and the readers that take it as one kind.
// The scene loader's properties and the versioned records both read values through these,
// so a number is refused for the same reason with the same words wherever it stands.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/coordinates.h"

namespace platform {

struct TPropertyValue {
  enum Kind { kInteger, kFloat, kString, kIdentifier, kBoolean, kTuple, kPicture };
  Kind kind = kInteger;
  long long integer = 0;
  double number = 0.0;
  bool boolean = false;
  std::string text;           // string contents, identifier, or picture resource name
  std::vector<double> tuple;  // (a, b, c[, d])
};

// Why a value is not what a reader asked for. The message says what is wrong with the value
// alone; the caller, who knows the file, line and property, raises it with that place.
class TValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Numbers end up in single precision and whole numbers in int, so larger ones are refused,
// not wrapped or turned into infinity.
double FloatValue(const TPropertyValue& v);  // a whole number or a number
// A whole number within [lowest, highest].
int IntegerValue(const TPropertyValue& v, int lowest, int highest);
bool BooleanValue(const TPropertyValue& v);
const std::string& StringValue(const TPropertyValue& v);
const std::string& IdentifierValue(const TPropertyValue& v);
TVector VectorValue(const TPropertyValue& v, int components);  // a tuple of that many numbers

}  // namespace platform
