/*
 * Edits a list of code-to-cell ranges and reports the edits through one callback. A range passes
 * its changes up to the list that owns it, and the list calls back only while its update counter
 * is zero. Compound operations raise that counter, so their inner edits stay silent and one notice
 * follows at the end.
 */
#include "text/bitmap_font_ranges.h"

#include <algorithm>

#include "platform/assert.h"

namespace text {

void TBitmapFontRange::SetStartASCII(unsigned char code) {
  if (code == startASCII_) return;
  startASCII_ = code;
  if (stopASCII_ < code) stopASCII_ = code;
  Changed();
}

void TBitmapFontRange::SetStopASCII(unsigned char code) {
  if (code == stopASCII_) return;
  stopASCII_ = code;
  if (startASCII_ > code) startASCII_ = code;
  Changed();
}

void TBitmapFontRange::SetStartGlyphIdx(int index) {
  startGlyphIdx_ = std::max(0, index);
  Changed();
}

std::string TBitmapFontRange::DisplayName() const {
  return "ASCII [#" + std::to_string(startASCII_) + ", #" + std::to_string(stopASCII_) +
         "] -> Glyphs [" + std::to_string(startGlyphIdx_) + ", " +
         std::to_string(startGlyphIdx_ + stopASCII_ - startASCII_) + "]";
}

void TBitmapFontRange::Assign(const TBitmapFontRange& source) {
  startASCII_ = source.startASCII_;
  stopASCII_ = source.stopASCII_;
  startGlyphIdx_ = source.startGlyphIdx_;
  Changed();
}

void TBitmapFontRange::Changed() {
  owner_.Changed();
}

TBitmapFontRange& TBitmapFontRanges::Add() {
  // Ranges are held by pointer, so a reference handed out stays valid while the list grows.
  items_.push_back(std::unique_ptr<TBitmapFontRange>(new TBitmapFontRange(*this)));
  Changed();
  return *items_.back();
}

TBitmapFontRange& TBitmapFontRanges::Add(unsigned char start, unsigned char stop, int startGlyph) {
  ++updating_;
  TBitmapFontRange& range = Add();
  // A new range is 0..0, so stop 90 and then start 65 give 0..90, then 65..90. With start 90 and
  // stop 65 the later start wins, giving 90..90.
  range.SetStopASCII(stop);
  range.SetStartASCII(start);
  range.SetStartGlyphIdx(startGlyph);
  --updating_;
  Changed();
  return range;
}

void TBitmapFontRanges::Delete(int index) {
  INTRO_ASSERT(index >= 0 && index < Count(), "TBitmapFontRanges::Delete: no range at that index");
  items_.erase(items_.begin() + index);
  Changed();
}

void TBitmapFontRanges::Clear() {
  items_.clear();
  Changed();
}

void TBitmapFontRanges::Assign(const TBitmapFontRanges& source) {
  ++updating_;
  items_.clear();
  for (const auto& item : source.items_) Add().Assign(*item);
  --updating_;
  Changed();
}

}  // namespace text
