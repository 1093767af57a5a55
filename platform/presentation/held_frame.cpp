/*
 * Polls a GL sync object to decide when a drawn frame goes to the screen, holding one frame at
 * most. fence_ is non-null exactly while a frame waits, and Offer empties it through Release
 * before taking a new one.
 */
#include "platform/presentation/held_frame.h"

#include "platform/gl.h"

namespace platform {
namespace {

class TGLDrawingFence final : public TDrawingFence {
 public:
  TGLDrawingFence()
      : sync_(GLHasFences() ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr) {}
  ~TGLDrawingFence() override {
    if (sync_) glDeleteSync(sync_);
  }
  TGLDrawingFence(const TGLDrawingFence&) = delete;
  TGLDrawingFence& operator=(const TGLDrawingFence&) = delete;

  // A driver that made no fence says done: the frame is shown at once, waiting as before.
  bool Done() override { return !sync_ || glClientWaitSync(sync_, 0, 0) != GL_TIMEOUT_EXPIRED; }

 private:
  GLsync sync_;
};

}  // namespace

std::unique_ptr<TDrawingFence> MakeGLDrawingFence() {
  return std::make_unique<TGLDrawingFence>();
}

void THeldFrame::Offer(std::unique_ptr<TDrawingFence> fence) {
  Release();
  if (fence->Done()) {
    show_();
  } else {
    fence_ = std::move(fence);
  }
}

void THeldFrame::Poll() {
  if (fence_ && fence_->Done()) Show();
}

void THeldFrame::Release() {
  if (fence_) Show();
}

void THeldFrame::Show() {
  // Cleared before the callback runs, so Holding() is already false inside show_ and a nested Poll
  // or Release cannot show the frame twice.
  fence_.reset();
  show_();
}

}  // namespace platform
