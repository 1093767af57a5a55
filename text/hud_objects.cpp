/*
 * Draws text and textured quads in screen space: each DoRender opens a THUDScreenScope around its
 * own drawing and renders the children once that scope has closed. Setters store a value and
 * report it through StructureChanged. The text object also holds a two-way link to its bitmap
 * font, which has to be undone from whichever side goes first.
 */
#include "text/hud_objects.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl.h"
#include "platform/sprite_outline.h"
#include "platform/texture.h"
#include "text/hud_screen.h"

namespace text {

TGLHUDText::TGLHUDText(std::string name) : TGLImmaterialSceneObject(std::move(name)) {
  // Screen space does not follow the camera: drawn afresh every frame, never culled.
  ObjectStyle |= platform::osDirectDraw | platform::osNoVisibilityCulling;
}

// No change notice from here: the scene may be half torn down around it.
TGLHUDText::~TGLHUDText() {
  DetachFromFont();
}

// Undoes both registrations made by SetBitmapFont, and sends no change notice so that the
// destructor can use it. The pointer is cleared last because both calls need it.
void TGLHUDText::DetachFromFont() {
  if (!bitmapFont_) return;
  bitmapFont_->DetachUser(this);
  RemoveFreeNotification(bitmapFont_);
  bitmapFont_ = nullptr;
}

void TGLHUDText::SetBitmapFont(TGLCustomBitmapFont* font) {
  // Setting the same font again neither re-registers nor notifies. Null is accepted and leaves the
  // text without a font.
  if (font == bitmapFont_) return;
  DetachFromFont();
  bitmapFont_ = font;
  if (bitmapFont_) {
    bitmapFont_->AttachUser(this);
    FreeNotification(bitmapFont_);
  }
  StructureChanged();
}

void TGLHUDText::SetText(const std::string& text) {
  text_ = text;
  StructureChanged();
}

void TGLHUDText::SetRotation(float degrees) {
  rotation_ = degrees;
  StructureChanged();
}

void TGLHUDText::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  StructureChanged();
}

void TGLHUDText::SetLayout(TGLTextLayout layout) {
  layout_ = layout;
  StructureChanged();
}

void TGLHUDText::FontChanged(platform::TObject* /*Sender*/) {
  NotifyChange();
}

// Takes the same path as a component's removal. Whichever notice comes first clears bitmapFont_,
// so a second one no longer matches and does nothing.
void TGLHUDText::FontRemoved(TGLCustomBitmapFont& font) {
  Notification(&font, platform::opRemove);
}

void TGLHUDText::Notification(platform::TComponent* component, platform::TOperation operation) {
  // This calls DetachUser on the departing font before the notice returns, so the font must still
  // be usable while it announces its removal.
  if (operation == platform::opRemove && component == bitmapFont_) SetBitmapFont(nullptr);
  TGLImmaterialSceneObject::Notification(component, operation);
}

void TGLHUDText::DoRender(platform::TRenderContextInfo& rci, bool /*renderSelf*/,
                          bool /*renderChildren*/) {
  // Without a font or text only this block is skipped; the children are still rendered.
  if (bitmapFont_ && !text_.empty()) {
    rci.GLStates->SetPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Lives to the end of this block, so the children below are drawn outside the screen scope.
    const THUDScreenScope screen(HUDAnchorFrame(rci, Position().AsAffineVector(), rotation_,
                                                glm::vec2(Scale().X(), Scale().Y())));
    const platform::TVector& c = modulateColor_.Color();
    bitmapFont_->DrawTextBlock(rci, text_, alignment_, layout_, c.r, c.g, c.b, c.a);
  }
  if (Count() > 0) RenderChildren(0, Count() - 1, rci);
}

TGLHUDSprite::TGLHUDSprite(std::string name) : TGLSprite(std::move(name)) {
  ObjectStyle |= platform::osDirectDraw | platform::osNoVisibilityCulling;
  SetSize(16.0f, 16.0f);
}

void TGLHUDSprite::SetXTiles(int tiles) {
  // An unchanged count raises no StructureChanged.
  if (tiles == xTiles_) return;
  xTiles_ = tiles;
  StructureChanged();
}

