#include "effects/point_light_pfx.h"

#include <algorithm>

#include "platform/assert.h"

namespace effects {

void TGLBaseSpritePFXManager::SetAspectRatio(float ratio) {
  ratio = std::clamp(ratio, 0.001f, 1000.0f);
  if (ratio == aspectRatio_) return;
  aspectRatio_ = ratio;
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetRotation(float radians) {
  if (radians == rotation_) return;
  rotation_ = radians;
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetShareSprites(TGLBaseSpritePFXManager* other) {
  if (other == shareSprites_) return;
  for (const TGLBaseSpritePFXManager* link = other; link; link = link->shareSprites_) {
    INTRO_ASSERT(link != this, "ShareSprites: " + Name() + " would end up sharing its own sprites");
  }
  if (shareSprites_) RemoveFreeNotification(shareSprites_);
  shareSprites_ = other;
  if (shareSprites_) FreeNotification(shareSprites_);
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetSpritesPerTexture(TSpritesPerTexture v) {
  if (v == spritesPerTexture_) return;
  spritesPerTexture_ = v;
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetColorMode(TSpriteColorMode mode) {
  if (mode == colorMode_) return;
  colorMode_ = mode;
  NotifyChange();
}

void TGLBaseSpritePFXManager::Notification(platform::TComponent* component,
                                           platform::TOperation operation) {
  if (operation == platform::opRemove && component == shareSprites_) shareSprites_ = nullptr;
  TGLLifeColoredPFXManager::Notification(component, operation);
}

void TGLPointLightPFXManager::SetTexMapSize(int size) {
  size = std::clamp(size, 3, 9);
  if (size == texMapSize_) return;
  texMapSize_ = size;
  NotifyChange();
}

}  // namespace effects
