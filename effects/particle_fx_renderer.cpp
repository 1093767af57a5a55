#include "effects/particle_fx_renderer.h"

#include <algorithm>

#include "effects/particle_fx_manager.h"

namespace effects {

TGLParticleFXRenderer::TGLParticleFXRenderer(std::string name)
    : TGLBaseSceneObject(std::move(name)) {
  // Particles move every frame and have no fixed bounds.
  ObjectStyle |= platform::osDirectDraw | platform::osNoVisibilityCulling;
}

TGLParticleFXRenderer::~TGLParticleFXRenderer() {
  while (!managers_.empty()) managers_.back()->SetRenderer(nullptr);
}

void TGLParticleFXRenderer::AttachManager(TGLParticleFXManager* manager) {
  managers_.push_back(manager);
}

void TGLParticleFXRenderer::DetachManager(TGLParticleFXManager* manager) {
  managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
}

}  // namespace effects
