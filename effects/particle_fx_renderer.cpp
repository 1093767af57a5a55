/*
 * Draws the particles of all attached managers together, from far to near, so that different
 * effects blend correctly with each other. BuildList runs the pass: Gather drops particles into
 * depth slices, Sort orders the slices that need it, and Draw walks them backwards, handing runs
 * of particles to their managers. The slices are members reused between passes, and their counts
 * must be zero when Gather starts. GL state is saved before drawing and put back even when a
 * manager throws.
 */
#include "effects/particle_fx_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "effects/particle_fx_manager.h"
#include "platform/assert.h"
#include "platform/camera.h"
#include "platform/scene_buffer.h"

namespace effects {
namespace {

// Slices sorted per accuracy, counted from the camera: lower accuracies sort only the
// nearest slices, where a wrong order shows most.
constexpr std::array<int, 5> kSortedSlices = {0, 12, 42, 64, TDepthSlicing::kSliceCount};
constexpr std::size_t kSliceGrowth = 128;

}  // namespace

// The shift by just under half a slice makes rounding act like rounding down. Near plane 1 and
// range 126 give minKey 2, scale 1 and offset 2.49999: key 2.9 goes to slice 0, key 3 to slice 1.
// The offset uses scale, which must therefore be declared before it.
TDepthSlicing::TDepthSlicing(float nearPlane, float range)
    : minKey(nearPlane + 1.0f),
      maxKey(nearPlane + range + 1.0f),
      scale(126.0f / range),
      offset(nearPlane + 1.0f + 0.49999f / scale) {}

int TDepthSlicing::SliceOf(float key) const {
  // Rounds to nearest, ties to even (the default rounding mode).
  const long slice = std::lrint((key - offset) * scale);
  return static_cast<int>(std::clamp(slice, 0L, static_cast<long>(kSliceCount - 1)));
}

TGLParticleFXRenderer::TGLParticleFXRenderer(std::string name)
    : TGLBaseSceneObject(std::move(name)) {
  // Particles move every frame and have no fixed bounds.
  ObjectStyle |= platform::osDirectDraw | platform::osNoVisibilityCulling;
}

// SetRenderer calls back into DetachManager, which shortens the list, so the loop ends.
TGLParticleFXRenderer::~TGLParticleFXRenderer() {
  while (!managers_.empty()) managers_.back()->SetRenderer(nullptr);
}

void TGLParticleFXRenderer::AttachManager(TGLParticleFXManager* manager) {
  managers_.push_back(manager);
}

void TGLParticleFXRenderer::DetachManager(TGLParticleFXManager* manager) {
  managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
}

void TGLParticleFXRenderer::BuildList(platform::TRenderContextInfo& rci) {
  if (rci.designMode) return;
  INTRO_ASSERT(rci.buffer && rci.camera && rci.GLStates,
               "TGLParticleFXRenderer: drawn outside a scene buffer's render");
  struct TEmptySlices {
    std::array<TDepthSlice, TDepthSlicing::kSliceCount>& slices;
    ~TEmptySlices() {
      // Runs on every way out, exceptions included. Only the counts are reset; the entries keep
      // their storage for the next pass.
      for (TDepthSlice& slice : slices) slice.count = 0;
    }
  } emptySlices{slices_};

  const auto gatherStart = std::chrono::steady_clock::now();
  Gather(rci);
  Sort();
  gatherTime_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart)
          .count();

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // Particle positions are in world space, so the view matrix alone replaces whatever transform
  // was loaded for this object.
  glLoadMatrixf(glm::value_ptr(rci.buffer->ViewMatrix()));
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  const bool depthWrite = rci.GLStates->DepthWriteMask();
  const auto restore = [&rci, depthWrite] {
    rci.GLStates->SetDepthWriteMask(depthWrite);
    glPopAttrib();
    glPopMatrix();
    // The attribute stack also brought back the texture binding, behind the cache's back.
    rci.GLStates->ResetTextureBindings();
  };
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  rci.GLStates->SetPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Sets the blending that the managers' ApplyBlending takes as its starting point.
  SwitchBlending(platform::bmOpaque, blendingMode_);
  glDepthFunc(GL_LEQUAL);
  if (!zWrite_) rci.GLStates->SetDepthWriteMask(false);
  if (!zTest_) glDisable(GL_DEPTH_TEST);

