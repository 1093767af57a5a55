/*
 * Draws a scene subtree into a framebuffer object and hands the picture on as a texture, leaving
 * the caller's framebuffer bindings and viewport as they were. Render builds the target when
 * needed and draws into it; CopyToTexture then reads that target, so it has to come after a Render
 * at the same size. Handles that read empty after a context change make the next Render build the
 * target again.
 */
#include "platform/memory_viewer.h"

#include <stdexcept>

#include "platform/camera.h"
#include "platform/texture.h"

namespace platform {
namespace {

// Restores the framebuffer binding and viewport of the pass that asked for an offscreen one.
class FramebufferScope {
 public:
  explicit FramebufferScope(GLuint framebuffer) {
    // Draw and read bindings are saved apart because they may differ, while the bind below sets
    // both.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  // Also runs when an exception leaves the scope, as for an incomplete framebuffer in
  // EnsureTarget.
  ~FramebufferScope() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }
  FramebufferScope(const FramebufferScope&) = delete;
  FramebufferScope& operator=(const FramebufferScope&) = delete;

 private:
  GLint draw_ = 0;
  GLint read_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
};

}  // namespace

TGLMemoryViewer::TGLMemoryViewer(std::string name) : TComponent(std::move(name)) {}

void TGLMemoryViewer::SetSize(int width, int height) {
  // Only records the size. After a 256 x 256 render, asking for 512 x 256 leaves the old image
  // until EnsureTarget sees the mismatch.
  width_ = width;
  height_ = height;
}

void TGLMemoryViewer::EnsureTarget() {
  if (!framebuffer_.IsEmpty() && targetWidth_ == width_ && targetHeight_ == height_) return;
  framebuffer_.AllocateHandle();
  colour_.AllocateHandle();
  depth_.AllocateHandle();
  glBindRenderbuffer(GL_RENDERBUFFER, colour_.Handle());
  // Colour and depth storage get the same size, so the whole image has depth behind it.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.Handle());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  FramebufferScope scope(framebuffer_.Handle());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            colour_.Handle());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            depth_.Handle());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Emptying the handle makes the next Render try again instead of taking the incomplete target
    // for a finished one.
    framebuffer_.DestroyHandle();
    throw std::runtime_error("Failed to create RenderingContext.");
  }
  // Recorded only once the framebuffer is complete.
  targetWidth_ = width_;
  targetHeight_ = height_;
}

void TGLMemoryViewer::Render(TGLBaseSceneObject& root) {
  // Between a window's close and the end of the show there is no context to draw into.
  if (!Camera || !Camera->Scene() || CurrentContextGeneration() == 0) return;
  // Has to precede the bind below: an empty handle reads 0, which would bind the default
  // framebuffer.
  EnsureTarget();
  FramebufferScope scope(framebuffer_.Handle());
  glMatrixMode(GL_PROJECTION);
  // Both matrices are saved because this render may run inside another pass that still needs its
  // own.
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  buffer_.RenderObject(*Camera->Scene(), *Camera, root, width_, height_);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void TGLMemoryViewer::CopyToTexture(TGLTexture& texture, TGLStateCache& states) {
  // Before the first Render there is no image, and the texture stays untouched.
  if (CurrentContextGeneration() == 0 || framebuffer_.IsEmpty()) return;
  // The texture is given a new blank image only when its size differs, so repeated copies reuse
  // it.
  if (texture.ImageWidth() != width_ || texture.ImageHeight() != height_) {
    texture.SetBlankImage(width_, height_);
  }
  FramebufferScope scope(framebuffer_.Handle());
  texture.CopyFromFramebuffer(states, 0, 0);
}

}  // namespace platform
