#pragma once
// Drawing into an offscreen framebuffer in the middle of another pass.

#include "platform/gl.h"

namespace platform {

// Binds `framebuffer` for as long as it lives, then restores the draw and read framebuffers
// and the viewport of the drawing it interrupted.
class TFramebufferScope {
 public:
  explicit TFramebufferScope(GLuint framebuffer) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  ~TFramebufferScope() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }
  TFramebufferScope(const TFramebufferScope&) = delete;
  TFramebufferScope& operator=(const TFramebufferScope&) = delete;

 private:
  GLint draw_ = 0;
  GLint read_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
};

}  // namespace platform
