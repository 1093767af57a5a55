#pragma once
// The scene object that draws the particles of every particle FX manager attached to it,
// in one depth-sliced pass, at its place in the scene's drawing order.

#include <vector>

#include "platform/material.h"
#include "platform/scene_object.h"

namespace effects {

class TGLParticleFXManager;

enum TPFXSortAccuracy { saLow, saOneTenth, saOneThird, saOneHalf, saHigh };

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

 private:
  // Only a manager's Renderer setter changes the list.
  friend class TGLParticleFXManager;
  void AttachManager(TGLParticleFXManager* manager);
  void DetachManager(TGLParticleFXManager* manager);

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
};

}  // namespace effects
