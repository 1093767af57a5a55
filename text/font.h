#pragma once
// The little of a desktop font that outline text needs: which face, which style, and the
// nominal height the scene stores with it.

#include <functional>
#include <string>

namespace text {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of TFontStyle bits.
using TFontStyles = unsigned;

class TFont {
 public:
  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  // Pixels when negative, points when positive, as a desktop font stores it; outline text
  // works in em squares and does not use it.
  int Height() const { return height_; }
  void SetHeight(int height);

  // Copies name, style and height, with one change notice.
  void Assign(const TFont& source);

  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void Changed() {
    if (onChange_) onChange_();
  }

  std::string name_ = "Arial";
  TFontStyles style_ = 0;
  int height_ = -11;
  std::function<void()> onChange_;
};

}  // namespace text
