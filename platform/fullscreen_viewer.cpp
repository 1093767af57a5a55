#include "platform/fullscreen_viewer.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/camera.h"
#include "platform/gl.h"
#include "platform/gl_handles.h"
#include "platform/world.h"

namespace platform {
namespace {

TViewerPresentation g_presentation = vpFullScreen;
constexpr double kDefaultRefreshRate = 60.0;

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

bool FindDisplayMode(int width, int height, int depth, SDL_DisplayMode& chosen) {
  std::vector<SDL_DisplayMode> listed;
  std::vector<TDisplayModeInfo> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    listed.push_back(mode);
    modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))});
  }
  const int index = ChooseDisplayMode(modes, width, height, depth);
  if (index < 0) return false;
  chosen = listed[static_cast<std::size_t>(index)];
  return true;
}

// The character a key stands for when it produces no text event of its own.
char ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return 0;
  }
}

}  // namespace

int ChooseDisplayMode(const std::vector<TDisplayModeInfo>& modes, int width, int height,
                      int depth) {
  int best = -1;
  int bestBits = 0;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const TDisplayModeInfo& mode = modes[i];
    int bits = mode.bitsPerPixel;
    if (bits == 24 && depth == 32) bits = 32;
    if (mode.width < width || mode.height < height || bits < depth) continue;
    // The window system lists the deepest modes first: without the depth tie-break a 16-bit
    // desktop would get a 32-bit mode of the same size.
    const TDisplayModeInfo* current = best < 0 ? nullptr : &modes[static_cast<std::size_t>(best)];
    const long area = static_cast<long>(mode.width) * mode.height;
    const long bestArea = current ? static_cast<long>(current->width) * current->height : 0;
    if (!current || area < bestArea || (area == bestArea && bits < bestBits)) {
      best = static_cast<int>(i);
      bestBits = bits;
    }
  }
  return best;
}

void TGLFullScreenViewer::SetPresentation(TViewerPresentation presentation) {
  g_presentation = presentation;
}

TViewerPresentation TGLFullScreenViewer::Presentation() { return g_presentation; }

TGLFullScreenViewer::TGLFullScreenViewer(TApplication& app, std::string name)
    : TComponent(std::move(name)), app_(app) {
  buffer_.OnChange = [this] { Invalidate(); };
}

TGLFullScreenViewer::~TGLFullScreenViewer() {
  Deactivate();
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The video subsystem is opened once and kept: closing and reopening a display connection
// in quick succession fails now and then on some servers.
bool TGLFullScreenViewer::EnsureVideo() {
  if (!videoReady_) videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return videoReady_;
}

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
  if (g_presentation == vpHeadless) return;  // no desktop to adopt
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
  if (!EnsureVideo()) {
    throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL;
  double refresh = kDefaultRefreshRate;
  SDL_DisplayMode chosen{};
  modeSwitched_ = false;
  if (g_presentation == vpFullScreen) {
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    // The desktop's own mode always counts, even when the server lists no modes at all (a
    // virtual server does so at times).
    const bool desktopFits = desktop.w >= width_ && desktop.h >= height_;
    if (!FindDisplayMode(width_, height_, pixelDepth_, chosen)) {
      if (desktopFits) chosen = desktop;
    }
    if (chosen.w == 0) {
      throw std::runtime_error("Unsupported video mode");
    }
    if (RefreshRate > 0) chosen.refresh_rate = RefreshRate;
    modeSwitched_ = chosen.w != desktop.w || chosen.h != desktop.h;
    flags |= SDL_WINDOW_BORDERLESS |
             (modeSwitched_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (chosen.refresh_rate > 0) refresh = chosen.refresh_rate;
  } else if (g_presentation == vpHeadless) {
    flags |= SDL_WINDOW_HIDDEN;
  }

  SDL_Window* window = SDL_CreateWindow("Pelmit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width_, height_, flags);
  if (!window) {
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  }
  if (modeSwitched_) SDL_SetWindowDisplayMode(window, &chosen);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    throw std::runtime_error("Failed to create RenderingContext: " + why);
  }
  window_ = window;
  context_ = context;
  discarding_ = false;
  OnContextCreated();

  // Where the swap cannot wait for the retrace, frames are paced from the clock instead,
  // so that the per-frame animation keeps its designed speed.
  swapSynced_ = g_presentation != vpHeadless && VSync == vsmSync &&
                SDL_GL_SetSwapInterval(1) == 0;
  framePeriod_ = 1.0 / refresh;
  nextFrame_ = app_.Clock().Now();

  if (Cursor == -1) SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  if (camera_ && camera_->Scene()) {
    camera_->Scene()->AddChangeListener(this, [this] { Invalidate(); });
  }
  app_.AddSource(this);
  invalid_ = true;
}

void TGLFullScreenViewer::Deactivate() {
  if (!Active()) return;
  app_.RemoveSource(this);
  if (camera_ && camera_->Scene()) camera_->Scene()->RemoveChangeListener(this);
  SDL_StopTextInput();
  OnContextDestroyed();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  // Destroying a full-screen window gives the desktop its own mode back.
  SDL_DestroyWindow(AsWindow(window_));
  context_ = nullptr;
  window_ = nullptr;
  SDL_ShowCursor(SDL_ENABLE);
}

void TGLFullScreenViewer::PumpEvents() {
  if (!Active()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        app_.PostInput([this] { Deactivate(); });
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          app_.PostInput([this] { Deactivate(); });
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Invalidate();
        }
        break;
      case SDL_TEXTINPUT:
        for (const char* c = event.text.text; *c; ++c) {
          const char key = *c;
          if (static_cast<unsigned char>(key) < 0x80) app_.PostInput([this, key] { DeliverKey(key); });
        }
        break;
      case SDL_KEYDOWN:
        if (const char key = ControlCharacter(event.key.keysym.sym)) {
          app_.PostInput([this, key] { DeliverKey(key); });
        }
        break;
      default:
        break;
    }
  }
}

void TGLFullScreenViewer::DeliverKey(char key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TGLFullScreenViewer::Paint() {
  invalid_ = false;
  SetDiscarding(FrameDisplay != fdShown);
  int w = width_;
  int h = height_;
  if (g_presentation != vpHeadless) SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
  if (camera_ && camera_->Scene()) {
    buffer_.Render(*camera_->Scene(), *camera_, w, h);
  } else {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  SetDiscarding(false);
  if (FrameDisplay == fdShown) {
    if (OnAfterRender) OnAfterRender();
    SDL_GL_SwapWindow(AsWindow(window_));
  }
  PaceFrame();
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

void TGLFullScreenViewer::PaceFrame() {
  if (swapSynced_ && FrameDisplay == fdShown) return;
  TClock& clock = app_.Clock();
  nextFrame_ += framePeriod_;
  const double now = clock.Now();
  if (nextFrame_ < now) nextFrame_ = now;  // late: keep the cadence from here, no catch-up
  clock.WaitUntil(nextFrame_);
}

}  // namespace platform
