/*
 * Draws a scene subtree into a framebuffer object and copies the result to a texture. SetSize only
 * records the wanted size, Render brings the target up to date through EnsureTarget before
 * drawing, and CopyToTexture reads what is there. After a SetSize, call Render before copying,
 * since the copy goes by the wanted size.
 */
#include "platform/memory_viewer.h"

#include <stdexcept>

#include "platform/camera.h"
#include "platform/framebuffer_scope.h"
#include "platform/texture.h"

namespace platform {

TGLMemoryViewer::TGLMemoryViewer(std::string name) : TComponent(std::move(name)) {}

void TGLMemoryViewer::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void TGLMemoryViewer::EnsureTarget() {
  // A handle from a lost context reads as empty, so a new context also forces a rebuild at an
  // unchanged size.
  if (!framebuffer_.IsEmpty() && targetWidth_ == width_ && targetHeight_ == height_) return;
  framebuffer_.AllocateHandle();
  colour_.AllocateHandle();
  depth_.AllocateHandle();
  glBindRenderbuffer(GL_RENDERBUFFER, colour_.Handle());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.Handle());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  TFramebufferScope scope(framebuffer_.Handle());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            colour_.Handle());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            depth_.Handle());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Leaves the handle empty, so the next Render tries again instead of taking the incomplete
    // target for a finished one.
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
  EnsureTarget();
  TFramebufferScope scope(framebuffer_.Handle());
  glMatrixMode(GL_PROJECTION);
  // Both matrices are saved because this may run in the middle of another view's drawing, which
  // needs its own back.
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
  // Before the first successful Render there is no image, and the texture is left as it was.
  if (CurrentContextGeneration() == 0 || framebuffer_.IsEmpty()) return;
  if (texture.ImageWidth() != width_ || texture.ImageHeight() != height_) {
    // The texture needs storage of the image's size before the copy; a matching one is reused.
    texture.SetBlankImage(width_, height_);
  }
  TFramebufferScope scope(framebuffer_.Handle());
  texture.CopyFromFramebuffer(states, 0, 0);
}

}  // namespace platform
