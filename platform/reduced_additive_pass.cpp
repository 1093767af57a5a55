/*
 * Draws additive pieces into a smaller offscreen texture and adds that texture back over the
 * frame, when the pieces cover enough of the screen to pay for the detour. RenderChildren and
 * Render first make a plan, then either pass it to DrawReduced or draw in place, so the drawing
 * happens once on both paths. The plan carries the reason for the choice and the screen rectangle
 * to add back. The target is kept between passes and set up again when its size changes.
 */
#include "platform/reduced_additive_pass.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/gtc/type_ptr.hpp>

#include "platform/assert.h"
#include "platform/framebuffer_scope.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"

namespace platform {
namespace {

// Any of these would make the result depend on the order of drawing or on the frame below.
bool OrderSeeingStateEnabled() {
  // The reduced target has a colour attachment only, so depth and stencil tests against the frame
  // could not be repeated in it, and a scissor box in frame pixels would not match its size.
  return glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_STENCIL_TEST) ||
         glIsEnabled(GL_SCISSOR_TEST) || glIsEnabled(GL_COLOR_LOGIC_OP);
}

// A sprite of the platform's own class, adding itself to the frame, drawing nothing else.
bool IsPlainAdditiveSprite(const TGLBaseSceneObject& object) {
  // An exact type match, because a derived class may draw something else; it also makes the cast
  // below valid.
  if (typeid(object) != typeid(TGLSprite)) return false;
  const auto& sprite = static_cast<const TGLSprite&>(object);
  return sprite.Count() == 0 && sprite.Effects().Count() == 0 &&
         sprite.Material().BlendingMode() == bmAdditive;
}

// Where a sprite's quad lands in the viewport, made as its own drawing makes it: the
// model-view's rotation dropped, its scale kept, then the sprite's own turn.
TViewportRect SpriteRect(const TGLSprite& sprite, const TMatrix& parentModelView,
                         const TMatrix& projection, const TRenderContextInfo& rci) {
  TMatrix m = parentModelView * sprite.Matrix();
  // The translation in m[3] is left alone, so the centre keeps its place while the other columns
  // become a pure scale facing the eye.
  m[0] = TVector(glm::length(TAffineVector(m[0])), 0, 0, 0);
  m[1] = TVector(0, glm::length(TAffineVector(m[1])), 0, 0);
  m[2] = TVector(0, 0, glm::length(TAffineVector(m[2])), 0);
  const float radians = glm::radians(sprite.Rotation());
  const float c = std::cos(radians), s = std::sin(radians);
  const float w = sprite.Width() * 0.5f, h = sprite.Height() * 0.5f;
  std::vector<TVector> corners;
  for (const auto& [x, y] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}}) {
    // The half-size corner is turned before it is scaled and moved: at 90 degrees (w, h) becomes
    // (-h, w).
    corners.push_back(m * TVector(c * x - s * y, s * x + c * y, 0.0f, 1.0f));
  }
  return ViewportBounds(projection, corners, rci);
}

}  // namespace

TViewportRect ViewportBounds(const TMatrix& projection, const std::vector<TVector>& eyePoints,
                             const TRenderContextInfo& rci) {
  const float width = static_cast<float>(rci.viewPortWidth);
  const float height = static_cast<float>(rci.viewPortHeight);
  // Starts inverted so that points can only widen it; with no points it stays inverted and
  // ClipToViewport skips it.
  TViewportRect rect{width, height, 0.0f, 0.0f};
  for (const TVector& eye : eyePoints) {
    const TVector clip = projection * eye;
    // A point level with the eye or behind it has no usable projection, so the whole viewport
    // stands in for the bounds.
    if (clip.w <= 0.0f) return {0.0f, 0.0f, width, height};
    // From -1..1 to pixels: 0 lands at 400 in a viewport 800 wide. Points off the screen are not
    // clamped here; ClipToViewport does that.
    const float x = (clip.x / clip.w + 1.0f) * 0.5f * width;
    const float y = (clip.y / clip.w + 1.0f) * 0.5f * height;
    rect.left = std::min(rect.left, x);
    rect.right = std::max(rect.right, x);
    rect.bottom = std::min(rect.bottom, y);
    rect.top = std::max(rect.top, y);
  }
  return rect;
}

