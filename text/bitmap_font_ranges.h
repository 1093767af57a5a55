#pragma once
// Runs of character codes mapped onto runs of consecutive cells of a glyph sheet. Later ranges
// win where they overlap.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace text {

class TBitmapFontRanges;

class TBitmapFontRange {
 public:
  TBitmapFontRange(const TBitmapFontRange&) = delete;
  TBitmapFontRange& operator=(const TBitmapFontRange&) = delete;

  // StartASCII <= StopASCII always holds: moving one end past the other drags it along.
  unsigned char StartASCII() const { return startASCII_; }
  void SetStartASCII(unsigned char code);
  unsigned char StopASCII() const { return stopASCII_; }
  void SetStopASCII(unsigned char code);
  // The cell of StartASCII; negative values are taken as 0.
  int StartGlyphIdx() const { return startGlyphIdx_; }
  void SetStartGlyphIdx(int index);

  // "ASCII [#start, #stop] -> Glyphs [first, last]", for lists and editors.
  std::string DisplayName() const;
  void Assign(const TBitmapFontRange& source);

 private:
  friend class TBitmapFontRanges;
  explicit TBitmapFontRange(TBitmapFontRanges& owner) : owner_(owner) {}
  void Changed();

  TBitmapFontRanges& owner_;
  unsigned char startASCII_ = 0;
  unsigned char stopASCII_ = 0;
  int startGlyphIdx_ = 0;
};

class TBitmapFontRanges {
 public:
  TBitmapFontRanges() = default;
  TBitmapFontRanges(const TBitmapFontRanges&) = delete;
  TBitmapFontRanges& operator=(const TBitmapFontRanges&) = delete;

  TBitmapFontRange& Add();
  // A range of codes start..stop from cell startGlyph, in one change.
  TBitmapFontRange& Add(unsigned char start, unsigned char stop, int startGlyph);
  void Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TBitmapFontRange& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  // Becomes a copy of `source`, range by range, with one change notice.
  void Assign(const TBitmapFontRanges& source);

  // Told after any range is added, removed or edited.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  friend class TBitmapFontRange;
  void Changed() {
    if (onChange_ && updating_ == 0) onChange_();
  }

  std::vector<std::unique_ptr<TBitmapFontRange>> items_;
  std::function<void()> onChange_;
  int updating_ = 0;
};

}  // namespace text
