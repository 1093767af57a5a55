#pragma once
// A scene object that turns its first child, the template, into particles: copies handed
// out as further children. The template itself is never progressed or drawn.

#include <functional>

#include "platform/color.h"
#include "platform/scene_object.h"

namespace effects {

using TGLParticleEvent =
    std::function<void(platform::TObject* Sender, platform::TGLBaseSceneObject* particle)>;
using TDirectRenderEvent =
    std::function<void(platform::TObject* Sender, platform::TRenderContextInfo& rci)>;

class TGLParticles : public platform::TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLParticles)
  explicit TGLParticles(std::string name = {});

  // From another pool: its cube settings, pool size and particle events (not the render
  // events), then what every scene object copies.
  void Assign(const platform::TGLBaseSceneObject& source) override;

  // Side of the edge cube drawn as a placeholder.
  float CubeSize() const { return cubeSize_; }
  void SetCubeSize(float size);
  // Colour of the edge cube (red, green and blue are used).
  platform::TGLColor& EdgeColor() { return edgeColor_; }
  const platform::TGLColor& EdgeColor() const { return edgeColor_; }
  bool VisibleAtRunTime() const { return visibleAtRunTime_; }
  void SetVisibleAtRunTime(bool visible);
  // Largest number of killed particles kept for reuse; a negative value is kept as 0.
  int ParticlePoolSize() const { return particlePoolSize_; }
  void SetParticlePoolSize(int size);

  TGLParticleEvent OnCreateParticle;
  TGLParticleEvent OnActivateParticle;
  TGLParticleEvent OnKillParticle;
  TGLParticleEvent OnDestroyParticle;
  TDirectRenderEvent OnBeforeRenderParticles;
  TDirectRenderEvent OnAfterRenderParticles;

  // The particles from the last down to the first (so one may kill itself in its own
  // progress), then the pool's behaviours and OnProgress; the template and the pool's
  // effects are left alone.
  void DoProgress(const platform::TProgressTimes& times) override;
  // The edge cube when asked for, the render events around the particles, never the
  // template.
  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
  void BuildList(platform::TRenderContextInfo& rci) override;

 private:
  float cubeSize_ = 1.0f;
  platform::TGLColor edgeColor_{1.0f, 1.0f, 1.0f, 1.0f};
  bool visibleAtRunTime_ = false;
  int particlePoolSize_ = 0;
};

}  // namespace effects
