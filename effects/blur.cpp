/*
 * Runs a feedback loop between a texture and the scene that shows it. An offscreen pass draws the
 * parent's subtree, this blur included, so the previous image lands slightly enlarged inside the
 * next one and bright shapes spread outwards. DoProgress sets the pace and calls
 * UpdateBlurTexture, which sizes the viewer, borrows the scene's camera and copies the result into
 * the material; DoRender then lays that texture over the viewport. The flag renderingIntoTexture_
 * joins the two halves, since it tells Quad when to apply the margins.
 */
#include "effects/blur.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assert.h"
#include "platform/camera.h"
#include "platform/gl.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"
#include "text/hud_screen.h"

namespace effects {
namespace {

struct TPresetValues {
  platform::TBlendingMode blending;
  platform::TVector diffuse;
  float top, left, right, bottom;
  double deltaTime;
};

// The braced values follow the field order of the struct, so the four margins read top, left,
// right, bottom. pNone has no values and ends in the assertion, so a caller must sort it out
// first, as SetPreset does.
TPresetValues PresetValues(TGLBlurPreset preset) {
  using platform::TVector;
  switch (preset) {
    case pGlossy:
      return {
          platform::bmAdditive, TVector(1.0f, 1.0f, 1.0f, 0.7f), 0.02f, 0.02f, 0.02f, 0.02f, 0.02};
    case pBeastView:
      // Wide side margins against tiny top and bottom ones pull the trail sideways: on a 256 pixel
      // square each pass moves the left and right edges by 7.68 pixels and the other two by 0.256.
      return {platform::bmAdditive,
              TVector(1.0f, 0.0f, 0.0f, 0.8f),
              0.001f,
              0.03f,
              0.03f,
              0.001f,
              0.02};
    case pOceanDepth:
      return {platform::bmTransparency,
              TVector(0.2f, 0.2f, 1.0f, 0.99f),
              0.04f,
              0.02f,
              0.02f,
              0.04f,
              0.02};
    case pDream:
      return {platform::bmTransparency,
              TVector(1.0f, 1.0f, 1.0f, 0.992f),
              0.02f,
              0.02f,
              0.02f,
              0.02f,
              0.1};
    case pOverBlur:
      return {platform::bmAdditive,
              TVector(0.95f, 0.95f, 0.95f, 0.98f),
              0.01f,
              0.01f,
              0.01f,
              0.01f,
              0.02};
    case pNone:
      break;
  }
  platform::FailAssertion("TGLBlur: the preset pNone loads no values");
}

// For the length of one offscreen render: the blur knows it is drawing into its own image,
// and the camera looks through a focal length fitted to that image. Both are put back,
// with the camera's one change notice, however the render ends.
class TOffscreenPass {
 public:
  // The old focal length is read in the initialiser list, before the body overwrites it.
  TOffscreenPass(bool& renderingIntoTexture, platform::TGLCamera& camera, float focalLength)
      : renderingIntoTexture_(renderingIntoTexture),
        camera_(camera),
        savedFocalLength_(camera.FocalLength()) {
    renderingIntoTexture_ = true;
    camera_.BeginUpdate();
    camera_.SetFocalLength(focalLength);
  }
  ~TOffscreenPass() {
    camera_.SetFocalLength(savedFocalLength_);
    camera_.EndUpdate();
    renderingIntoTexture_ = false;
  }
  TOffscreenPass(const TOffscreenPass&) = delete;
  TOffscreenPass& operator=(const TOffscreenPass&) = delete;

