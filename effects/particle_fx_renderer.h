#pragma once
// The scene object that draws the particles of every particle FX manager attached to it,
// in one depth-sliced pass, at its place in the scene's drawing order.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/material.h"
#include "platform/scene_object.h"

namespace effects {

class TGLParticle;
class TGLParticleFXManager;

enum TPFXSortAccuracy { saLow, saOneTenth, saOneThird, saOneHalf, saHigh };

// How a particle's depth key (its distance along the view, plus 1) maps to one of the
// pass's slices: keys from near + 1 to near + range + 1 spread over slices 0 to 126.
struct TDepthSlicing {
  static constexpr int kSliceCount = 128;

  TDepthSlicing(float nearPlane, float range);
  bool Keeps(float key) const { return key >= minKey && key <= maxKey; }
  // For a kept key.
  int SliceOf(float key) const;

  float minKey;
  float maxKey;
  float scale;
  float offset;
};

class TGLParticleFXRenderer : public platform::TGLBaseSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLParticleFXRenderer)
  explicit TGLParticleFXRenderer(std::string name = {});
  // Every attached manager is left without a renderer, the last attached first.
  ~TGLParticleFXRenderer() override;

  bool ZWrite() const { return zWrite_; }
  void SetZWrite(bool v) { Set(zWrite_, v); }
  bool ZTest() const { return zTest_; }
  void SetZTest(bool v) { Set(zTest_, v); }
  bool ZCull() const { return zCull_; }
  void SetZCull(bool v) { Set(zCull_, v); }
  TPFXSortAccuracy ZSortAccuracy() const { return zSortAccuracy_; }
  void SetZSortAccuracy(TPFXSortAccuracy v) { Set(zSortAccuracy_, v); }
  // Depth range of the slices; 0 or less means the camera's DepthOfView.
  float ZMaxDistance() const { return zMaxDistance_; }
  void SetZMaxDistance(float v) { Set(zMaxDistance_, v); }
  platform::TBlendingMode BlendingMode() const { return blendingMode_; }
  void SetBlendingMode(platform::TBlendingMode v) { Set(blendingMode_, v); }

  // In attachment order.
  const std::vector<TGLParticleFXManager*>& Managers() const { return managers_; }

  // The particles of every manager in the last pass, those outside the depth range too.
  std::int32_t ParticleTotal() const { return particleTotal_; }
  // Milliseconds the last pass spent gathering and sorting.
  double GatherTime() const { return gatherTime_; }

  // The pass: particles in world coordinates under the camera's view, far slices before
  // near ones. Whatever a manager's hook throws, every manager finishes its pass, the GL
  // state comes back and the slices are emptied before the error goes on.
  void BuildList(platform::TRenderContextInfo& rci) override;

 private:
  // Only a manager's Renderer setter changes the list.
  friend class TGLParticleFXManager;
  void AttachManager(TGLParticleFXManager* manager);
  void DetachManager(TGLParticleFXManager* manager);

  struct TSliceEntry {
    TGLParticle* particle;
    float key;
  };
  // Grown in steps and kept from pass to pass, so a steady scene allocates nothing.
  struct TDepthSlice {
    int count = 0;
    std::vector<TSliceEntry> entries;
    std::vector<const TSliceEntry*> order;
  };

  void Gather(const platform::TRenderContextInfo& rci);
  void Sort();
  void Draw(platform::TRenderContextInfo& rci);
  void FinishManagers(platform::TRenderContextInfo& rci);

  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    StructureChanged();
  }

  bool zWrite_ = false;
  bool zTest_ = true;
  bool zCull_ = true;
  TPFXSortAccuracy zSortAccuracy_ = saHigh;
  float zMaxDistance_ = 0.0f;
  platform::TBlendingMode blendingMode_ = platform::bmAdditive;
  std::vector<TGLParticleFXManager*> managers_;
  std::array<TDepthSlice, TDepthSlicing::kSliceCount> slices_;
  std::int32_t particleTotal_ = 0;
  double gatherTime_ = 0.0;
};

}  // namespace effects
