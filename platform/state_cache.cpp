/*
 * Texture binds are skipped when the unit already holds that name; the other setters always reach
 * GL.
 */
#include "platform/state_cache.h"

namespace platform {

void TGLStateCache::SetTexture2D(int unit, GLuint texture) {
  if (bound_[unit] == texture) return;
  // Unit 0 must be active on entry and is left active on return.
  if (unit != 0) glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (unit != 0) glActiveTexture(GL_TEXTURE0);
  bound_[unit] = texture;
}

// Zero would not do as the filler: a later unbind to texture 0 would be skipped.
void TGLStateCache::ResetTextureBindings() { bound_.fill(kUnknown); }

void TGLStateCache::SetPolygonMode(GLenum face, GLenum mode) { glPolygonMode(face, mode); }

void TGLStateCache::SetDepthWriteMask(bool enabled) {
  depthWrite_ = enabled;
  glDepthMask(enabled ? GL_TRUE : GL_FALSE);
}

void TGLStateCache::SetFrontDiffuseAlpha(float alpha) {
  GLfloat diffuse[4];
  // GL sets all four components together, so the current colour is read back first.
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  diffuse[3] = alpha;
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
}

}  // namespace platform
