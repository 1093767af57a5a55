#pragma once
// A scene object that turns its first child, the template, into particles: copies handed
// out as further children. The template itself is never progressed or drawn.

#include <functional>
#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/reduced_additive_pass.h"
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
  ~TGLParticles() override;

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
  // Shrinking drops the most recently parked particles first.
  void SetParticlePoolSize(int size);

  // Hands out a copy of the template (child 0) as the last child: a parked particle when
  // there is one, else a new object. Null when there is no template.
  platform::TGLBaseSceneObject* CreateParticle();
  // Retires a live particle of this pool: parked while the pool has room, else destroyed.
  // Anything else is refused with "KillParticle : particle is not mine !".
  void KillParticle(platform::TGLBaseSceneObject* particle);
  int PooledCount() const { return static_cast<int>(pool_.size()); }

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
  // template. Many large additive particles go through a reduced-resolution pass.
  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
  void BuildList(platform::TRenderContextInfo& rci) override;

 private:
  float cubeSize_ = 1.0f;
  platform::TGLColor edgeColor_{1.0f, 1.0f, 1.0f, 1.0f};
  bool visibleAtRunTime_ = false;
  int particlePoolSize_ = 0;
  // Parked particles, last in first out; they belong to no parent while here.
  std::vector<std::unique_ptr<platform::TGLBaseSceneObject>> pool_;
  platform::TReducedAdditivePass reducedPass_;

  void DestroyParked(std::unique_ptr<platform::TGLBaseSceneObject> particle);
  void EmptyPool();
};

}  // namespace effects
