#pragma once
// OpenGL object names as move-only owners. Each context gets a generation number; a handle
// remembers the generation it was made in and reads 0 once that context is gone, which is
// the signal for its user to rebuild. Destroying a handle deletes the GL object only while
// its context still lives.

#include <functional>

#include "platform/gl.h"

namespace platform {

// Context lifetime, driven by whoever creates and destroys GL contexts (the viewers).
void OnContextCreated();
void OnContextDestroyed();
// 0 while no context is current.
unsigned CurrentContextGeneration();

// Common part: a name, the generation it belongs to, and the per-kind delete step.
class TGLContextHandle {
 public:
  TGLContextHandle() = default;
  TGLContextHandle(TGLContextHandle&& other) noexcept;
  TGLContextHandle& operator=(TGLContextHandle&& other) noexcept;
  TGLContextHandle(const TGLContextHandle&) = delete;
  TGLContextHandle& operator=(const TGLContextHandle&) = delete;
  virtual ~TGLContextHandle() = default;

  // The GL name, or 0 when none is held in the current context.
  GLuint Handle() const;
  bool IsEmpty() const { return Handle() == 0; }

 protected:
  void Adopt(GLuint name);
  // Forgets the name; returns it if its context is still the current one (so it may be
  // deleted), else 0.
  GLuint Release();

 private:
  GLuint name_ = 0;
  unsigned generation_ = 0;
};

class TGLTextureHandle final : public TGLContextHandle {
 public:
  TGLTextureHandle() = default;
  TGLTextureHandle(TGLTextureHandle&&) noexcept = default;
  TGLTextureHandle& operator=(TGLTextureHandle&& other) noexcept;
  ~TGLTextureHandle() override { DestroyHandle(); }
  void AllocateHandle();
  void DestroyHandle();
};

// A block of `count` consecutive display lists.
class TGLListHandle final : public TGLContextHandle {
 public:
  TGLListHandle() = default;
  TGLListHandle(TGLListHandle&&) noexcept = default;
  TGLListHandle& operator=(TGLListHandle&& other) noexcept;
  ~TGLListHandle() override { DestroyHandle(); }
  void AllocateHandle(GLsizei count = 1);
  void DestroyHandle();

 private:
  GLsizei count_ = 0;
};

class TGLFramebufferHandle final : public TGLContextHandle {
 public:
  TGLFramebufferHandle() = default;
  TGLFramebufferHandle(TGLFramebufferHandle&&) noexcept = default;
  TGLFramebufferHandle& operator=(TGLFramebufferHandle&& other) noexcept;
  ~TGLFramebufferHandle() override { DestroyHandle(); }
  void AllocateHandle();
  void DestroyHandle();
};

class TGLRenderbufferHandle final : public TGLContextHandle {
 public:
  TGLRenderbufferHandle() = default;
  TGLRenderbufferHandle(TGLRenderbufferHandle&&) noexcept = default;
  TGLRenderbufferHandle& operator=(TGLRenderbufferHandle&& other) noexcept;
  ~TGLRenderbufferHandle() override { DestroyHandle(); }
  void AllocateHandle();
  void DestroyHandle();
};

// A handle whose making and deleting are delegated: OnAllocate answers the name to hold,
// OnDestroy deletes what the name stands for (called only while its context lives).
class TGLVirtualHandle final : public TGLContextHandle {
 public:
  TGLVirtualHandle() = default;
  TGLVirtualHandle(TGLVirtualHandle&&) noexcept = default;
  TGLVirtualHandle& operator=(TGLVirtualHandle&& other) noexcept;
  ~TGLVirtualHandle() override { DestroyHandle(); }
  void AllocateHandle();
  void DestroyHandle();

  std::function<GLuint()> OnAllocate;
  std::function<void(GLuint name)> OnDestroy;
};

}  // namespace platform
