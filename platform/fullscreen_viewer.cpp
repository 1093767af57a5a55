#include "platform/fullscreen_viewer.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/camera.h"
#include "platform/gl.h"
#include "platform/gl_handles.h"
#include "platform/os/environment.h"
#include "platform/world.h"

namespace platform {
namespace {

TViewerPresentation g_presentation = vpFullScreen;
TPixelSize g_outputSize;  // 0 x 0: the show's own size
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

// The mode the show's full screen is given: the smallest listed one that holds the show's
// size at its depth, else the desktop's own when that holds it (a virtual server lists no
// modes at times). False when none does.
bool ChooseFullScreenMode(int width, int height, int depth, int refreshRate,
                          const SDL_DisplayMode& desktop, SDL_DisplayMode& chosen) {
  chosen = SDL_DisplayMode{};
  if (!FindDisplayMode(width, height, depth, chosen)) {
    if (desktop.w < width || desktop.h < height) return false;
    chosen = desktop;
  }
  if (refreshRate > 0) chosen.refresh_rate = refreshRate;
  return true;
}

bool SameSize(const SDL_DisplayMode& a, const SDL_DisplayMode& b) {
  return a.w == b.w && a.h == b.h;
}

// SDL falls back to drivers that show nothing when no display answers; unless asked for by
// name, that is no display at all.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string NoDisplayMessage() {
  return "cannot open a display: " + os::WhyNoDesktop() +
         " (--capture and --record render without one)";
}

bool IsAltEnter(const SDL_KeyboardEvent& key) {
  return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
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
  if (videoReady_) return true;
  // A driver the system prefers when none is named (x11 where no Wayland server can be
  // reached: trying one only prints its client library's complaint before our own message).
  const std::string preferred = g_presentation != vpHeadless && !std::getenv("SDL_VIDEODRIVER")
                                    ? os::DesktopVideoDriver()
                                    : std::string();
  const bool chosenHere = !preferred.empty();
  if (chosenHere) SDL_SetHint(SDL_HINT_VIDEODRIVER, preferred.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    videoError_ = chosenHere ? NoDisplayMessage()
                             : std::string("cannot open a display: ") + SDL_GetError();
    return false;
  }
  if (g_presentation != vpHeadless && !std::getenv("SDL_VIDEODRIVER") &&
      ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoError_ = NoDisplayMessage();
    return false;
  }
  videoReady_ = true;
  return true;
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
  if (!EnsureVideo()) throw std::runtime_error(videoError_);
  // Focus loss does nothing: a newer SDL must not start minimising the show.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL;
  double refresh = kDefaultRefreshRate;
  SDL_DisplayMode chosen{};
  TPixelSize size{width_, height_};
  modeSwitched_ = false;
  SDL_DisplayMode desktop{};
  if (g_presentation == vpFullScreen || g_presentation == vpDesktop) {
    SDL_GetDesktopDisplayMode(0, &desktop);
  }
  if (g_presentation == vpFullScreen) {
    if (!ChooseFullScreenMode(width_, height_, pixelDepth_, RefreshRate, desktop, chosen)) {
      // A window fits any screen: the one way on, so it is named.
      throw std::runtime_error(
          "Unsupported video mode: the screen has no mode of " + std::to_string(width_) + " x " +
          std::to_string(height_) + " or larger (its desktop is " + std::to_string(desktop.w) +
          " x " + std::to_string(desktop.h) + "); --window or --desktop shows the intro on it");
    }
    modeSwitched_ = !SameSize(chosen, desktop);
    flags |= SDL_WINDOW_BORDERLESS |
             (modeSwitched_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (chosen.refresh_rate > 0) refresh = chosen.refresh_rate;
    size = {chosen.w, chosen.h};
  } else if (g_presentation == vpDesktop) {
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (desktop.refresh_rate > 0) refresh = desktop.refresh_rate;
    if (desktop.w > 0) size = {desktop.w, desktop.h};
  } else if (g_presentation == vpWindow) {
    flags |= SDL_WINDOW_RESIZABLE;
    size = WindowSize({0, 0});
  } else {
    flags |= SDL_WINDOW_HIDDEN;
    if (g_outputSize.width > 0) size = g_outputSize;
  }

  // Full screen starts at the screen's corner: a window manager would move it there, but
  // on a bare X server a window centred on the desktop stays where it was put, off the
  // corner of a smaller mode.
  SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
  if ((flags & SDL_WINDOW_FULLSCREEN) != 0 && SDL_GetDisplayBounds(0, &place) != 0) {
    place.x = place.y = SDL_WINDOWPOS_CENTERED;
  }
  SDL_Window* window = SDL_CreateWindow("Pelmit", place.x, place.y, size.width, size.height, flags);
  if (!window) {
    throw std::runtime_error("cannot open a window of " + std::to_string(size.width) + " x " +
                             std::to_string(size.height) + ": " + SDL_GetError());
  }
  if (modeSwitched_) SDL_SetWindowDisplayMode(window, &chosen);
  windowedOnce_ = g_presentation == vpWindow;
  fitPending_ = g_presentation == vpWindow;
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
  if (fitPending_) FitWindowOnScreen();
  outputWidth_ = size.width;
  outputHeight_ = size.height;
  if (g_presentation != vpHeadless) SDL_GL_GetDrawableSize(window, &outputWidth_, &outputHeight_);
  try {
    CheckOutputSize(outputWidth_, outputHeight_);
  } catch (...) {
    OnContextDestroyed();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    context_ = nullptr;
    window_ = nullptr;
    throw;
  }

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

TPixelSize TGLFullScreenViewer::WindowSize(TPixelSize borders) const {
  const TPixelSize wanted = g_outputSize.width > 0 ? g_outputSize : TPixelSize{width_, height_};
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
  return FitInside(wanted, {usable.w - borders.width, usable.h - borders.height});
}

// The window manager tells a window's borders only once it has framed it, which may be after
// the window first shows: until then the window is fitted again at each exposure.
void TGLFullScreenViewer::FitWindowOnScreen() {
  SDL_Window* window = AsWindow(window_);
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_Rect usable{};
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return;
  }
  fitPending_ = false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const TPixelSize fitted = WindowSize({left + right, top + bottom});
  if (fitted.width >= w && fitted.height >= h) return;
  SDL_SetWindowSize(window, fitted.width, fitted.height);
  // Centred with its frame, which SDL's own centring leaves out.
  SDL_SetWindowPosition(
      window, usable.x + left + (usable.w - fitted.width - left - right) / 2,
      usable.y + top + (usable.h - fitted.height - top - bottom) / 2);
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
          if (fitPending_) FitWindowOnScreen();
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
        if (IsAltEnter(event.key)) {
          if (!event.key.repeat) app_.PostInput([this] { ToggleFullScreen(); });
        } else if (const char key = ControlCharacter(event.key.keysym.sym)) {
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

void TGLFullScreenViewer::ToggleFullScreen() {
  if (!Active() || g_presentation == vpHeadless) return;
  SDL_Window* window = AsWindow(window_);
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
    // Back at the mode the show went full screen at, chosen again as it was then: the
    // desktop's own mode would leave the show a window's share of a larger screen.
    SDL_DisplayMode desktop{}, chosen{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    modeSwitched_ =
        g_presentation == vpFullScreen &&
        ChooseFullScreenMode(width_, height_, pixelDepth_, RefreshRate, desktop, chosen) &&
        !SameSize(chosen, desktop) && SDL_SetWindowDisplayMode(window, &chosen) == 0;
    // A window manager gives a full-screen window the whole screen; without one (a bare X
    // server, as a kiosk runs) nothing does, so the window takes it itself, as it has when
    // it opens full screen, and gets its windowed place back on leaving.
    SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window, &windowedSize_.width, &windowedSize_.height);
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    const SDL_DisplayMode& screen = modeSwitched_ ? chosen : desktop;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    SDL_SetWindowFullscreen(window,
                            modeSwitched_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Leaving a mode switch gives the desktop its own mode back.
    SDL_SetWindowFullscreen(window, 0);
    modeSwitched_ = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_TRUE);
    if (!windowedOnce_) {
      // Started full screen, the window has no size of its own yet: the show's, on screen.
      int top = 0, left = 0, bottom = 0, right = 0;
      SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
      const TPixelSize size = WindowSize({left + right, top + bottom});
      SDL_SetWindowSize(window, size.width, size.height);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      windowedOnce_ = true;
    } else {
      SDL_SetWindowSize(window, windowedSize_.width, windowedSize_.height);
      SDL_SetWindowPosition(window, windowedX_, windowedY_);
    }
  }
  Invalidate();
}

bool TGLFullScreenViewer::NeedsPaint() const {
  if (!Active()) return false;
  const TGLWorld* scene = camera_ ? camera_->Scene() : nullptr;
  if (FramePerStep && scene) return scene->Steps() != paintedStep_;
  return invalid_;
}

void TGLFullScreenViewer::Paint() {
  invalid_ = false;
  if (camera_ && camera_->Scene()) paintedStep_ = camera_->Scene()->Steps();
  SetDiscarding(FrameDisplay != fdShown);
  if (g_presentation != vpHeadless) {
    SDL_GL_GetDrawableSize(AsWindow(window_), &outputWidth_, &outputHeight_);
  }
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
  // sets the renderer to work during the wait: a software one only starts at a flush.
  const bool onSlot = FrameDisplay == fdShown && g_presentation != vpHeadless;
  if (FrameDisplay == fdShown) {
    ClearBars();
    if (onSlot) {
      glFlush();
      PaceFrame();
    }
    if (OnAfterRender) OnAfterRender();
    SDL_GL_SwapWindow(AsWindow(window_));
  } else if (FrameDisplay == fdUnseen && OnAfterRender) {
    OnAfterRender();
  }
  if (!onSlot) PaceFrame();
}

// The scene's clear covers the whole output in its background colour; around the frame the
// output is black whatever that colour is.
void TGLFullScreenViewer::ClearBars() const {
  const TOutputFrame& f = frame_;
  if (f.width == outputWidth_ && f.height == outputHeight_) return;
  glClearColor(0, 0, 0, 1);
  glEnable(GL_SCISSOR_TEST);
  const auto bar = [](int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    glScissor(x, y, w, h);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  bar(0, 0, f.x, outputHeight_);
  bar(f.x + f.width, 0, outputWidth_ - f.x - f.width, outputHeight_);
  bar(0, 0, outputWidth_, f.y);
  bar(0, f.y + f.height, outputWidth_, outputHeight_ - f.y - f.height);
  glDisable(GL_SCISSOR_TEST);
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
