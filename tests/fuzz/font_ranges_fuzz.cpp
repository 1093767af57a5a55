// Bitmap-font settings and ranges from outside bytes: cell sizes, gaps and ranges as any
// 32-bit numbers, a glyph sheet of any size up to the top of int, then the glyph table
// and the quads of a text block. Every texture coordinate and every corner must be finite,
// and the arithmetic must not overflow (the sanitizers watch it).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "platform/picture.h"
#include "text/bitmap_font.h"

namespace {

class TBytes {
 public:
  TBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t I32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + at_), size_ - std::min(at_, size_));
    at_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class TCheckingSink final : public text::TGlyphQuadSink {
 public:
  void Vertex(float s, float t, float x, float y) override {
    fuzz::Check(std::isfinite(s) && std::isfinite(t), "a glyph's texture corner not finite");
    fuzz::Check(std::isfinite(x) && std::isfinite(y), "a glyph's corner not finite");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBytes in(data, size);
  auto sheet = std::make_shared<platform::TPicture>();
  // Only the sheet's size matters to the layout; its pixels are never read here, so it may
  // have any size a picture can state, up to the top of int.
  sheet->Width = in.I32() & std::numeric_limits<std::int32_t>::max();
  sheet->Height = in.I32() & std::numeric_limits<std::int32_t>::max();
  text::TGLBitmapFont font;
  font.SetGlyphs(sheet);
  font.SetCharWidth(in.I32());
  font.SetCharHeight(in.I32());
  font.SetHSpace(in.I32());
  font.SetVSpace(in.I32());
  font.SetGlyphsIntervalX(in.I32());
  font.SetGlyphsIntervalY(in.I32());
  for (int ranges = in.U8() % 8; ranges > 0; --ranges) {
    const std::uint8_t start = in.U8();
    const std::uint8_t stop = in.U8();
    const std::int32_t glyph = in.I32();
    font.Ranges().Add(std::min(start, stop), std::max(start, stop), glyph);
  }
  const auto alignment = static_cast<text::TAlignment>(in.U8() % 3);
  const auto layout = static_cast<text::TGLTextLayout>(in.U8() % 3);
  const std::string text = in.Rest();
  if (font.GlyphsPerRow() <= 0) return 0;  // a sheet narrower than one cell draws nothing
  for (int code = 0; code < 256; ++code) {
    const text::TGlyphTexRect rect = font.GlyphTexRect(static_cast<unsigned char>(code));
    fuzz::Check(std::isfinite(rect.TopLeft.x) && std::isfinite(rect.TopLeft.y) &&
                    std::isfinite(rect.BottomRight.x) && std::isfinite(rect.BottomRight.y),
                "a glyph rectangle not finite");
  }
  TCheckingSink sink;
  font.EmitTextBlock(text, alignment, layout, sink);
  font.MeasureLine(text);
  return 0;
}
