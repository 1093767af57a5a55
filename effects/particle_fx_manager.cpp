#include "effects/particle_fx_manager.h"

#include "effects/particle_fx_renderer.h"

namespace effects {

TGLParticleFXManager::TGLParticleFXManager() = default;

TGLParticleFXManager::~TGLParticleFXManager() {
  SetRenderer(nullptr);
}

void TGLParticleFXManager::SetRenderer(TGLParticleFXRenderer* renderer) {
  if (renderer == renderer_) return;
  if (renderer_) renderer_->DetachManager(this);
  renderer_ = renderer;
  if (renderer_) renderer_->AttachManager(this);
}

void TGLParticleFXManager::SetBlendingMode(platform::TBlendingMode mode) {
  if (mode == blendingMode_) return;
  blendingMode_ = mode;
  NotifyChange();
}

void TGLParticleFXManager::NotifyChange() {
  if (renderer_) renderer_->StructureChanged();
}

TGLLifeColoredPFXManager::TGLLifeColoredPFXManager() {
  lifeColors_.Add().SetLifeTime(3.0f);
}

}  // namespace effects