TReducedPassPlan TReducedAdditivePass::Plan(const TGLBaseSceneObject& parent, int first, int last,
                                            const TRenderContextInfo& rci) const {
  TReducedPassPlan plan;
  if (!rci.reducedAdditivePasses || rci.ignoreColor) return plan;
  if (OrderSeeingStateEnabled()) {
    plan.choice = rcDepthOrMask;
    return plan;
  }
  TMatrix modelView, projection;
  // The current model-view must be the parent's, since each child's own matrix is multiplied onto
  // it.
  glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(modelView));
  glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
  std::vector<TViewportRect> pieces;
  // The last index is included, and both ends are held to the children that exist.
  for (int i = std::max(first, 0); i <= last && i < parent.Count(); ++i) {
    const TGLBaseSceneObject& child = *parent.Children(i);
    if (!child.Visible()) continue;
    // One unsuitable visible child rules out the whole range, because the range is drawn by a
    // single call into a single target.
    if (!IsPlainAdditiveSprite(child)) {
      plan.choice = rcNotAdditive;
      return plan;
    }
    pieces.push_back(SpriteRect(static_cast<const TGLSprite&>(child), modelView, projection, rci));
  }
  return PlanPieces(pieces, rci);
}

// Sums the visible area piece by piece, counting overlaps again, as blending has to fill them
// again: two pieces that each cover the screen give an area of two screens, but bounds of one.
TClippedPieces ClipToViewport(const std::vector<TViewportRect>& pieces,
                              const TRenderContextInfo& rci) {
  const auto width = static_cast<float>(rci.viewPortWidth);
  const auto height = static_cast<float>(rci.viewPortHeight);
  TClippedPieces clipped;
  TViewportRect& box = clipped.bounds;
  box = {width, height, 0.0f, 0.0f};
  for (TViewportRect r : pieces) {
    r.left = std::max(r.left, 0.0f);
    r.bottom = std::max(r.bottom, 0.0f);
    r.right = std::min(r.right, width);
    r.top = std::min(r.top, height);
    // A piece wholly off the screen comes out empty or inverted and must not stretch the box or
    // subtract from the area.
    if (r.right <= r.left || r.top <= r.bottom) continue;
    clipped.area += static_cast<double>(r.right - r.left) * (r.top - r.bottom);
    box.left = std::min(box.left, r.left);
    box.bottom = std::min(box.bottom, r.bottom);
    box.right = std::max(box.right, r.right);
    box.top = std::max(box.top, r.top);
  }
  // With nothing on the screen the box is still inverted, so it is emptied.
  if (clipped.area <= 0.0) box = {};
  return clipped;
}

TReducedPassPlan TReducedAdditivePass::PlanPieces(const std::vector<TViewportRect>& pieces,
                                                  const TRenderContextInfo& rci) const {
  TReducedPassPlan plan;
  const TClippedPieces clipped = ClipToViewport(pieces, rci);
  plan.area = clipped.area;
  // The limit is measured in screenfuls of pixels, and an area exactly at it still draws in place.
  if (clipped.area <=
      kScreensThatPay * static_cast<double>(rci.viewPortWidth) * rci.viewPortHeight) {
    plan.choice = rcTooSmall;
    return plan;
  }
  plan.choice = rcReduced;
  // Whole target pixels, and one more all round: a target pixel the sprites touch spreads
  // over its neighbours when it is magnified back.
  const auto span = [this](float low, float high, int viewport, int& from, int& to) {
    // Rounded up just as DrawReduced sizes the target; the two must agree, or the rectangle would
    // not fall on the target's pixels.
    const int target = (viewport + divisor_ - 1) / divisor_;
    const float scale = static_cast<float>(target) / static_cast<float>(viewport);
    // With divisor 4 and a viewport of 800, the target is 200 wide. A span of 101 to 199 becomes
    // 25 to 50 in target pixels, 24 to 51 with the margin, and 96 to 204 back on the screen.
    const float begin = std::max(std::floor(low * scale) - 1.0f, 0.0f);
    const float end = std::min(std::ceil(high * scale) + 1.0f, static_cast<float>(target));
    from = std::max(static_cast<int>(std::floor(begin / scale)), 0);
    to = std::min(static_cast<int>(std::ceil(end / scale)), viewport);
  };
  span(clipped.bounds.left, clipped.bounds.right, rci.viewPortWidth, plan.left, plan.right);
  span(clipped.bounds.bottom, clipped.bounds.top, rci.viewPortHeight, plan.bottom, plan.top);
  return plan;
}

void TReducedAdditivePass::EnsureTarget(int width, int height) {
  if (!framebuffer_.IsEmpty() && !colour_.IsEmpty() && targetWidth_ == width &&
      targetHeight_ == height) {
    return;
  }
  colour_.AllocateHandle();
  glBindTexture(GL_TEXTURE_2D, colour_.Handle());
  // The texture has one level, and GL's default minifying filter expects mipmaps, so both filters
  // are set. Linear magnifying smooths the enlarged picture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps samples at one edge from blending in the opposite one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  framebuffer_.AllocateHandle();
  TFramebufferScope scope(framebuffer_.Handle());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.Handle(), 0);
  INTRO_ASSERT(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE,
               "the reduced additive target is not a complete framebuffer");
  targetWidth_ = width;
  targetHeight_ = height;
}

