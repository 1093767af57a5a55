/*
 * Ties each GL name to the context it was made in, so a name left from a lost context is neither
 * used nor deleted. OnContextCreated numbers the new context, Adopt stamps that number on a
 * handle, and Handle and Release compare it with the current one. It must therefore run before any
 * handle is allocated.
 */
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
  // Loading comes first: if it throws, no new generation begins.
  LoadGLEntryPoints();
  // Numbers go up instead of restarting, so a handle made in generation 1 still reads 0 in
  // generation 2, even if the driver gives out the same name again.
  g_currentGeneration = g_nextGeneration++;
}
void OnContextDestroyed() { g_currentGeneration = 0; }
unsigned CurrentContextGeneration() { return g_currentGeneration; }

TGLContextHandle::TGLContextHandle(TGLContextHandle&& other) noexcept
    : name_(std::exchange(other.name_, 0)), generation_(std::exchange(other.generation_, 0)) {}

// Overwrites the held name without deleting it; the derived classes call DestroyHandle first.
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
  // Must be read before the fields are cleared, as Handle compares both.
  const GLuint live = Handle();
  name_ = 0;
  generation_ = 0;
  return live;
}

namespace {

// One name from a glGen* call that fills an array; `gen` makes the call for one.
template <class Gen>
GLuint GenerateOne(Gen gen, const char* failure) {
  GLuint name = 0;
  gen(&name);
  INTRO_ASSERT(name != 0, failure);
  return name;
}

}  // namespace

GLuint TGLTextureKind::Create() {
  return GenerateOne([](GLuint* name) { glGenTextures(1, name); },
                     "glGenTextures gave no texture name");
}
void TGLTextureKind::Delete(GLuint name) { glDeleteTextures(1, &name); }

GLuint TGLListKind::Create(GLsizei count) {
  const GLuint base = glGenLists(count);
  INTRO_ASSERT(base != 0, "glGenLists gave no display lists");
  // Kept for Delete: a block of 3 with base 10 is freed as lists 10, 11 and 12.
  Count = count;
  return base;
}
void TGLListKind::Delete(GLuint base) { glDeleteLists(base, Count); }

GLuint TGLFramebufferKind::Create() {
  return GenerateOne([](GLuint* name) { glGenFramebuffers(1, name); },
                     "glGenFramebuffers gave no framebuffer name");
}
void TGLFramebufferKind::Delete(GLuint name) { glDeleteFramebuffers(1, &name); }

GLuint TGLRenderbufferKind::Create() {
  return GenerateOne([](GLuint* name) { glGenRenderbuffers(1, name); },
                     "glGenRenderbuffers gave no renderbuffer name");
}
void TGLRenderbufferKind::Delete(GLuint name) { glDeleteRenderbuffers(1, &name); }

TGLVirtualHandle& TGLVirtualHandle::operator=(TGLVirtualHandle&& other) noexcept {
  if (this != &other) {
    // The old name has to go while its own OnDestroy is still in place.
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
  // The handle is already empty when OnDestroy runs, so a nested DestroyHandle does nothing.
  if (GLuint name = Release(); name != 0 && OnDestroy) OnDestroy(name);
}

}  // namespace platform
