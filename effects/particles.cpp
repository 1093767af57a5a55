/*
 * Moves particles between three states: live as children from index 1 up, parked in pool_, or
 * destroyed. CreateParticle takes from the pool before it clones child 0, and KillParticle sends a
 * particle back to the pool or to its end. The unique_ptr travels along, so a particle is owned by
 * either the child list or pool_. Progress and run-time drawing start at index 1, so the template
 * must stay child 0.
 */
#include "effects/particles.h"

#include "platform/assert.h"
#include "platform/dummy_cube.h"
#include "platform/gl.h"

namespace effects {

TGLParticles::TGLParticles(std::string name) : TGLImmaterialSceneObject(std::move(name)) {
  // Particles move freely and have no fixed bounds, so the pool is never culled or cached.
  ObjectStyle |= platform::osDirectDraw | platform::osNoVisibilityCulling;
  // EdgeColor() hands out a mutable reference, so a colour edit passes through no setter here;
  // this callback is what reports it.
  edgeColor_.SetOnChange([this] { StructureChanged(); });
}

TGLParticles::~TGLParticles() {
  // Only parked particles get OnDestroyParticle here; no event is raised for those still live.
  EmptyPool();
}

void TGLParticles::DestroyParked(std::unique_ptr<platform::TGLBaseSceneObject> particle) {
  if (OnDestroyParticle) OnDestroyParticle(this, particle.get());
  particle.reset();
}

void TGLParticles::EmptyPool() {
  // Moved out before any handler runs, so a handler that creates or kills particles changes pool_
  // and not the vector being walked.
  auto parked = std::move(pool_);
  pool_.clear();
  for (auto& particle : parked) DestroyParked(std::move(particle));
}

platform::TGLBaseSceneObject* TGLParticles::CreateParticle() {
  if (Count() == 0) return nullptr;
  const platform::TGLBaseSceneObject& templ = *Children(0);
  std::unique_ptr<platform::TGLBaseSceneObject> particle;
  if (!pool_.empty()) {
    particle = std::move(pool_.back());
    pool_.pop_back();
    // The copy appends the template's children; those of the particle's last life would
    // otherwise stay beside them and a reused particle would not start like a new one.
    while (particle->Count() > 0) {
      particle->Remove(particle->Children(particle->Count() - 1)).reset();
    }
    particle->Assign(templ);
  } else {
    particle = templ.NewInstance();
    particle->Assign(templ);
    // Raised for new objects only, while OnActivateParticle below also follows each reuse.
    if (OnCreateParticle) OnCreateParticle(this, particle.get());
  }
  platform::TGLBaseSceneObject& live = AddChild(std::move(particle));
  if (OnActivateParticle) OnActivateParticle(this, &live);
  return &live;
}

void TGLParticles::KillParticle(platform::TGLBaseSceneObject* particle) {
  INTRO_ASSERT(particle && particle->Parent() == this, "KillParticle : particle is not mine !");
  if (OnKillParticle) OnKillParticle(this, particle);
  // With a pool size of 2 and an empty pool, three kills park the first two and destroy the third;
  // the next CreateParticle returns the second.
  if (PooledCount() < particlePoolSize_) {
    pool_.push_back(Remove(particle));
    return;
  }
  // Told while the particle is still one of the children, as it is about to go.
  if (OnDestroyParticle) OnDestroyParticle(this, particle);
  Remove(particle).reset();
}

void TGLParticles::Assign(const platform::TGLBaseSceneObject& source) {
  if (const auto* pool = dynamic_cast<const TGLParticles*>(&source)) {
    cubeSize_ = pool->cubeSize_;
    edgeColor_.SetColor(pool->edgeColor_.Color());
    visibleAtRunTime_ = pool->visibleAtRunTime_;
    // Emptied before the events are replaced, so the old OnDestroyParticle hears of the particles
    // parked under it.
    EmptyPool();
    particlePoolSize_ = pool->particlePoolSize_;
    OnCreateParticle = pool->OnCreateParticle;
    OnActivateParticle = pool->OnActivateParticle;
    OnKillParticle = pool->OnKillParticle;
    OnDestroyParticle = pool->OnDestroyParticle;
  }
  TGLImmaterialSceneObject::Assign(source);
}

void TGLParticles::SetCubeSize(float size) {
  if (size == cubeSize_) return;
  cubeSize_ = size;
  StructureChanged();
}

void TGLParticles::SetVisibleAtRunTime(bool visible) {
  if (visible == visibleAtRunTime_) return;
  visibleAtRunTime_ = visible;
  StructureChanged();
}

void TGLParticles::SetParticlePoolSize(int size) {
  if (size < 0) size = 0;
  if (size == particlePoolSize_) return;
  particlePoolSize_ = size;
  while (static_cast<int>(pool_.size()) > particlePoolSize_) {
    auto last = std::move(pool_.back());
    pool_.pop_back();
    DestroyParked(std::move(last));
  }
}

void TGLParticles::DoProgress(const platform::TProgressTimes& times) {
  for (int i = Count() - 1; i >= 1; --i) {
    // A particle's progress may remove several children. If child 5 of 0 to 5 removes 5, 4 and 3,
    // Count() is 3, so 4 and 3 are skipped and the walk resumes at 2.
    if (i < Count()) Children(i)->DoProgress(times);
  }
  Behaviours().DoProgress(times);
  if (OnProgress) {
    // Called through a copy, so a handler may reassign OnProgress while it runs.
    const platform::TGLProgressEvent handler = OnProgress;
    handler(this, times.deltaTime, times.newTime);
  }
}

void TGLParticles::DoRender(platform::TRenderContextInfo& rci, bool renderSelf,
                            bool renderChildren) {
  if (renderSelf && (visibleAtRunTime_ || rci.designMode)) DrawSelf(rci);
  if (OnBeforeRenderParticles) OnBeforeRenderParticles(this, rci);
  if (renderChildren) {
    if (rci.designMode) {
      // Design mode starts at 0 and so draws the template too.
      RenderChildren(0, Count() - 1, rci);
    } else if (Count() >= 2) {
      reducedPass_.RenderChildren(*this, 1, Count() - 1, rci);
    }
  }
  if (OnAfterRenderParticles) OnAfterRenderParticles(this, rci);
}

void TGLParticles::BuildList(platform::TRenderContextInfo& /*rci*/) {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_LINE_BIT |
               GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_LINE_STIPPLE);
  glEnable(GL_LINE_SMOOTH);
  // Line smoothing puts its coverage into alpha, which has no effect without blending.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(1.0f);
  glLineStipple(1, 0xAAAA);
  glColor3f(edgeColor_.Red(), edgeColor_.Green(), edgeColor_.Blue());
  platform::DrawWireCube(cubeSize_);
  glPopAttrib();
}

}  // namespace effects
