#pragma once

#include "platform/state_cache.h"
#include "platform/types.h"

namespace platform {

class TGLViewerBuffer;
class TGLCamera;
class TGLWorld;
class TRenderProbe;

// What every render step is handed.
struct TRenderContextInfo {
  int viewPortWidth = 0;
  int viewPortHeight = 0;
  float renderDPI = 96.0f;
  // Output pixels per design pixel: more than 1 when the show is drawn larger than its own
  // size (see platform/output_frame.h).
  float outputScale = 1.0f;
  TVector cameraPosition{0, 0, 0, 1};
  TVector cameraDirection{0, 0, -1, 0};  // unit length
  TGLStateCache* GLStates = nullptr;
  bool ignoreColor = false;          // the pass writes no colour (a depth-only pass)
  // Large groups of additive sprites may be drawn at reduced resolution (see
  // platform/reduced_additive_pass.h); the viewer buffer's ReducedAdditivePasses.
  bool reducedAdditivePasses = false;
  // Set while drawing into a reduced additive target, whose picture is resampled anyway: a
  // sprite minified there may sample the one mipmap level GL's nearest-level rule picks
  // instead of blending two (see TGLTexture::BeginLevelDraw).
  bool singleLevelSampling = false;
  int lightingDisabledCounter = 0;  // nested materials that switched lighting off
  TGLViewerBuffer* buffer = nullptr;
  TGLCamera* camera = nullptr;
  TGLWorld* scene = nullptr;
  bool designMode = false;
  // Watches the objects under the scene's root; the root's drawing clears it for its subtree.
  TRenderProbe* probe = nullptr;
};

// 1 at the standard 96 DPI; positions and sizes given in pixels scale by it.
inline float DPIFactor(const TRenderContextInfo& rci) {
  return rci.renderDPI == 96.0f ? 1.0f : rci.renderDPI / 96.0f;
}

// Viewport pixels per pixel of a position or size given in pixels: the DPI factor on the
// show's own size, times the output scale.
inline float PixelFactor(const TRenderContextInfo& rci) {
  return DPIFactor(rci) * rci.outputScale;
}

}  // namespace platform
