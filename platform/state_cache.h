#pragma once
// Remembers a little of the GL state so repeated binds cost nothing. Anything that changes
// these states behind the cache's back must tell it (ResetTextureBindings).

#include <array>

#include "platform/gl.h"

namespace platform {

class TGLStateCache {
 public:
  // Binds `texture` to GL_TEXTURE_2D on texture unit `unit`.
  void SetTexture2D(int unit, GLuint texture);
  // Forget every cached binding: the next bind goes to GL whatever it names.
  void ResetTextureBindings();

  void SetPolygonMode(GLenum face, GLenum mode);
  void SetDepthWriteMask(bool enabled);
  bool DepthWriteMask() const { return depthWrite_; }
  // The front material's diffuse alpha, keeping the other diffuse components.
  void SetFrontDiffuseAlpha(float alpha);

 private:
  static constexpr GLuint kUnknown = ~0u;
  std::array<GLuint, 4> bound_{kUnknown, kUnknown, kUnknown, kUnknown};
  bool depthWrite_ = true;
};

}  // namespace platform
