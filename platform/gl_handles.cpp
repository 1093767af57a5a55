#include "platform/gl_handles.h"

#include <utility>

#include "platform/assert.h"
#include "platform/gl.h"

namespace platform {
namespace {

unsigned g_nextGeneration = 1;
unsigned g_currentGeneration = 0;

}  // namespace

void OnContextCreated() {
  LoadGLEntryPoints();
  g_currentGeneration = g_nextGeneration++;
}
void OnContextDestroyed() { g_currentGeneration = 0; }
unsigned CurrentContextGeneration() { return g_currentGeneration; }

TGLContextHandle::TGLContextHandle(TGLContextHandle&& other) noexcept
    : name_(std::exchange(other.name_, 0)), generation_(std::exchange(other.generation_, 0)) {}

TGLContextHandle& TGLContextHandle::operator=(TGLContextHandle&& other) noexcept {
  name_ = std::exchange(other.name_, 0);
  generation_ = std::exchange(other.generation_, 0);
  return *this;
}

GLuint TGLContextHandle::Handle() const {
  return (name_ != 0 && generation_ == g_currentGeneration) ? name_ : 0;
}

void TGLContextHandle::Adopt(GLuint name) {
  INTRO_ASSERT(g_currentGeneration != 0, "GL handle allocated without a current context");
  name_ = name;
  generation_ = g_currentGeneration;
}

GLuint TGLContextHandle::Release() {
  const GLuint live = Handle();
  name_ = 0;
  generation_ = 0;
  return live;
}

TGLTextureHandle& TGLTextureHandle::operator=(TGLTextureHandle&& other) noexcept {
  if (this != &other) {
    DestroyHandle();
    TGLContextHandle::operator=(std::move(other));
  }
  return *this;
}

void TGLTextureHandle::AllocateHandle() {
  DestroyHandle();
  GLuint name = 0;
  glGenTextures(1, &name);
  INTRO_ASSERT(name != 0, "glGenTextures gave no texture name");
  Adopt(name);
}

void TGLTextureHandle::DestroyHandle() {
  if (GLuint name = Release()) glDeleteTextures(1, &name);
}

TGLListHandle& TGLListHandle::operator=(TGLListHandle&& other) noexcept {
  if (this != &other) {
    DestroyHandle();
    count_ = std::exchange(other.count_, 0);
    TGLContextHandle::operator=(std::move(other));
  }
  return *this;
}

void TGLListHandle::AllocateHandle(GLsizei count) {
  DestroyHandle();
  const GLuint base = glGenLists(count);
  INTRO_ASSERT(base != 0, "glGenLists gave no display lists");
  count_ = count;
  Adopt(base);
}

void TGLListHandle::DestroyHandle() {
  if (GLuint base = Release()) glDeleteLists(base, count_);
  count_ = 0;
}

TGLFramebufferHandle& TGLFramebufferHandle::operator=(TGLFramebufferHandle&& other) noexcept {
  if (this != &other) {
    DestroyHandle();
    TGLContextHandle::operator=(std::move(other));
  }
  return *this;
}

void TGLFramebufferHandle::AllocateHandle() {
  DestroyHandle();
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  INTRO_ASSERT(name != 0, "glGenFramebuffers gave no framebuffer name");
  Adopt(name);
}

void TGLFramebufferHandle::DestroyHandle() {
  if (GLuint name = Release()) glDeleteFramebuffers(1, &name);
}

TGLRenderbufferHandle& TGLRenderbufferHandle::operator=(TGLRenderbufferHandle&& other) noexcept {
  if (this != &other) {
    DestroyHandle();
    TGLContextHandle::operator=(std::move(other));
  }
  return *this;
}

void TGLRenderbufferHandle::AllocateHandle() {
  DestroyHandle();
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  INTRO_ASSERT(name != 0, "glGenRenderbuffers gave no renderbuffer name");
  Adopt(name);
}

void TGLRenderbufferHandle::DestroyHandle() {
  if (GLuint name = Release()) glDeleteRenderbuffers(1, &name);
}

TGLVirtualHandle& TGLVirtualHandle::operator=(TGLVirtualHandle&& other) noexcept {
  if (this != &other) {
    DestroyHandle();
    OnAllocate = std::move(other.OnAllocate);
    OnDestroy = std::move(other.OnDestroy);
    TGLContextHandle::operator=(std::move(other));
  }
  return *this;
}

void TGLVirtualHandle::AllocateHandle() {
  DestroyHandle();
  INTRO_ASSERT(static_cast<bool>(OnAllocate), "virtual handle has no allocation callback");
  Adopt(OnAllocate());
}

void TGLVirtualHandle::DestroyHandle() {
  if (GLuint name = Release(); name != 0 && OnDestroy) OnDestroy(name);
}

}  // namespace platform
