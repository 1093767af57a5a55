#pragma once
// Objects drawn in screen space, in pixels from the viewport's top-left corner, over whatever
// was drawn before them: a text in a bitmap font and a textured rectangle.

#include <string>

#include "platform/color.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/sprite_outline.h"
#include "text/bitmap_font.h"

namespace text {

class TGLHUDText : public platform::TGLImmaterialSceneObject, public TBitmapFontUser {
 public:
  INTRO_SCENE_CLASS(TGLHUDText)
  explicit TGLHUDText(std::string name = {});
  ~TGLHUDText() override;

  TGLCustomBitmapFont* BitmapFont() const { return bitmapFont_; }
  void SetBitmapFont(TGLCustomBitmapFont* font);
  const std::string& Text() const { return text_; }
  // CR (code 13) breaks lines.
  void SetText(const std::string& text);
  // Degrees, counter-clockwise on screen about the anchor.
  float Rotation() const { return rotation_; }
  void SetRotation(float degrees);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TGLTextLayout Layout() const { return layout_; }
  void SetLayout(TGLTextLayout layout);
  // Multiplies the glyphs; its alpha fades the text.
  platform::TGLColor& ModulateColor() { return modulateColor_; }
  void SetModulateColor(const platform::TGLColor& color) { modulateColor_ = color; }

  // Position is the anchor in pixels, Scale X and Y the text's scale about it.
  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;

  void FontChanged(platform::TObject* Sender) override;
  void FontRemoved(TGLCustomBitmapFont& font) override;

 protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

 private:
  void DetachFromFont();

  TGLCustomBitmapFont* bitmapFont_ = nullptr;
  std::string text_;
  float rotation_ = 0.0f;
  TAlignment alignment_ = taLeftJustify;
  TGLTextLayout layout_ = tlTop;
  platform::TGLColor modulateColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

class TGLHUDSprite : public platform::TGLSprite {
 public:
  INTRO_SCENE_CLASS(TGLHUDSprite)
  explicit TGLHUDSprite(std::string name = {});

  // Texture repetitions across the width and the height.
  int XTiles() const { return xTiles_; }
  void SetXTiles(int tiles);
  int YTiles() const { return yTiles_; }
  void SetYTiles(int tiles);

  // Position is the centre in pixels, Width and Height the size in pixels; Rotation turns it
  // about its centre. Scale, mirroring and NoZWrite are not used: it never writes depth.
  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;

 private:
  // The part of the quad (half its size in the current frame's units) drawing must reach.
  platform::TSpriteOutline Outline(const platform::TRenderContextInfo& rci, float halfWidth,
                                   float halfHeight);

  int xTiles_ = 1;
  int yTiles_ = 1;
};

}  // namespace text
