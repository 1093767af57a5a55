#pragma once
// One line of solid 3D letters. The glyphs come from a glyph set shared through the font
// manager; the object's own cached list only places the line and calls the set's lists.

#include <string>

#include "platform/scene_object.h"
#include "text/font.h"
#include "text/font_manager.h"
#include "text/text_adjust.h"

namespace text {

// Which character codes get glyph lists: 32 to 127, 48 to 57, or all 256.
enum TSpaceTextCharRange { stcrAlphaNum, stcrNumbers, stcrAll };

struct TTextExtent {
  float Width = 0.0f;   // sum of the advances
  float Top = 0.0f;     // highest ink above the baseline, at least 0
  float Bottom = 0.0f;  // lowest ink below the baseline, at most 0
};

class TGLSpaceText : public platform::TGLCustomSceneObject, public TGlyphSetClient {
 public:
  INTRO_SCENE_CLASS(TGLSpaceText)
  explicit TGLSpaceText(std::string name = {});
  ~TGLSpaceText() override;

  // Depth of the letters in em units; a negative depth is a programming error.
  float Extrusion() const { return extrusion_; }
  void SetExtrusion(float extrusion);
  TFont& Font() { return font_; }
  void SetFont(const TFont& font) { font_.Assign(font); }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // Negative values are taken as 0 (the builder's own smoothness).
  float AllowedDeviation() const { return allowedDeviation_; }
  void SetAllowedDeviation(float deviation);
  TSpaceTextCharRange CharacterRange() const { return characterRange_; }
  void SetCharacterRange(TSpaceTextCharRange range);
  float AspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float ratio);
  float TextHeight() const { return textHeight_; }
  void SetTextHeight(float height);
  float Oblique() const { return oblique_; }
  void SetOblique(float degrees);
  TGLTextAdjust& Adjust() { return adjust_; }
  void SetAdjust(const TGLTextAdjust& adjust);

  // The text's extent in em units, from the glyph set's metrics; all 0 without a set.
  TTextExtent MeasureText() const;
  // The set in use, if any.
  const TFontEntry* GlyphSet() const { return glyphSet_; }

  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
  void BuildList(platform::TRenderContextInfo& rci) override;
  void DestroyHandles() override;
  void GlyphSetLost() override;

 private:
  void GlyphSettingChanged();
  // The characters of Text that the glyph set covers.
  std::string CoveredText() const;

  float extrusion_ = 0.0f;
  TFont font_;
  std::string text_;
  float allowedDeviation_ = 0.0f;
  TSpaceTextCharRange characterRange_ = stcrAll;
  float aspectRatio_ = 0.0f;
  float textHeight_ = 0.0f;
  float oblique_ = 0.0f;
  TGLTextAdjust adjust_;
  TFontEntry* glyphSet_ = nullptr;
  bool glyphSetDirty_ = true;
};

}  // namespace text
