#pragma once
// What the sprite tests share: pictures made texel by texel, and the plain quad a sprite
// stands for, the reference its own drawing (cut corners, bands, level-0 sampling) must
// match to the byte.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl.h"
#include "platform/picture.h"
#include "platform/sprite.h"
#include "platform/types.h"

namespace platformtest {

// A size x size RGBA picture, black and clear, whose texels texel(x, y, bytes) then sets;
// rows run top first, as a TPicture holds them.
template <class SetTexel>
std::shared_ptr<platform::TPicture> SquarePicture(int size, SetTexel texel) {
  auto picture = std::make_shared<platform::TPicture>();
  picture->Width = picture->Height = size;
  picture->BitsPerPixel = 32;
  picture->Pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      texel(x, y, &picture->Pixels[(static_cast<std::size_t>(y) * size + x) * 4]);
    }
  }
  return picture;
}

// Pushes a model-view that keeps the current one's place and scale but faces the viewer,
// turned by the sprite's rotation; the caller pops it.
inline void FaceTheViewer(const platform::TGLSprite& sprite) {
  platform::TMatrix m;
  glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(m));
  m[0] = platform::TVector(glm::length(platform::TAffineVector(m[0])), 0, 0, 0);
  m[1] = platform::TVector(0, glm::length(platform::TAffineVector(m[1])), 0, 0);
  m[2] = platform::TVector(0, 0, glm::length(platform::TAffineVector(m[2])), 0);
  glPushMatrix();
  glLoadMatrixf(glm::value_ptr(m));
  glRotatef(sprite.Rotation(), 0, 0, 1);
}

// The sprite's whole quad, its corners one by one from the upper right, each with the
// texture's corner it shows (the other way round along a mirrored axis).
inline void PlainQuad(const platform::TGLSprite& sprite) {
  const float w = sprite.Width() * 0.5f, h = sprite.Height() * 0.5f;
  const float left = sprite.MirrorU() ? 1.0f : 0.0f, right = 1.0f - left;
  const float bottom = sprite.MirrorV() ? 1.0f : 0.0f, top = 1.0f - bottom;
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glTexCoord2f(right, top);
  glVertex2f(w, h);
  glTexCoord2f(left, top);
  glVertex2f(-w, h);
  glTexCoord2f(left, bottom);
  glVertex2f(-w, -h);
  glTexCoord2f(right, bottom);
  glVertex2f(w, -h);
  glEnd();
}

}  // namespace platformtest