  try {
    for (TGLParticleFXManager* manager : managers_) manager->PrepareRendering(rci);
    Draw(rci);
  } catch (...) {
    // Managers whose PrepareRendering was never reached are finished too, so FinishRendering must
    // cope with that.
    FinishManagers(rci);
    restore();
    throw;
  }
  FinishManagers(rci);
  restore();
}

void TGLParticleFXRenderer::Gather(const platform::TRenderContextInfo& rci) {
  const float range = zMaxDistance_ > 0.0f ? zMaxDistance_ : rci.camera->DepthOfView();
  const TDepthSlicing slicing(rci.camera->NearPlane(), range);
  const platform::TAffineVector eye(rci.cameraPosition);
  const platform::TAffineVector view(rci.cameraDirection);
  particleTotal_ = 0;
  for (const TGLParticleFXManager* manager : managers_) {
    particleTotal_ += manager->ParticleCount();
    for (const std::unique_ptr<TGLParticle>& particle : manager->Particles().List()) {
      float key = glm::dot(particle->Position - eye, view) + 1.0f;
      // With culling off, particles nearer than the near plane or behind the eye join the nearest
      // slice. The far limit still applies.
      if (!zCull_ && key < slicing.minKey) key = slicing.minKey;
      if (!slicing.Keeps(key)) continue;
      TDepthSlice& slice = slices_[static_cast<std::size_t>(slicing.SliceOf(key))];
      // Growing may move the entries, which is why pointers to them are taken only in Sort, once
      // gathering is over.
      if (static_cast<std::size_t>(slice.count) == slice.entries.size()) {
        slice.entries.resize(slice.entries.size() + kSliceGrowth);
        slice.order.resize(slice.entries.size());
      }
      slice.entries[static_cast<std::size_t>(slice.count++)] = {particle.get(), key};
    }
  }
}

void TGLParticleFXRenderer::Sort() {
  // Additive blending adds up the same whatever the order.
  const int sortedSlices =
      blendingMode_ == platform::bmAdditive ? 0 : kSortedSlices[zSortAccuracy_];
  for (int s = 0; s < TDepthSlicing::kSliceCount; ++s) {
    TDepthSlice& slice = slices_[static_cast<std::size_t>(s)];
    for (int i = 0; i < slice.count; ++i) {
      slice.order[static_cast<std::size_t>(i)] = &slice.entries[static_cast<std::size_t>(i)];
    }
    if (s < sortedSlices && slice.count >= 2) {
      // Nearest first; Draw reads the order from its end.
      std::sort(slice.order.begin(), slice.order.begin() + slice.count,
                [](const TSliceEntry* a, const TSliceEntry* b) { return a->key < b->key; });
    }
  }
}

// A batch lasts as long as neighbouring particles share a manager: the sequence A, A, B, A makes
// three batches. Batches don't nest, so the old one ends before the texture target changes and the
// next begins.
void TGLParticleFXRenderer::Draw(platform::TRenderContextInfo& rci) {
  TGLParticleFXManager* current = nullptr;
  GLenum enabledTarget = 0;
  for (int s = TDepthSlicing::kSliceCount - 1; s >= 0; --s) {
    const TDepthSlice& slice = slices_[static_cast<std::size_t>(s)];
    for (int i = slice.count - 1; i >= 0; --i) {
      const TGLParticle& particle = *slice.order[static_cast<std::size_t>(i)]->particle;
      if (particle.Manager != current) {
        if (current) current->EndBatch(rci);
        current = particle.Manager;
        const GLenum target = current->TextureTarget();
        // The target stays enabled between batches that share it, and after the last one;
        // BuildList's glPopAttrib undoes it.
        if (target != enabledTarget) {
          if (enabledTarget != 0) glDisable(enabledTarget);
          if (target != 0) glEnable(target);
          enabledTarget = target;
        }
        current->BeginBatch(rci);
      }
      current->DrawParticle(rci, particle);
    }
  }
  // The loop closes a batch only when the manager changes, so the last one is still open here.
  if (current) current->EndBatch(rci);
}

void TGLParticleFXRenderer::FinishManagers(platform::TRenderContextInfo& rci) {
  for (TGLParticleFXManager* manager : managers_) manager->FinishRendering(rci);
}

}  // namespace effects