void TGLHUDSprite::SetYTiles(int tiles) {
  if (tiles == yTiles_) return;
  yTiles_ = tiles;
  StructureChanged();
}

// Only for a picture shown once across an upright quad and sampled from its only level is
// the outline known. A full-screen overlay is mostly black or clear: its cut draws the rest.
platform::TSpriteOutline TGLHUDSprite::Outline(const platform::TRenderContextInfo& rci,
                                               float halfWidth, float halfHeight) {
  const platform::TGLTexture& texture = Material().Texture();
  if (Rotation() != 0.0f || xTiles_ != 1 || yTiles_ != 1 || texture.Disabled() ||
      platform::IsMipmapFilter(texture.MinFilter()) || !platform::SamplesOwnCoordinates(texture)) {
    return {};
  }
  platform::TMatrix projection, modelView;
  // The matrices are read back from GL, so this must be called while the sprite's screen scope is
  // open; outside it the outline would be computed for another placement.
  glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
  glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(modelView));
  return platform::SpriteOutline(Material(), DrawnAlpha(), rci, projection * modelView, halfWidth,
                                 halfHeight, false, false, true);
}

void TGLHUDSprite::DoRender(platform::TRenderContextInfo& rci, bool /*renderSelf*/,
                            bool /*renderChildren*/) {
  // Leaves before the children too, so a pass that ignores colour gets nothing from this sprite or
  // those below it.
  if (rci.ignoreColor) return;
  platform::TGLMaterial& material = Material();
  const float f = platform::PixelFactor(rci);
  material.Apply(rci);
  // The body runs once per material pass, for as long as UnApply asks for another, so everything a
  // pass needs is set up inside the loop.
  do {
    if (AlphaChannel() != 1.0f) {
      // With lighting off GL takes the colour from glColor, so the diffuse colour is sent with the
      // sprite's alpha; with lighting on the alpha has to go into the material instead.
      if (rci.lightingDisabledCounter > 0) {
        const platform::TVector& d = material.FrontProperties().Diffuse().Color();
        glColor4f(d.r, d.g, d.b, AlphaChannel());
      } else {
        rci.GLStates->SetFrontDiffuseAlpha(AlphaChannel());
      }
    }
    {
      // No scale is passed here, since the quad's corners already carry the size. The inner braces
      // close this scope before UnApply runs.
      const THUDScreenScope screen(
          HUDAnchorFrame(rci, Position().AsAffineVector(), Rotation(), std::nullopt));
      // The quad leaves no depth behind, so it cannot hide what is drawn later.
      rci.GLStates->SetDepthWriteMask(false);
      // The quad is centred on the anchor: width 16 with f = 2 runs from -16 to 16.
      const float left = -Width() * 0.5f * f;
      const float right = left + Width() * f;
      const float top = Height() * 0.5f * f;
      const float bottom = top - Height() * f;
      const auto xTiles = static_cast<float>(xTiles_), yTiles = static_cast<float>(yTiles_);
      // Kept as a callable because it is either called directly or handed to DrawInBands.
      const auto quad = [&] {
        glBegin(GL_QUADS);
        // Up the screen rather than out of it, as the sprite has always lit its quad.
        glNormal3f(0.0f, 1.0f, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(left, bottom);
        // The tile counts serve as texture coordinates: with 3 x tiles, s runs from 0 to 3 across
        // the width, which shows the picture three times if the texture repeats.
        glTexCoord2f(xTiles, 0.0f);
        glVertex2f(right, bottom);
        glTexCoord2f(xTiles, yTiles);
        glVertex2f(right, top);
        glTexCoord2f(0.0f, yTiles);
        glVertex2f(left, top);
        glEnd();
      };
      // As the quad is centred, its right and top edges are also its half width and half height.
      const platform::TSpriteOutline outline = Outline(rci, right, top);
      if (outline.whole) {
        quad();
      } else {
        platform::ClearOutsideBands(outline);
        platform::DrawInBands(outline, quad);
      }
      rci.GLStates->SetDepthWriteMask(true);
    }
  } while (material.UnApply(rci));
  // Outside the pass loop, so the children are rendered once however many passes the material
  // takes.
  if (Count() > 0) RenderChildren(0, Count() - 1, rci);
}

}  // namespace text
