#pragma once
// How the viewer's frames are seen: the window (or hidden surface) with its GL context, the
// size it is drawn at, showing a drawn frame, and going between a window and full screen. One
// backend for each way of showing; the viewer chooses one and talks to it alone.

#include <memory>

#include "platform/output_frame.h"

namespace platform {

enum TViewerPresentation {
  vpFullScreen,  // mode switch where one is needed, borderless full-screen window
  vpDesktop,     // full screen at the desktop's own mode, never a switch
  vpWindow,      // a resizable window (the output size, or Width x Height) on the desktop
  vpHeadless     // an offscreen surface of the output size; nothing is shown
};

// What the show asks of a presentation when it opens.
struct TPresentationRequest {
  TPixelSize showSize;  // the show's own size, and the mode asked for in full screen
  int pixelDepth = 32;
  int refreshRate = 0;    // 0: no frequency asked for
  TPixelSize outputSize;  // a window's or a hidden surface's size; 0 x 0: the show's own
  // The window's size when nothing limits it.
  TPixelSize WindowSize() const { return outputSize.width > 0 ? outputSize : showSize; }
};

class TPresentation {
 public:
  virtual ~TPresentation() = default;

  // Whether frames reach a screen: opening needs a display, and each frame is shown on its
  // slot of the frame period.
  virtual bool Displayed() const = 0;
  // Opens the window with its GL context current. Throws std::runtime_error saying why; the
  // display is then left as it was.
  virtual void Open(const TPresentationRequest& request) = 0;
  // Releases the context and the window; a switched display gets the desktop's mode back.
  virtual void Close() = 0;
  // The frames a second it is shown at.
  virtual double RefreshRate() const = 0;
  // Asks the swap to wait for the screen's retrace; false where it cannot.
  virtual bool WaitForRetrace() = 0;
  // What GL draws into, in pixels.
  virtual TPixelSize DrawableSize() const = 0;
  // Shows the frame drawn.
  virtual void Present() = 0;
  // Between a window and full screen (Alt+Enter); false, and nothing done, where no display
  // shows it.
  virtual bool ToggleFullScreen() = 0;
  // The window was exposed or its size changed.
  virtual void WindowChanged() = 0;
};

std::unique_ptr<TPresentation> MakePresentation(TViewerPresentation presentation);

// One for each backend file.
std::unique_ptr<TPresentation> MakeFullScreenPresentation(bool switchMode);
std::unique_ptr<TPresentation> MakeWindowPresentation();
std::unique_ptr<TPresentation> MakeHeadlessPresentation();

}  // namespace platform
