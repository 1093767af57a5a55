#pragma once
// Colours, blending and texture of a material object, applied around its drawing.

#include <functional>

#include "platform/color.h"
#include "platform/texture.h"

namespace platform {

enum TBlendingMode {
  bmOpaque,
  bmTransparency,
  bmAdditive,
  bmAlphaTest50,
  bmAlphaTest100,
  bmModulate
};
// Whether the mode mixes with what is already on screen (and so is drawn after opaque work).
bool IsBlendingMode(TBlendingMode mode);

enum TMaterialOption { moIgnoreFog = 1, moNoLighting = 2 };

class TGLFaceProperties {
 public:
  TGLFaceProperties();
  void Assign(const TGLFaceProperties& source);

  TGLColor& Ambient() { return ambient_; }
  TGLColor& Diffuse() { return diffuse_; }
  TGLColor& Emission() { return emission_; }
  TGLColor& Specular() { return specular_; }
  const TGLColor& Ambient() const { return ambient_; }
  const TGLColor& Diffuse() const { return diffuse_; }
  const TGLColor& Emission() const { return emission_; }
  const TGLColor& Specular() const { return specular_; }
  int Shininess = 0;

  void SetOnChange(const std::function<void()>& onChange);
  void Apply(GLenum face) const;

 private:
  TGLColor ambient_{0.2f, 0.2f, 0.2f, 1.0f};
  TGLColor diffuse_{0.8f, 0.8f, 0.8f, 1.0f};
  TGLColor emission_{0.0f, 0.0f, 0.0f, 1.0f};
  TGLColor specular_{0.0f, 0.0f, 0.0f, 1.0f};
};

class TGLMaterial {
 public:
  TGLMaterial();
  TGLMaterial(const TGLMaterial&) = delete;
  TGLMaterial& operator=(const TGLMaterial&) = delete;
  void Assign(const TGLMaterial& source);

  TGLFaceProperties& FrontProperties() { return front_; }
  const TGLFaceProperties& FrontProperties() const { return front_; }
  TGLTexture& Texture() { return texture_; }
  const TGLTexture& Texture() const { return texture_; }

  TBlendingMode BlendingMode() const { return blending_; }
  void SetBlendingMode(TBlendingMode mode);
  unsigned MaterialOptions() const { return options_; }
  void SetMaterialOptions(unsigned options);
  bool Blended() const { return IsBlendingMode(blending_); }
  // Whether a colour of the given alpha lets no fragment through: blending that tests for
  // an alpha above 0, and a texture (if any) that keeps the colour's alpha. Fixed-function
  // colours clamp, so any alpha of 0 or less counts.
  bool PassesNothingAt(float alpha) const;

  void Apply(TRenderContextInfo& rci);
  // Undoes Apply; answers whether the object should be drawn once more (multipass).
  bool UnApply(TRenderContextInfo& rci);

  void SetOnChange(std::function<void()> onChange);

 private:
  void Changed() {
    if (onChange_) onChange_();
  }

  TGLFaceProperties front_;
  TGLTexture texture_;
  TBlendingMode blending_ = bmOpaque;
  unsigned options_ = 0;
  std::function<void()> onChange_;
};

}  // namespace platform
