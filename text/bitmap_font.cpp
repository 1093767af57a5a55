/*
 * Turns strings into textured quads cut from a grid of glyph cells. Drawing a text first uploads
 * the sheet as a texture if that is still due, then walks the string with a pen, looking up each
 * visible character's rectangle in a 256-entry table and passing four vertices to a sink. That
 * table is built on first lookup, and setters and range edits that alter the layout empty it
 * through InvalidateGlyphs, which also tells the attached users. The layout code makes no GL
 * calls, so the same quads can go to another sink without a GL context.
 */
#include "text/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/assert.h"
#include "platform/gl.h"

namespace text {
namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kSpace = 32;
// Keeps linear filtering from reaching into the next cell.
constexpr long double kCellInset = 0.05L;

// To the nearest integer, halves to the even neighbour (-127.5 -> -128, 13.5 -> 14).
double RoundHalfEven(double v) {
  return std::nearbyint(v);
}

// Valid only between glBegin and glEnd. The texture coordinate goes first because glVertex3f emits
// the vertex with whatever coordinate is current at that moment.
class TImmediateModeSink final : public TGlyphQuadSink {
 public:
  void Vertex(float s, float t, float x, float y) override {
    glTexCoord2f(s, t);
    glVertex3f(x, y, 0.0f);
  }
};

// Automatic mipmap generation is core from GL 1.4 on.
bool DriverGeneratesMipmaps() {
  // The version string starts with "major.minor", so "1.4.0" passes and "1.3" does not. A null
  // string, as without a current context, or one that does not start with numbers counts as no
  // support, which sends the caller to the GLU path.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 4);
}

}  // namespace

TGLCustomBitmapFont::TGLCustomBitmapFont(std::string name) : TComponent(std::move(name)) {
  // Edits made directly through Ranges() reach the font only by this callback; without it the
  // glyph table would go stale.
  ranges_.SetOnChange([this] { InvalidateGlyphs(); });
}

TGLCustomBitmapFont::~TGLCustomBitmapFont() {
  // The callback holds a pointer to this font, so it is cut before teardown begins.
  ranges_.SetOnChange(nullptr);
  // Walks a copy because users are expected to detach during FontRemoved, which erases from
  // users_. Virtual calls made on the font from there resolve to this class, since any derived
  // part is already destroyed.
  const std::vector<TBitmapFontUser*> users = users_;
  for (auto it = users.rbegin(); it != users.rend(); ++it) (*it)->FontRemoved(*this);
  INTRO_ASSERT(users_.empty(), "TGLCustomBitmapFont destroyed with users still attached");
}