TReducedPassPlan TReducedAdditivePass::RenderChildren(TGLBaseSceneObject& parent, int first,
                                                      int last, TRenderContextInfo& rci) {
  const TReducedPassPlan plan = Plan(parent, first, last, rci);
  const auto draw = [&](TRenderContextInfo& target) { parent.RenderChildren(first, last, target); };
  if (plan.choice == rcReduced) {
    DrawReduced(plan, rci, draw);
  } else {
    draw(rci);
  }
  return plan;
}

// The caller vouches for what draw does: it must only add to the frame and stay within the pieces,
// since nothing here inspects it and only the pieces' bounds are added back.
TReducedPassPlan TReducedAdditivePass::Render(
    const std::vector<TViewportRect>& pieces, TRenderContextInfo& rci,
    const std::function<void(TRenderContextInfo&)>& draw) {
  TReducedPassPlan plan;
  if (rci.reducedAdditivePasses && !rci.ignoreColor) {
    // Stands only when the state check fails; otherwise PlanPieces replaces the whole plan.
    plan.choice = rcDepthOrMask;
    if (!OrderSeeingStateEnabled()) plan = PlanPieces(pieces, rci);
  }
  if (plan.choice == rcReduced) {
    DrawReduced(plan, rci, draw);
  } else {
    draw(rci);
  }
  return plan;
}

void TReducedAdditivePass::DrawReduced(const TReducedPassPlan& plan, TRenderContextInfo& rci,
                                       const std::function<void(TRenderContextInfo&)>& draw) {
  const int width = (rci.viewPortWidth + divisor_ - 1) / divisor_;
  const int height = (rci.viewPortHeight + divisor_ - 1) / divisor_;
  EnsureTarget(width, height);
  rci.GLStates->ResetTextureBindings();  // the target's texture was bound behind its back
  {
    // This scope closes before AddBack, which draws to the frame and samples the texture being
    // filled here.
    TFramebufferScope scope(framebuffer_.Handle());
    glViewport(0, 0, width, height);
    // The target starts at zero so that untouched pixels add nothing to the frame; the push and
    // pop keep the caller's clear colour.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    // The same projection over fewer pixels: what sizes itself in pixels sees the target's.
    TRenderContextInfo reduced = rci;
    reduced.viewPortWidth = width;
    reduced.viewPortHeight = height;
    // At full size the composite stays the in-place picture.
    reduced.singleLevelSampling = divisor_ > 1;
    draw(reduced);
    // The drawing worked on a copy of the context, so this counter is carried back by hand; other
    // changes to the copy's own fields are dropped.
    rci.lightingDisabledCounter = reduced.lightingDisabledCounter;
  }
  AddBack(plan, rci);
}

void TReducedAdditivePass::AddBack(const TReducedPassPlan& plan, const TRenderContextInfo& rci) {
  // Saves the state changed below. Depth, stencil and scissor tests are not switched off here,
  // because a reduced plan is made only when they are already off.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT |
               GL_TRANSFORM_BIT | GL_POLYGON_BIT);
  // With identity matrices the quad's vertices are given directly in clip coordinates, whatever
  // camera the scene uses.
  for (const GLenum matrix : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(matrix);
    glPushMatrix();
    glLoadIdentity();
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_BLEND);
  // The target already holds the blended sum, so it is added at full weight; scaling by alpha here
  // would dim it a second time.
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_TEXTURE_2D);
  rci.GLStates->SetTexture2D(0, colour_.Handle());
  // Takes the texel as it is, so the current colour does not tint the result.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float width = static_cast<float>(rci.viewPortWidth);
  const float height = static_cast<float>(rci.viewPortHeight);
  glBegin(GL_QUADS);
  for (const auto& [x, y] : {std::pair{plan.left, plan.bottom},
                             {plan.right, plan.bottom},
                             {plan.right, plan.top},
                             {plan.left, plan.top}}) {
    // Position and texture coordinate come from the same fraction, which keeps the enlarged
    // picture in register with the frame: x 200 of 800 gives u 0.25 and vertex x -0.5.
    const float u = static_cast<float>(x) / width;
    const float v = static_cast<float>(y) / height;
    glTexCoord2f(u, v);
    glVertex2f(2.0f * u - 1.0f, 2.0f * v - 1.0f);
  }
  glEnd();
  // Popped before the attributes, whose pop also puts back the caller's matrix mode.
  for (const GLenum matrix : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(matrix);
    glPopMatrix();
  }
  glPopAttrib();
  // The pop put back the binding the cache may not know.
  rci.GLStates->ResetTextureBindings();
}

}  // namespace platform
