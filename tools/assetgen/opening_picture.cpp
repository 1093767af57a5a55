// The opening picture: the group's name in heavy chrome lettering above a skull with glowing
// eye sockets, on black.

#include <cmath>

#include "chrome_lettering.h"
#include "fonts.h"
#include "palette_quantiser.h"
#include "pictures.h"
#include "shapes.h"

namespace assetgen {
namespace {

constexpr int kWidth = 651;
constexpr int kHeight = 512;
constexpr int kColours = 30;
constexpr int kSupersample = 3;
constexpr int kLetterSize = 128;
constexpr int kLetterTop = 14;
constexpr float kOutline = 2.5f;
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.5f, -1.0f, 1.2f));
const glm::vec3 kBone(0.94f, 0.88f, 0.72f);
const glm::vec3 kShadow(0.10f, 0.06f, 0.03f);
const glm::vec3 kInk(0.05f, 0.03f, 0.02f);
const glm::vec3 kEmber(1.0f, 0.22f, 0.05f);
// The skull is built in picture pixels around column 325, the middle of 651: the eyes lie 48
// pixels to either side of it.
const glm::vec2 kLeftEye(277, 328);
const glm::vec2 kRightEye(373, 328);

float Cranium(glm::vec2 p) {
  float d = Ellipse(p, {325, 282}, {124, 118});
  d = SmoothUnion(d, RoundBox(p, {325, 360}, {96, 52}, 40), 30);
  return SmoothUnion(d, RoundBox(p, {325, 408}, {62, 34}, 18), 22);
}

float Jaw(glm::vec2 p) {
  return SmoothUnion(RoundBox(p, {325, 466}, {66, 22}, 20), RoundBox(p, {325, 452}, {54, 14}, 6),
                     8);
}

float Sockets(glm::vec2 p) {
  return Union(Ellipse(p, kLeftEye, {40, 33}), Ellipse(p, kRightEye, {40, 33}));
}

// Two strokes mirrored about x = 325, 14 pixels apart at the top and 28 at the bottom.
float Nose(glm::vec2 p) {
  const float wedge =
      Union(Capsule(p, {318, 360}, {311, 394}, 4, 10), Capsule(p, {332, 360}, {339, 394}, 4, 10));
  return wedge;
}

float Teeth(glm::vec2 p, float top, float bottom) {
  // Shape values are positive inside and negative outside, so a hugely negative start lets the
  // first Union take the first tooth unchanged.
  float d = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // Teeth are 9.2 pixels wide at a spacing of 11.2, which leaves gaps of 2 pixels.
    const float x = 286.0f + i * 11.2f;
    d = Union(d, RoundBox(p, {x, (top + bottom) / 2}, {4.6f, (bottom - top) / 2}, 3));
  }
  return d;
}

float Crack(glm::vec2 p) {
  const glm::vec2 path[] = {{382, 176}, {368, 204}, {380, 228}, {362, 252}, {370, 270}};
  float d = -1e9f;
  // Five points make four segments; the line below adds a side branch from the second point.
  for (int i = 0; i + 1 < 5; ++i) d = Union(d, Capsule(p, path[i], path[i + 1], 1.6f, 1.0f));
  return Union(d, Capsule(p, {368, 204}, {350, 214}, 1.2f, 0.5f));
}

float SkullShape(glm::vec2 p) {
  return Union(Cranium(p), Jaw(p));
}

// Colours one sample by painting in layers: bone, mouth, sockets, nose, crack. A later layer
// covers the earlier ones, so the order matters. Alpha is either 0 or 1 here; soft edges come from
// averaging the samples.
glm::vec4 ShadeSkull(glm::vec2 p) {
  const float skull = SkullShape(p);
  if (skull <= -kOutline) return glm::vec4(0);
  // The ink outline lies outside the shape, in a band 2.5 pixels wide.
  if (skull <= 0) return glm::vec4(kInk, 1);
  // Bone darkens towards the hollows, as if they kept the light out.
  const float hollow = std::max({Sockets(p), Nose(p), -std::abs(p.y - 440) + 6}) + 14;
  glm::vec3 bone = kBone * CushionLight(SkullShape, p, 46, kLight);
  // The two 14s cancel out, so this depends on the distance to the nearest hollow alone: the
  // factor is 0.55 at its edge, 0.775 at 8 pixels and 1 from 16 pixels on.
  bone *= 0.55f + 0.45f * SmoothStep(0, 16, -hollow + 14);
  const float teeth = Union(Teeth(p, 420, 446), Teeth(p, 447, 462));
  const float mouthGap = 3.0f - std::abs(p.y - 446.5f);
  const float mouth = Ellipse(p, {325, 441}, {52, 25});
  glm::vec3 colour = bone;
  if (mouth > 0) {
    glm::vec3 teethColour = teeth > 0 ? kBone * (0.75f + 0.25f * SmoothStep(0, 4, teeth)) : kShadow;
    // Shadow from row 443.5 to 449.5 covers the ends where the two rows of teeth meet.
    if (mouthGap > 0) teethColour = kShadow;
    colour = glm::mix(bone, teethColour, SmoothStep(0, 4, mouth));
  }
  const float socket = Sockets(p);
  if (socket > 0) {
    // Deep sockets with a coal glowing at the back of each.
    const float ember = std::max(Circle(p, kLeftEye + glm::vec2(4, 4), 13),
                                 Circle(p, kRightEye + glm::vec2(-4, 4), 13));
    // The red starts 12 pixels outside the coal's circle and is full 10 pixels inside it; the
    // yellow core begins 6 pixels inside.
    colour = glm::mix(kShadow, kEmber, SmoothStep(-12, 10, ember));
    colour = glm::mix(colour, glm::vec3(1.0f, 0.85f, 0.4f), SmoothStep(6, 12, ember));
    // This comes last so that the socket's rim fades to ink even where the ember's glow reaches
    // it.
    colour = glm::mix(kInk, colour, SmoothStep(0, 5, socket));
  }
  if (Nose(p) > 0) colour = glm::mix(kInk, kShadow, SmoothStep(0, 3, Nose(p)));
  if (Crack(p) > 0) colour = kInk;
  return glm::vec4(colour, 1);
}

}  // namespace

TFileBytes MakeOpeningPicture() {
  TImage picture(kWidth, kHeight);
  Composite(picture, RenderSupersampled(kWidth, kHeight, kSupersample, ShadeSkull), 0, 0);
  const TFontRasteriser font(kLogoFont);
  const TTextBox text = font.RenderLine(kGroupName, kLetterSize * kSupersample, 4.0f * kSupersample,
                                        0.12f, 12 * kSupersample);
  const TLayer lettering = ShadeChrome(text, kSupersample, {3.0f, 6.0f, 0.55f, 6.0f});
  // Subtracting the scaled CapTop cancels the mask's margin, so the capitals begin at row 22 (14 +
  // 8) whatever the margin is.
  Composite(picture, lettering, (kWidth - lettering.Colour.Width) / 2,
            kLetterTop - text.CapTop / kSupersample + 8);
  return EncodeIndexedBmp(QuantiseAdaptive(picture, kColours, {{0, 0, 0}}));
}

}  // namespace assetgen
