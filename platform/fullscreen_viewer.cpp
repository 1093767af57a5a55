#include "platform/fullscreen_viewer.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/camera.h"
#include "platform/gl.h"
#include "platform/gl_handles.h"
#include "platform/os/environment.h"
#include "platform/presentation/frame_pacer.h"
#include "platform/presentation/held_frame.h"
#include "platform/presentation/video_subsystem.h"
#include "platform/presentation/viewer_input.h"
#include "platform/world.h"

namespace platform {
namespace {

TViewerPresentation g_presentation = vpFullScreen;
TPixelSize g_outputSize;  // 0 x 0: the show's own size

}  // namespace

void TGLFullScreenViewer::SetPresentation(TViewerPresentation presentation) {
  g_presentation = presentation;
  // Shown nowhere: SDL is told to use a driver that needs no display where the system has
  // one; elsewhere the window stays hidden.
  if (presentation == vpHeadless) {
    const std::string driver = os::HeadlessVideoDriver();
    if (!driver.empty()) os::SetEnvironment("SDL_VIDEODRIVER", driver);
  }
}

TViewerPresentation TGLFullScreenViewer::Presentation() { return g_presentation; }

void TGLFullScreenViewer::SetOutputSize(int width, int height) { g_outputSize = {width, height}; }

TGLFullScreenViewer::TGLFullScreenViewer(TApplication& app, std::string name)
    : TComponent(std::move(name)),
      app_(app),
      video_(std::make_unique<TVideoSubsystem>()),
      pacer_(std::make_unique<TFramePacer>(app.Clock())),
      held_(std::make_unique<THeldFrame>([this] { ShowFrame(); })) {
  buffer_.OnChange = [this] { Invalidate(); };
}

TGLFullScreenViewer::~TGLFullScreenViewer() { Deactivate(); }

TPresentation& TGLFullScreenViewer::Backend() {
  if (!backend_) backend_ = MakePresentation(g_presentation);
  return *backend_;
}

bool TGLFullScreenViewer::EnsureVideo() { return video_->Open(Backend().Displayed()); }

void TGLFullScreenViewer::SetCamera(TGLCamera* camera) {
  if (camera == camera_) return;
  if (camera_) RemoveFreeNotification(camera_);
  camera_ = camera;
  if (camera_) FreeNotification(camera_);
  Invalidate();
}

void TGLFullScreenViewer::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == camera_) camera_ = nullptr;
}

void TGLFullScreenViewer::UseCurrentResolution() {
  if (!Backend().Displayed()) return;  // no desktop to adopt
  if (!EnsureVideo()) return;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    width_ = desktop.w;
    height_ = desktop.h;
    const int bits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
    pixelDepth_ = (bits == 8 || bits == 16 || bits == 24) ? bits : 32;
  }
}

void TGLFullScreenViewer::Activate() {
  if (Active()) return;
  if (!EnsureVideo()) throw std::runtime_error(video_->Error());
  TPresentation& backend = Backend();
  TPresentationRequest request;
  request.showSize = {width_, height_};
  request.pixelDepth = pixelDepth_;
  request.refreshRate = RefreshRate;
  request.outputSize = g_outputSize;
  backend.Open(request);
  discarding_ = false;
  OnContextCreated();
  const TPixelSize output = backend.DrawableSize();
  outputWidth_ = output.width;
  outputHeight_ = output.height;
  try {
    CheckOutputSize(outputWidth_, outputHeight_);
  } catch (...) {
    OnContextDestroyed();
    backend.Close();
    throw;
  }
  open_ = true;

  // Where the swap cannot wait for the retrace, frames are paced from the clock instead,
  // so that the per-frame animation keeps its designed speed.
  const bool swapSynced = VSync == vsmSync && backend.WaitForRetrace();
  pacer_->Start(1.0 / backend.RefreshRate(), swapSynced);

  if (Cursor == -1) SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  if (camera_ && camera_->Scene()) {
    camera_->Scene()->AddChangeListener(this, [this] { Invalidate(); });
  }
  app_.AddSource(this);
  invalid_ = true;
}

