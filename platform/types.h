#pragma once
// Small value types shared by every layer.

#include <functional>

#include <glm/glm.hpp>

namespace platform {

using TAffineVector = glm::vec3;
using TVector = glm::vec4;
using TMatrix = glm::mat4;

// The arguments of every progress step: frame-clock seconds.
struct TProgressTimes {
  double deltaTime = 0.0;
  double newTime = 0.0;
};

// Root of every object that can be a sender of events.
class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TGLProgressEvent = std::function<void(TObject* Sender, double deltaTime, double newTime)>;

}  // namespace platform
