#pragma once
// Settings as the description spells them, so that a table of expected values reads like the
// description itself and a mismatch prints both sides in that form.

#include <charconv>
#include <concepts>
#include <string>
#include <type_traits>

#include "platform/color.h"
#include "platform/coordinates.h"
#include "platform/types.h"

namespace scenetest {

inline std::string Text(float v) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}
inline std::string Text(double v) {
  return Text(static_cast<float>(v));
}
inline std::string Text(bool v) {
  return v ? "True" : "False";
}
template <std::integral I>
requires(!std::same_as<I, bool>) std::string Text(I v) {
  return std::to_string(v);
}
inline std::string Text(const platform::TVector& v) {
  // Appending to one string keeps GCC 12's -Wrestrict false positive on `"(" + s` away.
  std::string text = "(";
  text += Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ", " + Text(v.w) + ")";
  return text;
}
inline std::string Text(const platform::TGLColor& c) {
  return Text(c.Color());
}
inline std::string Text(const platform::TGLCoordinates& c) {
  return Text(c.AsVector());
}
template <class E>
requires std::is_enum_v<E> std::string Text(E e) {
  return std::to_string(static_cast<int>(e));
}
inline std::string V(float x, float y, float z, float w) {
  return Text(platform::TVector(x, y, z, w));
}

}  // namespace scenetest
