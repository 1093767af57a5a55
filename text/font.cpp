/*
 * Stores a font's settings and runs the change callback after an edit; setting an equal value is
 * silent, while Assign notifies even if nothing differs.
 */
#include "text/font.h"

namespace text {

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

void TFont::Assign(const TFont& source) {
  name_ = source.name_;
  style_ = source.style_;
  height_ = source.height_;
  Changed();
}

}  // namespace text
