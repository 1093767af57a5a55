#pragma once
// Managers that draw each particle as a camera-facing textured square: the sprite base with
// its shape and colour settings, and the point-light manager whose sprite is a soft glow.

#include "effects/particle_fx_manager.h"

namespace effects {

enum TSpriteColorMode { scmFade, scmInner, scmOuter, scmNone };
enum TSpritesPerTexture { sptOne, sptFour };

class TGLBaseSpritePFXManager : public TGLLifeColoredPFXManager {
 public:
  TGLBaseSpritePFXManager() = default;

  // Width / height of the sprite, kept within [0.001, 1000].
  float AspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float ratio);
  // Turn of every sprite about the viewing axis, radians.
  float Rotation() const { return rotation_; }
  void SetRotation(float radians);
  // Another sprite manager whose texture this one draws with. A chain that would lead back
  // to this manager is refused; the link clears itself when the other manager goes.
  TGLBaseSpritePFXManager* ShareSprites() const { return shareSprites_; }
  void SetShareSprites(TGLBaseSpritePFXManager* other);
  TSpritesPerTexture SpritesPerTexture() const { return spritesPerTexture_; }
  void SetSpritesPerTexture(TSpritesPerTexture v);
  TSpriteColorMode ColorMode() const { return colorMode_; }
  void SetColorMode(TSpriteColorMode mode);

 protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

 private:
  float aspectRatio_ = 1.0f;
  float rotation_ = 0.0f;
  TGLBaseSpritePFXManager* shareSprites_ = nullptr;
  TSpritesPerTexture spritesPerTexture_ = sptOne;
  TSpriteColorMode colorMode_ = scmInner;
};

class TGLPointLightPFXManager : public TGLBaseSpritePFXManager {
 public:
  INTRO_COMPONENT_CLASS(TGLPointLightPFXManager)
  TGLPointLightPFXManager() = default;

  // The glow texture is 2^TexMapSize pixels square, kept within [3, 9] (8 to 512).
  int TexMapSize() const { return texMapSize_; }
  void SetTexMapSize(int size);

 private:
  int texMapSize_ = 5;
};

}  // namespace effects
