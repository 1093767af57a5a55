#pragma once
// OpenGL object names as move-only owners. Each context gets a generation number; a handle
// remembers the generation it was made in and reads 0 once that context is gone, which is
// the signal for its user to rebuild. Destroying a handle deletes the GL object only while
// its context still lives.

#include <functional>
#include <utility>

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

// One kind of GL object: how its names are made and deleted. A kind may keep what it needs
// to delete what it made (a list block's size); it is reset whenever the name is let go.
struct TGLTextureKind {
  GLuint Create();
  void Delete(GLuint name);
};
// A block of `count` consecutive display lists, named by the first.
struct TGLListKind {
  GLuint Create(GLsizei count = 1);
  void Delete(GLuint base);
  GLsizei Count = 0;
};
struct TGLFramebufferKind {
  GLuint Create();
  void Delete(GLuint name);
};
struct TGLRenderbufferKind {
  GLuint Create();
  void Delete(GLuint name);
};

// The owner of one name of a kind: AllocateHandle makes a new one (deleting the one held),
// DestroyHandle deletes it while its context lives, and so do assigning over it and its end.
template <class Kind>
class TGLHandle final : public TGLContextHandle {
 public:
  TGLHandle() = default;
  TGLHandle(TGLHandle&& other) noexcept
      : TGLContextHandle(std::move(other)), kind_(std::exchange(other.kind_, Kind{})) {}
  TGLHandle& operator=(TGLHandle&& other) noexcept {
    if (this != &other) {
      DestroyHandle();
      kind_ = std::exchange(other.kind_, Kind{});
      TGLContextHandle::operator=(std::move(other));
    }
    return *this;
  }
  ~TGLHandle() override { DestroyHandle(); }

  // The arguments go to the kind's Create (a list block's count).
  template <class... Args>
  void AllocateHandle(Args... args) {
    DestroyHandle();
    Adopt(kind_.Create(args...));
  }
  void DestroyHandle() {
    if (GLuint name = Release()) kind_.Delete(name);
    kind_ = Kind{};
  }

 private:
  Kind kind_;
};

using TGLTextureHandle = TGLHandle<TGLTextureKind>;
using TGLListHandle = TGLHandle<TGLListKind>;
using TGLFramebufferHandle = TGLHandle<TGLFramebufferKind>;
using TGLRenderbufferHandle = TGLHandle<TGLRenderbufferKind>;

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
