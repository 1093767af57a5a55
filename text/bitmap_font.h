#pragma once
// A fixed-cell font made from one picture: glyph cells in a regular grid, character codes
// mapped onto them by ranges, one texture, and text drawn as one textured quad per glyph in
// the caller's frame (one unit per sheet pixel, y up).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/gl_handles.h"
#include "platform/picture.h"
#include "platform/render_context.h"
#include "platform/texture.h"
#include "text/bitmap_font_ranges.h"
#include "text/glyph_texture_image.h"

namespace text {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TGLTextLayout { tlTop, tlCenter, tlBottom };

class TGLCustomBitmapFont;

// Something that draws with a bitmap font (a HUD text). The font tells its users when its
// glyphs change and, when it goes away, that they must drop it.
class TBitmapFontUser {
 public:
  virtual ~TBitmapFontUser() = default;
  virtual void FontChanged(platform::TObject* Sender) = 0;
  virtual void FontRemoved(TGLCustomBitmapFont& font) = 0;
};

// Where the quads of a text block go: GL immediate mode when drawing, anything else to look at
// them. Four vertices per glyph, counter-clockwise in a y-up frame.
class TGlyphQuadSink {
 public:
  virtual ~TGlyphQuadSink() = default;
  virtual void Vertex(float s, float t, float x, float y) = 0;
};

// A character's cell in texture coordinates (t grows upward; t = 1 is the sheet's top).
struct TGlyphTexRect {
  glm::vec2 TopLeft{0.0f, 0.0f};
  glm::vec2 BottomRight{0.0f, 0.0f};
};

class TGLCustomBitmapFont : public platform::TComponent {
 public:
  explicit TGLCustomBitmapFont(std::string name = {});
  // Tells the users still attached to drop the font; one that stays attached is a
  // programming error.
  ~TGLCustomBitmapFont() override;

  // Cell sizes are at least 1 pixel and gaps at least 0, and may be anything above: the
  // layout counts in 64 bits and places the quads in double precision, so no sheet, cell,
  // gap or text length overflows it.
  const std::shared_ptr<const platform::TPicture>& Glyphs() const { return glyphs_; }
  void SetGlyphs(std::shared_ptr<const platform::TPicture> picture);
  int GlyphsIntervalX() const { return glyphsIntervalX_; }
  void SetGlyphsIntervalX(int pixels);
  int GlyphsIntervalY() const { return glyphsIntervalY_; }
  void SetGlyphsIntervalY(int pixels);
  TBitmapFontRanges& Ranges() { return ranges_; }
  const TBitmapFontRanges& Ranges() const { return ranges_; }
  void SetRanges(const TBitmapFontRanges& ranges) { ranges_.Assign(ranges); }
  int CharWidth() const { return charWidth_; }
  void SetCharWidth(int pixels);
  int CharHeight() const { return charHeight_; }
  void SetCharHeight(int pixels);
  int HSpace() const { return hSpace_; }
  void SetHSpace(int pixels);
  int VSpace() const { return vSpace_; }
  void SetVSpace(int pixels);
  platform::TGLMagFilter MagFilter() const { return magFilter_; }
  void SetMagFilter(platform::TGLMagFilter filter);
  platform::TGLMinFilter MinFilter() const { return minFilter_; }
  void SetMinFilter(platform::TGLMinFilter filter);
  TGLTextureImageAlpha GlyphsAlpha() const { return glyphsAlpha_; }
  void SetGlyphsAlpha(TGLTextureImageAlpha rule) { glyphsAlpha_ = rule; }

  virtual void AttachUser(TBitmapFontUser* user);
  virtual void DetachUser(TBitmapFontUser* user);
  int UserCount() const { return static_cast<int>(users_.size()); }
  // Empties the glyph table and tells the users, last attached first.
  void InvalidateGlyphs();

  // Draws `text` at the current model-view origin: lines broken at CR, placed by alignment
  // and layout, tinted by the colour. Leaves texturing and blending on; the caller restores.
  void DrawTextBlock(platform::TRenderContextInfo& rci, const std::string& text,
                     TAlignment alignment, TGLTextLayout layout, float red, float green, float blue,
                     float alpha);
  // The quads DrawTextBlock draws, without touching GL.
  void EmitTextBlock(const std::string& text, TAlignment alignment, TGLTextLayout layout,
                     TGlyphQuadSink& sink);
  // Width in pixels of one line: every character counts, control codes included. A width
  // past the 64-bit range (a line of billions of the widest cells) reads as the largest.
  std::int64_t MeasureLine(std::string_view line) const;
  // At most the sheet's width, so always within int.
  int GlyphsPerRow() const;
  TGlyphTexRect GlyphTexRect(unsigned char code);
  // The power-of-two size of the texture (of the texture to come, before the first draw).
  std::int64_t TextureWidth() const;
  std::int64_t TextureHeight() const;

 protected:
  // Makes the texture image from the sheet and uploads it to the bound texture.
  virtual void BuildGlyphTexture();
  virtual GLint TextureFormat() const { return GL_RGBA; }

 private:
  int CharacterWidth(unsigned char /*code*/) const { return charWidth_; }
  double LineStartX(const std::string& text, std::size_t lineBegin, TAlignment alignment) const;
  void BuildGlyphTable();

  std::shared_ptr<const platform::TPicture> glyphs_;
  int glyphsIntervalX_ = 0;
  int glyphsIntervalY_ = 0;
  TBitmapFontRanges ranges_;
  int charWidth_ = 16;
  int charHeight_ = 16;
  int hSpace_ = 1;
  int vSpace_ = 1;
  platform::TGLMagFilter magFilter_ = platform::maLinear;
  platform::TGLMinFilter minFilter_ = platform::miLinear;
  TGLTextureImageAlpha glyphsAlpha_ = tiaDefault;

  std::vector<TBitmapFontUser*> users_;
  platform::TGLTextureHandle texture_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool textureDirty_ = true;
  std::vector<TGlyphTexRect> glyphTable_;  // 256 entries once built
};

// The font as a scene description names it.
class TGLBitmapFont final : public TGLCustomBitmapFont {
 public:
  INTRO_COMPONENT_CLASS(TGLBitmapFont)
  using TGLCustomBitmapFont::TGLCustomBitmapFont;
};

}  // namespace text
