#pragma once
// A textured rectangle that always faces the camera, centred on the object's origin.

#include "platform/scene_object.h"

namespace platform {

class TGLSprite : public TGLCustomSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLSprite)
  explicit TGLSprite(std::string name = {});
  void Assign(const TGLBaseSceneObject& source) override;

  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetWidth(float v) { SetSize(v, height_); }
  void SetHeight(float v) { SetSize(width_, v); }
  // Both at once, with one structure change.
  void SetSize(float width, float height);
  float Rotation() const { return rotation_; }  // degrees, about the viewing axis
  void SetRotation(float degrees);
  float AlphaChannel() const { return alphaChannel_; }
  void SetAlphaChannel(float alpha);
  bool NoZWrite() const { return noZWrite_; }
  void SetNoZWrite(bool v);
  bool MirrorU() const { return mirrorU_; }
  void SetMirrorU(bool v);
  bool MirrorV() const { return mirrorV_; }
  void SetMirrorV(bool v);

  void BuildList(TRenderContextInfo& rci) override;

 protected:
  float DrawnAlpha() const override;

 private:
  float width_ = 1.0f;
  float height_ = 1.0f;
  float rotation_ = 0.0f;
  float alphaChannel_ = 1.0f;
  bool noZWrite_ = true;
  bool mirrorU_ = false;
  bool mirrorV_ = false;
};

}  // namespace platform