 private:
  bool& renderingIntoTexture_;
  platform::TGLCamera& camera_;
  float savedFocalLength_;
};

}  // namespace

TGLBlur::TGLBlur(std::string name) : TGLHUDSprite(std::move(name)) {
  platform::TGLMaterial& material = Material();
  material.Texture().SetDisabled(false);
  ResizeImage();
  material.SetMaterialOptions(platform::moNoLighting);
  material.Texture().SetTextureMode(platform::tmModulate);
  material.SetBlendingMode(platform::bmAdditive);
}

void TGLBlur::SetRenderWidth(int width) {
  renderWidth_ = width;
  ResizeImage();
}

void TGLBlur::SetRenderHeight(int height) {
  renderHeight_ = height;
  ResizeImage();
}

void TGLBlur::ResizeImage() {
  Material().Texture().SetBlankImage(renderWidth_, renderHeight_);
  viewer_.SetSize(renderWidth_, renderHeight_);
}

void TGLBlur::SetPreset(TGLBlurPreset preset) {
  preset_ = preset;
  // pNone is only recorded: the blending, colour, margins and pace already in force stay.
  if (preset == pNone) return;
  const TPresetValues values = PresetValues(preset);
  Material().SetBlendingMode(values.blending);
  Material().FrontProperties().Diffuse().SetColor(values.diffuse);
  BlurTop = values.top;
  BlurLeft = values.left;
  BlurRight = values.right;
  BlurBottom = values.bottom;
  BlurDeltaTime = values.deltaTime;
}

void TGLBlur::DoProgress(const platform::TProgressTimes& times) {
  TGLHUDSprite::DoProgress(times);
  // A hidden blur leaves lastRenderTime_ alone, so the time spent hidden counts towards the wait
  // once it is shown again.
  if (!Visible() || times.newTime - lastRenderTime_ <= BlurDeltaTime) return;
  lastRenderTime_ = times.newTime;
  if (Parent()) UpdateBlurTexture(*Parent());
}

void TGLBlur::UpdateBlurTexture(platform::TGLBaseSceneObject& root) {
  platform::TGLWorld* scene = Scene();
  platform::TGLCamera* camera = scene ? scene->CurrentCamera : nullptr;
  // This comes before the early return below, so the viewer lets go of an old camera even when the
  // scene has no new one.
  if (viewer_.Camera != camera) {
    if (viewer_.Camera) RemoveFreeNotification(viewer_.Camera);
    viewer_.Camera = camera;
    if (camera) FreeNotification(camera);
  }
  const platform::TGLViewerBuffer* mainBuffer = scene ? scene->CurrentBuffer : nullptr;
  if (!camera || !mainBuffer) return;
  // Shown larger than its own size, the show gets an image as much sharper, seen through
  // the same scale.
  platform::TGLViewerBuffer& buffer = viewer_.Buffer();
  const float scale = mainBuffer->OutputScale;
  buffer.OutputScale = scale;
  // A render width of 256 at scale 1.5 gives 384 pixels; the floor of 1 keeps a tiny size or scale
  // from rounding to an empty image.
  viewer_.SetSize(std::max(1, static_cast<int>(std::lround(static_cast<float>(renderWidth_) * scale))),
                  std::max(1, static_cast<int>(std::lround(static_cast<float>(renderHeight_) * scale))));
  // The main view shows a square region across its larger side; the square image must show
  // the same region for the trail to sit on what made it.
  const int mainSide = std::max(mainBuffer->Width(), mainBuffer->Height());
  // The visible extent depends on image size over focal length, so both shrink together. With a
  // 1920 x 1080 main view, a 256 pixel image and a focal length of 50, the pass uses 50 * 256 /
  // 1920, about 6.67.
  const TOffscreenPass pass(
      renderingIntoTexture_, *camera,
      camera->FocalLength() * static_cast<float>(viewer_.Width()) / static_cast<float>(mainSide));
  if (buffer.BackgroundColor.Color() != mainBuffer->BackgroundColor.Color()) {
    buffer.BackgroundColor = mainBuffer->BackgroundColor;
  }
  // While this runs, the blur's own DoRender still samples the previous image; the copy below
  // replaces it only after the new one is finished.
  viewer_.Render(root);
  viewer_.CopyToTexture(Material().Texture(), buffer.States());
}

TGLBlur::TQuad TGLBlur::Quad(float viewportWidth, float viewportHeight, float dpiFactor,
                             bool enlarged) const {
  const float w = viewportWidth;
  const float h = viewportHeight;
  TQuad q{};
  q.left = -w * 0.5f * dpiFactor;
  q.right = q.left + w * dpiFactor;
  q.top = h * 0.5f * dpiFactor;
  q.bottom = q.top - h * dpiFactor;
  // The image is square: stretched to a rectangle it would no longer line up with the
  // scene it was rendered from.
  if (h < w) {
    // For 800 x 600 at a factor of 1, top and bottom start at 300 and -300 and each moves out by
    // 100, giving an 800 x 800 square.
    q.top += (w - h) * 0.5f;
    q.bottom -= (w - h) * 0.5f;
  } else {
    q.left -= (h - w) * 0.5f;
    q.right += (h - w) * 0.5f;
  }
  if (enlarged) {
    // With the default margins of 0.01, a larger side of 800 moves each edge out by 8 pixels.
    const float side = std::max(w, h);
    q.left -= side * BlurLeft;
    q.right += side * BlurRight;
    q.top += side * BlurTop;
    q.bottom -= side * BlurBottom;
  }
  return q;
}

void TGLBlur::DoRender(platform::TRenderContextInfo& rci, bool /*renderSelf*/,
                       bool /*renderChildren*/) {
  // A pass that ignores colour skips the children as well as the quad.
  if (rci.ignoreColor) return;
  platform::TGLMaterial& material = Material();
  material.Apply(rci);
  // One Apply may need several passes, so the quad is drawn again for as long as UnApply asks; the
  // children follow once, after the material is released.
  do {
    DrawQuad(rci);
  } while (material.UnApply(rci));
  if (Count() > 0) RenderChildren(0, Count() - 1, rci);
}

void TGLBlur::DrawQuad(platform::TRenderContextInfo& rci) {
  if (AlphaChannel() != 1.0f) {
    // Unlit, the material's diffuse colour is the current colour rather than GL's material.
    if (rci.lightingDisabledCounter > 0) {
      const platform::TVector& d = Material().FrontProperties().Diffuse().Color();
      glColor4f(d.r, d.g, d.b, AlphaChannel());
    } else {
      rci.GLStates->SetFrontDiffuseAlpha(AlphaChannel());
    }
  }
  platform::TMatrix frame =
      glm::translate(text::HUDPixelFrame(rci), glm::vec3(0.0f, 0.0f, Position().Z()));
  if (Rotation() != 0.0f) {
    frame = glm::rotate(frame, glm::radians(Rotation()), glm::vec3(0.0f, 0.0f, 1.0f));
  }
  // The quad is laid out in the show's own pixels, then grown to the output.
  const float scale = rci.outputScale;
  // Dividing the viewport by the scale below and multiplying here cancel out: 1600 output pixels
  // at scale 2 are laid out as 800 and drawn as 1600. Being applied last to the matrix, the
  // scaling acts first on the vertices.
  if (scale != 1.0f) frame = glm::scale(frame, glm::vec3(scale, scale, 1.0f));
  const text::THUDScreenScope screen(frame);
  // The quad covers the whole viewport, so writing its depth would hide things drawn later behind
  // it.
  rci.GLStates->SetDepthWriteMask(false);
  const TQuad q = Quad(static_cast<float>(rci.viewPortWidth) / scale,
                       static_cast<float>(rci.viewPortHeight) / scale, platform::DPIFactor(rci),
                       renderingIntoTexture_);
  const auto xTiles = static_cast<float>(XTiles()), yTiles = static_cast<float>(YTiles());
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(q.left, q.bottom);
  glTexCoord2f(xTiles, 0.0f);
  glVertex2f(q.right, q.bottom);
  glTexCoord2f(xTiles, yTiles);
  glVertex2f(q.right, q.top);
  glTexCoord2f(0.0f, yTiles);
  glVertex2f(q.left, q.top);
  glEnd();
  rci.GLStates->SetDepthWriteMask(true);
}

void TGLBlur::Notification(platform::TComponent* component, platform::TOperation operation) {
  // The viewer holds a bare pointer, and the next UpdateBlurTexture would call
  // RemoveFreeNotification on a camera that is gone if it were not cleared here.
  if (operation == platform::opRemove && component == viewer_.Camera) viewer_.Camera = nullptr;
  TGLHUDSprite::Notification(component, operation);
}

}  // namespace effects
