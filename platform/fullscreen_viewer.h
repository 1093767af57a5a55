#pragma once
// The window the intro is seen in: on activation it switches the display to the requested
// mode (only when the desktop differs), opens a borderless full-screen window with a GL
// context and renders the scene through its camera on every repaint; deactivation (also by
// a close request) destroys the context, releases the window and restores the desktop.
//
// Besides the full-screen presentation it can go full screen at the desktop's own mode, show
// a resizable window, or render with no display at all (captures): the program's options
// choose before the first viewer opens, and a viewer keeps the backend it first needed
// (platform/presentation/). Whatever the output's size, the show keeps its own shape: it is
// drawn natively into the largest centred frame of that shape, and the rest of the output is
// black (platform/output_frame.h).

#include <functional>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/listeners.h"
#include "platform/output_frame.h"
#include "platform/presentation/presentation.h"
#include "platform/scene_buffer.h"

namespace platform {

class TFramePacer;
class TGLCamera;
class THeldFrame;
class TVideoSubsystem;
struct TViewerInput;

enum TVSyncMode { vsmSync, vsmNoSync };

// What a repaint does with the frame. A show started part-way is advanced to its starting
// point with frames that are paced by the clock alone and never shown (fdOffscreenOnly). They
// go through the whole drawing, so that whatever drawing sets going happens as it would
// (glyph sets made at first sight ask for another repaint), with the rasteriser off: the
// costly part. It is on again for the offscreen images drawn before the next frame (the
// blurs', which feed each frame into the next).
// A run that wants each frame's moment and not its pixels (the music of a range alone) draws
// every frame as the seek does and still hears of it after the drawing (fdUnseen).
enum TFrameDisplay { fdShown, fdOffscreenOnly, fdUnseen };

using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TGLFullScreenViewer : public TComponent, public TMessageSource {
 public:
  INTRO_COMPONENT_CLASS(TGLFullScreenViewer)
  explicit TGLFullScreenViewer(TApplication& app, std::string name = {});
  ~TGLFullScreenViewer() override;

  // vpHeadless also has SDL open its driver that needs no display, where the system has one;
  // call it before the first viewer opens.
  static void SetPresentation(TViewerPresentation presentation);
  static TViewerPresentation Presentation();
  // The size of a window when it opens, or of a headless surface; 0 x 0 (the default) means
  // the show's own Width x Height. Full screen takes the display's size instead.
  static void SetOutputSize(int width, int height);

  TGLCamera* Camera() const { return camera_; }
  void SetCamera(TGLCamera* camera);
  TGLViewerBuffer& Buffer() { return buffer_; }

  // The show's own size: what it is composed for, and the mode asked for in full screen.
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width) { width_ = width; }
  void SetHeight(int height) { height_ = height; }
  int RefreshRate = 0;  // 0: no frequency requested
  int Cursor = 0;       // -1 hides the pointer over the window
  TVSyncMode VSync = vsmSync;
  // Read from the scene description, which sets it, and never acted on: the window manager
  // keeps a full-screen window on top already, and a window of ours is an ordinary one.
  bool StayOnTop = false;
  TFrameDisplay FrameDisplay = fdShown;
  // For a grid clock (a capture or recording, or a seek): one frame is painted for each
  // progress pass of the scene, and one before the first, whether the scene changed or not
  // and whatever else the message loop dispatched between; each frame's pacing moves the
  // clock one step on, so frame k shows the scene at step k. Off, a frame is painted when
  // the scene changed, as a window's message loop does.
  bool FramePerStep = false;

  // Takes the desktop's current size and colour depth as the requested mode.
  void UseCurrentResolution();

  // Throws std::runtime_error ("Unsupported video mode", or why the window or context could
  // not be made); the display is left as it was then.
  void Activate();
  void Deactivate();
  bool Active() const { return open_; }
  // Between a window and full screen (what Alt+Enter does): back at the mode the show's
  // full screen switched to, or at the desktop's mode when it started at the desktop's or
  // in a window; nothing without a display. Ending gives the desktop its mode back from
  // either.
  void ToggleFullScreen();

  // The picture as last drawn: the whole output, and the show's frame inside it.
  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  const TOutputFrame& Frame() const { return frame_; }

  TKeyPressEvent OnKeyPress;
  // Called after each frame is rendered, before it is shown (captures read pixels here), and
  // after each fdUnseen frame; in the order added, for as long as the handle is kept. In a
  // window a frame the renderer is still drawing at its slot is shown, and heard of, once
  // its drawing ends: possibly after the scene's next progress, never after the next frame
  // starts drawing.
  [[nodiscard]] TListenerHandle AddAfterRenderListener(std::function<void()> listener) {
    return afterRender_.Add(std::move(listener));
  }

  // Marks the window for a repaint.
  void Invalidate() { invalid_ = true; }

  // TMessageSource.
  void PumpEvents() override;
  bool NeedsPaint() const override;
  void Paint() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The backend of the presentation in force when it is first needed, kept from then on.
  TPresentation& Backend();
  bool EnsureVideo();
  // Throws when the GL cannot render an output of that size.
  void CheckOutputSize(int width, int height) const;
  void HandleInput(const TViewerInput& input);
  void DeliverKey(char key);
  void SetDiscarding(bool discard);
  // Hands the frame drawn to the listeners and the screen.
  void ShowFrame();

  TApplication& app_;
  TGLCamera* camera_ = nullptr;
  TGLViewerBuffer buffer_;
  int width_ = 800;
  int height_ = 600;
  int pixelDepth_ = 32;
  std::unique_ptr<TVideoSubsystem> video_;
  std::unique_ptr<TPresentation> backend_;
  bool open_ = false;
  std::unique_ptr<TFramePacer> pacer_;
  std::unique_ptr<THeldFrame> held_;  // a window's frame not yet drawn at its slot
  bool invalid_ = true;
  long long paintedStep_ = -1;  // the scene's progress pass the latest frame showed
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  TOutputFrame frame_;
  bool discarding_ = false;  // GL_RASTERIZER_DISCARD is on in the context
  TListeners afterRender_;
};

}  // namespace platform