void TGLFullScreenViewer::CheckOutputSize(int width, int height) const {
  TGLSizeLimits limits;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTextureSize);
  limits.maxViewportWidth = viewport[0];
  limits.maxViewportHeight = viewport[1];
  const std::string why = CheckRenderableSize(width, height, limits);
  if (!why.empty()) throw std::runtime_error(why);
}

void TGLFullScreenViewer::Deactivate() {
  if (!Active()) return;
  held_->Release();
  app_.RemoveSource(this);
  if (camera_ && camera_->Scene()) camera_->Scene()->RemoveChangeListener(this);
  SDL_StopTextInput();
  OnContextDestroyed();
  backend_->Close();
  open_ = false;
  SDL_ShowCursor(SDL_ENABLE);
}

void TGLFullScreenViewer::PumpEvents() {
  if (!Active()) return;
  held_->Poll();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleInput(TranslateInput(event));
}

void TGLFullScreenViewer::HandleInput(const TViewerInput& input) {
  switch (input.action) {
    case iaClose:
      app_.PostInput([this] { Deactivate(); });
      break;
    case iaRepaint:
      held_->Release();
      backend_->WindowChanged();
      Invalidate();
      break;
    case iaToggleFullScreen:
      app_.PostInput([this] { ToggleFullScreen(); });
      break;
    case iaKeys:
      for (const char key : input.keys) app_.PostInput([this, key] { DeliverKey(key); });
      break;
    case iaNone:
      break;
  }
}

void TGLFullScreenViewer::DeliverKey(char key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TGLFullScreenViewer::ToggleFullScreen() {
  if (!Active()) return;
  held_->Release();
  if (backend_->ToggleFullScreen()) Invalidate();
}

bool TGLFullScreenViewer::NeedsPaint() const {
  if (!Active()) return false;
  const TGLWorld* scene = camera_ ? camera_->Scene() : nullptr;
  if (FramePerStep && scene) return scene->Steps() != paintedStep_;
  return invalid_;
}

void TGLFullScreenViewer::Paint() {
  // A frame still held goes first: this one draws over it.
  held_->Release();
  invalid_ = false;
  if (camera_ && camera_->Scene()) paintedStep_ = camera_->Scene()->Steps();
  SetDiscarding(FrameDisplay != fdShown);
  const TPixelSize output = backend_->DrawableSize();
  outputWidth_ = output.width;
  outputHeight_ = output.height;
  frame_ = FitOutputFrame(outputWidth_, outputHeight_, width_, height_);
  buffer_.OriginX = frame_.x;
  buffer_.OriginY = frame_.y;
  buffer_.OutputScale = frame_.scale;
  if (camera_ && camera_->Scene() && frame_.width > 0) {
    buffer_.Render(*camera_->Scene(), *camera_, frame_.width, frame_.height);
  } else {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  SetDiscarding(false);
  // A window shows each frame on its slot rather than whenever its drawing ends, so the
  // drawing's ups and downs stay off the screen as long as it fits in the slot. The flush
  // sets the renderer to work during the wait: a software one only starts at a flush. A
  // frame the renderer has not finished by its slot is held, and the next frame's progress
  // goes on meanwhile, instead of waiting for it in the swap.
  const bool shown = FrameDisplay == fdShown;
  const bool onSlot = shown && backend_->Displayed();
  if (shown) {
    ClearBars(frame_, outputWidth_, outputHeight_);
    if (onSlot) {
      std::unique_ptr<TDrawingFence> drawn = MakeGLDrawingFence();
      glFlush();
      pacer_->Pace(shown);
      held_->Offer(std::move(drawn));
    } else {
      ShowFrame();
    }
  } else if (FrameDisplay == fdUnseen) {
    afterRender_.Notify();
  }
  if (!onSlot) pacer_->Pace(shown);
}

void TGLFullScreenViewer::ShowFrame() {
  afterRender_.Notify();
  backend_->Present();
}

void TGLFullScreenViewer::SetDiscarding(bool discard) {
  if (discard == discarding_) return;
  if (discard) {
    glEnable(GL_RASTERIZER_DISCARD);
  } else {
    glDisable(GL_RASTERIZER_DISCARD);
  }
  discarding_ = discard;
}

}  // namespace platform
