#pragma once
// A ring around the object's z axis, with normals and texture coordinates.

#include "platform/scene_object.h"

namespace platform {

class TGLTorus : public TGLCustomSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLTorus)
  explicit TGLTorus(std::string name = {});
  void Assign(const TGLBaseSceneObject& source) override;

  float MajorRadius() const { return majorRadius_; }
  void SetMajorRadius(float v);
  float MinorRadius() const { return minorRadius_; }
  void SetMinorRadius(float v);
  // Rings and sides: at least 2 and 3, at most kMostSegments each (a million quads a draw).
  static constexpr int kMostSegments = 1024;
  int Rings() const { return rings_; }
  void SetRings(int v);
  int Sides() const { return sides_; }
  void SetSides(int v);

  void BuildList(TRenderContextInfo& rci) override;

 private:
  float majorRadius_ = 0.4f;
  float minorRadius_ = 0.1f;
  int rings_ = 25;
  int sides_ = 15;
};

}  // namespace platform
