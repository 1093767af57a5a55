#pragma once
// A window's frame that is still being drawn when its slot comes. A software renderer draws
// on its own threads after the commands are issued, so the frame may be done only a little
// after its slot: rather than wait for it there, the program goes on with the next frame's
// work that needs no picture (the scene's progress, messages) while the renderer finishes,
// and the frame goes to the screen as soon as its drawing has ended, or before the next
// frame draws over it.

#include <functional>
#include <memory>

namespace platform {

// Tells whether the renderer has finished the commands issued before it was made.
class TDrawingFence {
 public:
  virtual ~TDrawingFence() = default;
  // Asks without waiting.
  virtual bool Done() = 0;
};

// A fence after the current GL context's commands issued so far.
std::unique_ptr<TDrawingFence> MakeGLDrawingFence();

class THeldFrame {
 public:
  // `show` shows the frame drawn (and waits for its drawing where that has not ended).
  explicit THeldFrame(std::function<void()> show) : show_(std::move(show)) {}

  // The frame whose commands `fence` follows: shown now when its drawing has ended, else
  // held. A frame held before is shown first.
  void Offer(std::unique_ptr<TDrawingFence> fence);
  // Shows the held frame if its drawing has ended.
  void Poll();
  // Shows the held frame now, whether or not its drawing has ended.
  void Release();
  bool Holding() const { return fence_ != nullptr; }

 private:
  void Show();

  std::function<void()> show_;
  std::unique_ptr<TDrawingFence> fence_;  // the held frame's
};

}  // namespace platform
