#pragma once
// The typed-value stream that behaviour and effect records are written to and read from.
// Each value carries a label, so a stored record reads like a list of named fields while
// its order and its version numbers stay what define it.

#include <cmath>
#include <string>
#include <string_view>

namespace platform {

// Whether a number read from outside can be kept: what is read is stored in single
// precision and must be written back, so it has to be finite there too.
// Up to half a unit past the largest float, a number still rounds to it: the shortest text
// of that float reads as such a number.
inline bool FitsSingle(double value) {
  return std::isfinite(value) && std::fabs(value) < 0x1.ffffffp+127;
}

class TWriter {
 public:
  virtual ~TWriter() = default;
  virtual void WriteInteger(std::string_view label, int value) = 0;
  virtual void WriteFloat(std::string_view label, double value) = 0;
  virtual void WriteString(std::string_view label, std::string_view value) = 0;
  virtual void WriteBoolean(std::string_view label, bool value) = 0;
};

class TReader {
 public:
  virtual ~TReader() = default;
  // Each read checks that the next value has this label and this type, and fails with an
  // error naming the place in the stored form when it does not.
  virtual int ReadInteger(std::string_view label) = 0;
  virtual double ReadFloat(std::string_view label) = 0;
  virtual std::string ReadString(std::string_view label) = 0;
  virtual bool ReadBoolean(std::string_view label) = 0;
  // Raises a load error at the current place in the stored form.
  [[noreturn]] virtual void Fail(const std::string& message) = 0;
};

}  // namespace platform
