#pragma once
// The scene: a root object holding the tree, the clock's entry point for the progress pass,
// and the hub that turns every change in the tree into a repaint request.

#include <functional>
#include <vector>

#include "platform/scene_object.h"

namespace platform {

class TGLCamera;
class TGLViewerBuffer;

class TGLRootObject final : public TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLRootObject)
  TGLRootObject() = default;
  explicit TGLRootObject(TGLWorld* world) { world_ = world; }
};

class TGLWorld : public TComponent {
 public:
  INTRO_COMPONENT_CLASS(TGLWorld)
  explicit TGLWorld(std::string name = {});

  TGLRootObject& Objects() { return root_; }
  const TGLRootObject& Objects() const { return root_; }
  TGLBaseSceneObject* FindSceneObject(const std::string& name) const {
    return root_.FindChild(name, true);
  }

  TGLObjectsSorting ObjectsSorting = osRenderBlendedLast;
  // The camera and buffer of the latest render: effects that render the scene again
  // (offscreen) start from these.
  TGLCamera* CurrentCamera = nullptr;
  TGLViewerBuffer* CurrentBuffer = nullptr;

  void Progress(const TProgressTimes& times) {
    ++steps_;
    root_.DoProgress(times);
  }
  // How many progress passes the scene has had.
  long long Steps() const { return steps_; }

  // Every listener (a viewer) is told of every change, to invalidate its window.
  void AddChangeListener(void* key, std::function<void()> listener);
  void RemoveChangeListener(void* key);
  void NotifyChange();

 private:
  TGLRootObject root_;
  std::vector<std::pair<void*, std::function<void()>>> listeners_;
  long long steps_ = 0;
};

}  // namespace platform
