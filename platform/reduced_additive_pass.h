#pragma once
// Draws a group of large additive sprites at a fraction of the viewport's resolution.
//
// Sprites blended by adding (source alpha, one) with the depth test off give the same sum in
// any order, and the sum does not depend on what is already on screen: drawing them into a
// cleared target of their own and adding that target over the frame is the same picture,
// sampled less finely. At half the resolution each way that is a quarter of their fragments,
// plus one textured quad over their bounding rectangle to add them back. The quad only pays
// when the sprites cover a lot of the view, so the choice is made on the content (their
// projected area), never on time, and a seed gives the same frames however the show is shown.
// Since the target's picture is a resampled one, sprites drawn into it that are smaller than
// their mipmapped textures sample one level (TRenderContextInfo::singleLevelSampling).

#include <functional>
#include <vector>

#include "platform/gl_handles.h"
#include "platform/render_context.h"

namespace platform {

class TGLBaseSceneObject;

enum TReducedPassChoice {
  rcReduced,      // drawn through the reduced target
  rcSwitchedOff,  // the viewer asked for full resolution
  rcNotAdditive,  // a child that is not a plain additive sprite, or one with children or effects
  rcDepthOrMask,  // the depth test, a stencil, a scissor or a logic operation would see the order
  rcTooSmall,     // too little area for the add-back to pay
};

// What the reduced pass would do with children first..last of `parent` now, with the current
// GL state and model-view (that of `parent`'s own drawing).
struct TReducedPassPlan {
  TReducedPassChoice choice = rcSwitchedOff;
  // The sprites' summed area on screen, in viewport pixels (0 when not all qualify).
  double area = 0.0;
  // Their bounding rectangle in viewport pixels, left and bottom inclusive, right and top
  // exclusive; empty when no sprite is in view.
  int left = 0, bottom = 0, right = 0, top = 0;
};

// A piece of a drawing on screen, in viewport pixels, left and bottom first.
struct TViewportRect {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// Pieces clipped to the viewport of `rci`: their summed area, and the rectangle around them
// (empty, with an area of 0, when none is in view).
struct TClippedPieces {
  double area = 0.0;
  TViewportRect bounds;
};
TClippedPieces ClipToViewport(const std::vector<TViewportRect>& pieces,
                              const TRenderContextInfo& rci);

// The rectangle around points given in eye space, projected by `projection` into the viewport
// of `rci`; the whole viewport when a point lies behind the eye (its projection is unbounded).
TViewportRect ViewportBounds(const TMatrix& projection, const std::vector<TVector>& eyePoints,
                             const TRenderContextInfo& rci);

class TReducedAdditivePass {
 public:
  // Viewport pixels per target pixel along each axis: 2 in use; 1 draws the same way at full
  // size, which must give the in-place picture (the tests hold it to that).
  explicit TReducedAdditivePass(int divisor = 2) : divisor_(divisor) {}

  // Above this many screens of summed sprite area the reduced pass is taken. Measured on the
  // software rasteriser with two threads: the fountains' mipmapped glows at half a screen to
  // one screen already draw 10 % faster through it, the add-back quad included.
  static constexpr double kScreensThatPay = 0.5;

  TReducedPassPlan Plan(const TGLBaseSceneObject& parent, int first, int last,
                        const TRenderContextInfo& rci) const;
  // Draws children first..last of `parent` through the reduced target when Plan says so,
  // else in place, as parent.RenderChildren would. Answers the plan it followed.
  TReducedPassPlan RenderChildren(TGLBaseSceneObject& parent, int first, int last,
                                  TRenderContextInfo& rci);
  // For a drawing of the caller's own that adds itself to the frame (source alpha, one) and
  // does nothing else, covering `pieces`: drawn through the reduced target on the same terms
  // as a group of sprites, else in place.
  TReducedPassPlan Render(const std::vector<TViewportRect>& pieces, TRenderContextInfo& rci,
                          const std::function<void(TRenderContextInfo&)>& draw);

 private:
  // The plan for drawing that covers `pieces`, once the drawing and the state qualify.
  TReducedPassPlan PlanPieces(const std::vector<TViewportRect>& pieces,
                              const TRenderContextInfo& rci) const;
  void DrawReduced(const TReducedPassPlan& plan, TRenderContextInfo& rci,
                   const std::function<void(TRenderContextInfo&)>& draw);
  void EnsureTarget(int width, int height);
  void AddBack(const TReducedPassPlan& plan, const TRenderContextInfo& rci);

  int divisor_;
  TGLFramebufferHandle framebuffer_;
  TGLTextureHandle colour_;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
};

}  // namespace platform