void TGLCustomBitmapFont::SetGlyphs(std::shared_ptr<const platform::TPicture> picture) {
  glyphs_ = std::move(picture);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetGlyphsIntervalX(int pixels) {
  glyphsIntervalX_ = std::max(0, pixels);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetGlyphsIntervalY(int pixels) {
  glyphsIntervalY_ = std::max(0, pixels);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetCharWidth(int pixels) {
  if (pixels == charWidth_) return;
  // The lower bound of 1 keeps the divisors in GlyphsPerRow and MeasureLine above zero.
  charWidth_ = std::max(1, pixels);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetCharHeight(int pixels) {
  if (pixels == charHeight_) return;
  charHeight_ = std::max(1, pixels);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetHSpace(int pixels) {
  hSpace_ = std::max(0, pixels);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetVSpace(int pixels) {
  vSpace_ = std::max(0, pixels);
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetMagFilter(platform::TGLMagFilter filter) {
  if (filter == magFilter_) return;
  magFilter_ = filter;
  // Filters are applied only while the texture is being built, so a change has to force a rebuild
  // at the next draw.
  textureDirty_ = true;
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::SetMinFilter(platform::TGLMinFilter filter) {
  if (filter == minFilter_) return;
  minFilter_ = filter;
  // The minification filter also decides whether mipmap levels are uploaded, so changing the
  // parameter alone would not be enough.
  textureDirty_ = true;
  InvalidateGlyphs();
}

void TGLCustomBitmapFont::AttachUser(TBitmapFontUser* user) {
  // A user listed twice would be notified twice for each change.
  INTRO_ASSERT(std::find(users_.begin(), users_.end(), user) == users_.end(),
               "TGLCustomBitmapFont::AttachUser: user already attached");
  users_.push_back(user);
}

void TGLCustomBitmapFont::DetachUser(TBitmapFontUser* user) {
  // Detaching a user that is not attached does nothing.
  users_.erase(std::remove(users_.begin(), users_.end(), user), users_.end());
}

void TGLCustomBitmapFont::InvalidateGlyphs() {
  // An empty table is the mark for "not built"; the next GlyphTexRect call fills it again.
  glyphTable_.clear();
  // A user may detach itself while being told.
  const std::vector<TBitmapFontUser*> users = users_;
  for (auto it = users.rbegin(); it != users.rend(); ++it) (*it)->FontChanged(this);
}

std::int64_t TGLCustomBitmapFont::MeasureLine(std::string_view line) const {
  if (line.empty()) return 0;
  // Every character is CharWidth wide, so the sum is a product; a cell and a gap together
  // are below 2^32, so only a line of over 2^31 characters can pass the 64-bit range.
  const std::int64_t advance = std::int64_t{charWidth_} + hSpace_;
  const auto count = static_cast<std::uint64_t>(line.size());
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // Dividing first tests for overflow without causing it. The gap after the last character is not
  // part of the line: three cells of 31 with a gap of 1 give 3 * 32 - 1 = 95.
  if (count > static_cast<std::uint64_t>(kLargest / advance)) return kLargest;
  return static_cast<std::int64_t>(count) * advance - hSpace_;
}

// The last cell in a row needs no gap after it, hence the one gap added to the width: a 320-pixel
// sheet with 31-pixel cells and 1-pixel gaps holds 321 / 32 = 10. Without a sheet the result is 0.
int TGLCustomBitmapFont::GlyphsPerRow() const {
  if (!glyphs_ || glyphs_->Width <= 0) return 0;
  // (W + gap) / (gap + cell) <= (W + gap) / (gap + 1) <= W for a cell of 1 or more.
  return static_cast<int>((std::int64_t{glyphs_->Width} + glyphsIntervalX_) /
                          (std::int64_t{glyphsIntervalX_} + charWidth_));
}

// Before the first upload the size is predicted from the sheet, 320 giving 512, so texture
// coordinates can be computed without GL. With neither texture nor sheet it is 0.
std::int64_t TGLCustomBitmapFont::TextureWidth() const {
  if (textureWidth_ > 0 || !glyphs_) return textureWidth_;
  return CeilPowerOfTwo(glyphs_->Width);
}

std::int64_t TGLCustomBitmapFont::TextureHeight() const {
  if (textureHeight_ > 0 || !glyphs_) return textureHeight_;
  return CeilPowerOfTwo(glyphs_->Height);
}

void TGLCustomBitmapFont::BuildGlyphTable() {
  // Codes that no range covers keep a rectangle with both corners at (0, 0).
  glyphTable_.assign(256, TGlyphTexRect{});
  const int perRow = GlyphsPerRow();
  // Zero here would also be the divisor in the row and column arithmetic below.
  INTRO_ASSERT(perRow > 0, "TGLCustomBitmapFont: the glyph sheet is narrower than one cell");
  const long double texWidth = TextureWidth();
  const long double texHeight = TextureHeight();
  for (int r = 0; r < ranges_.Count(); ++r) {
    const TBitmapFontRange& range = ranges_.Items(r);
    if (range.StopASCII() < range.StartASCII()) continue;
    // Wide enough that a start cell near the top of int still counts up the range.
    std::int64_t glyph = range.StartGlyphIdx();
    // The counter is an int because an unsigned char could never pass a stop code of 255, and the
    // loop would not end.
    for (int code = range.StartASCII(); code <= range.StopASCII(); ++code, ++glyph) {
      // The column is below the sheet's width, so x is within the sheet and its gap; the row
      // may be near 2^31 and a row's pitch near 2^32, so y is counted in long double.
      const long double x =
          static_cast<long double>(glyph % perRow) * (std::int64_t{charWidth_} + glyphsIntervalX_);
      const long double y =
          static_cast<long double>(glyph / perRow) * (std::int64_t{charHeight_} + glyphsIntervalY_);
      const int width = CharacterWidth(static_cast<unsigned char>(code));
      TGlyphTexRect& rect = glyphTable_[static_cast<std::size_t>(code)];
      // Rows count down from the sheet's top while t grows upward, hence the subtraction from the
      // height. Cell 33 with 10 per row and a 32 x 28 pitch is column 3, row 3, so x = 96 and y =
      // 84; on a 512 x 256 texture its top left is (96.05 / 512, 171.95 / 256), about (0.188,
      // 0.672).
      rect.TopLeft = glm::vec2(static_cast<float>((x + kCellInset) / texWidth),
                               static_cast<float>((texHeight - (y + kCellInset)) / texHeight));
      rect.BottomRight =
          glm::vec2(static_cast<float>((x + width - kCellInset) / texWidth),
                    static_cast<float>((texHeight - (y + charHeight_ - kCellInset)) / texHeight));
    }
  }
}

TGlyphTexRect TGLCustomBitmapFont::GlyphTexRect(unsigned char code) {
  if (glyphTable_.empty()) BuildGlyphTable();
  return glyphTable_[code];
}

double TGLCustomBitmapFont::LineStartX(const std::string& text, std::size_t lineBegin,
                                       TAlignment alignment) const {
  if (alignment == taLeftJustify) return 0.0;
  std::size_t lineEnd = text.find(static_cast<char>(kCR), lineBegin);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  // A view, not a copy: drawing a caption allocates nothing.
  const auto width = static_cast<double>(
      MeasureLine(std::string_view(text).substr(lineBegin, lineEnd - lineBegin)));
  return alignment == taRightJustify ? -width : RoundHalfEven(-width * 0.5);
}

// The pen moves in double precision: whole numbers, exact up to 2^53 (far past any text a
// float corner can tell apart), and no count of cells or lines can overflow it.
void TGLCustomBitmapFont::EmitTextBlock(const std::string& text, TAlignment alignment,
                                        TGLTextLayout layout, TGlyphQuadSink& sink) {
  const auto lines = static_cast<double>(1 + std::count(text.begin(), text.end(), kCR));
  // Two lines of height 16 with a gap of 1 have a pitch of 17 and a block height of 33, as no gap
  // follows the last line. The first line's top is then at 0 for top layout, 16 for centre (16.5
  // rounded to even) and 33 for bottom.
  const double linePitch = static_cast<double>(charHeight_) + vSpace_;
  const double blockHeight = lines * linePitch - vSpace_;
  double x = LineStartX(text, 0, alignment);
  double y = layout == tlTop      ? 0.0
             : layout == tlCenter ? RoundHalfEven(blockHeight * 0.5)
                                  : blockHeight;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, codes from 128 up could be negative where char is signed, and would be
    // skipped as control codes.
    const auto code = static_cast<unsigned char>(text[i]);
    // Control codes other than CR draw nothing and leave the pen alone, so CR followed by LF
    // breaks the line once.
    if (code < kCR || (code > kCR && code < kSpace)) continue;
    if (code == kCR) {
      x = LineStartX(text, i + 1, alignment);
      y -= linePitch;
      continue;
    }
    // A space only moves the pen, even if a range maps it to a cell.
    if (code == kSpace) {
      x += static_cast<double>(CharacterWidth(kSpace)) + hSpace_;
      continue;
    }
    const int width = CharacterWidth(code);
    if (width <= 0) continue;
    const TGlyphTexRect rect = GlyphTexRect(code);
    const auto left = static_cast<float>(x), right = static_cast<float>(x + width);
    const auto top = static_cast<float>(y), bottom = static_cast<float>(y - charHeight_);
    sink.Vertex(rect.TopLeft.x, rect.TopLeft.y, left, top);
    sink.Vertex(rect.TopLeft.x, rect.BottomRight.y, left, bottom);
    sink.Vertex(rect.BottomRight.x, rect.BottomRight.y, right, bottom);
    sink.Vertex(rect.BottomRight.x, rect.TopLeft.y, right, top);
    x += static_cast<double>(width) + hSpace_;
  }
}

void TGLCustomBitmapFont::DrawTextBlock(platform::TRenderContextInfo& rci, const std::string& text,
                                        TAlignment alignment, TGLTextLayout layout, float red,
                                        float green, float blue, float alpha) {
  if (!glyphs_ || glyphs_->Width == 0 || text.empty()) return;
  // The upload waits until here, where a GL context is current. It must come before glBegin,
  // inside which texture calls are not allowed, and before the quads, since it fixes the size
  // their coordinates are based on.
  if (textureDirty_ || texture_.IsEmpty()) {
    if (texture_.IsEmpty()) texture_.AllocateHandle();
    rci.GLStates->SetTexture2D(0, texture_.Handle());
    BuildGlyphTexture();
    textureDirty_ = false;
  }
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Binds the texture for draws that skipped the upload above.
  rci.GLStates->SetTexture2D(0, texture_.Handle());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Saves the caller's current colour, which glColor4f overwrites.
  glPushAttrib(GL_CURRENT_BIT);
  glColor4f(red, green, blue, alpha);
  glBegin(GL_QUADS);
  TImmediateModeSink sink;
  EmitTextBlock(text, alignment, layout, sink);
  glEnd();
  glPopAttrib();
  rci.GLStates->ResetTextureBindings();
}

void TGLCustomBitmapFont::BuildGlyphTexture() {
  TGlyphTextureImage image = MakeGlyphTextureImage(*glyphs_, glyphsAlpha_);
  // Unpack settings are context-wide, so values left by other code would misread the tightly
  // packed RGBA rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  int uploadWidth = std::min(image.Width, static_cast<int>(maxSize));
  int uploadHeight = std::min(image.Height, static_cast<int>(maxSize));
  std::vector<std::uint8_t> scaled;
  const std::uint8_t* pixels = image.Pixels.data();
  // An image beyond the driver's limit is shrunk to fit. The glyph rectangles still hold because
  // they are fractions of the whole texture.
  if (uploadWidth != image.Width || uploadHeight != image.Height) {
    scaled.resize(static_cast<std::size_t>(uploadWidth) * uploadHeight * 4);
    gluScaleImage(GL_RGBA, image.Width, image.Height, GL_UNSIGNED_BYTE, image.Pixels.data(),
                  uploadWidth, uploadHeight, GL_UNSIGNED_BYTE, scaled.data());
    pixels = scaled.data();
  }
  if (!platform::IsMipmapFilter(minFilter_)) {
    glTexImage2D(GL_TEXTURE_2D, 0, TextureFormat(), uploadWidth, uploadHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
  } else if (DriverGeneratesMipmaps()) {
    // Must be set before the upload, because it is the change to the base level that triggers
    // generation.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, TextureFormat(), uploadWidth, uploadHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
  } else {
    gluBuild2DMipmaps(GL_TEXTURE_2D, TextureFormat(), uploadWidth, uploadHeight, GL_RGBA,
                      GL_UNSIGNED_BYTE, pixels);
  }
  // Glyph coordinates refer to the power-of-two canvas, whatever size the driver took.
  textureWidth_ = image.Width;
  textureHeight_ = image.Height;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // GL's default minification filter expects mipmaps, so a texture uploaded with a single level
  // would be incomplete without this call.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(minFilter_)));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(ToGL(magFilter_)));
}

}  // namespace text
