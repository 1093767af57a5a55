// The second fountain's sprite: a green cartoon monster, arms up, horns and a toothy grin, on
// black (which the additive blending makes vanish).

#include <cmath>

#include "bmp_writer.h"
#include "pictures.h"
#include "shapes.h"

namespace assetgen {
namespace {

constexpr int kSize = 128;
constexpr int kSupersample = 4;
constexpr float kOutline = 1.6f;
// y grows downwards in the picture, so this direction leans to the upper left.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.6f, -1.0f, 1.1f));
const glm::vec3 kInk(0.02f, 0.09f, 0.02f);
const glm::vec3 kSkin(0.22f, 0.66f, 0.14f);
const glm::vec3 kBelly(0.66f, 0.86f, 0.32f);
const glm::vec3 kSpots(0.10f, 0.40f, 0.08f);
const glm::vec3 kHorn(0.93f, 0.86f, 0.60f);
const glm::vec3 kMouth(0.32f, 0.02f, 0.05f);
const glm::vec3 kTongue(0.90f, 0.32f, 0.38f);
const glm::vec3 kWhite(0.97f, 0.97f, 0.94f);
const glm::vec3 kPupil(0.03f, 0.03f, 0.05f);

// Distances are positive inside a shape. The limbs are blended so that they flow out of the trunk;
// the claws join last with a plain union, which keeps their bases crisp.
float Body(glm::vec2 p) {
  float d = Ellipse(p, {64, 74}, {32, 35});
  d = SmoothUnion(d, Capsule(p, {40, 78}, {17, 56}, 7.5f, 5.0f), 5);
  d = SmoothUnion(d, Capsule(p, {88, 78}, {111, 56}, 7.5f, 5.0f), 5);
  d = SmoothUnion(d, Ellipse(p, {48, 107}, {13, 8}), 4);
  d = SmoothUnion(d, Ellipse(p, {80, 107}, {13, 8}), 4);
  // Three claws on each raised hand.
  for (int i = -1; i <= 1; ++i) {
    // The outer claws reach 1.5 higher than the middle one: for i = -1, 0, 1 the left tips are (8,
    // 43.5), (13, 45) and (18, 43.5).
    d = Union(d, Capsule(p, {17, 56}, {13.0f + 5.0f * i, 45.0f - 1.5f * std::abs(i)}, 2.6f, 1.0f));
    d = Union(d,
              Capsule(p, {111, 56}, {115.0f + 5.0f * i, 45.0f - 1.5f * std::abs(i)}, 2.6f, 1.0f));
  }
  return d;
}

float Horns(glm::vec2 p) {
  return Union(Capsule(p, {48, 46}, {37, 17}, 6.5f, 1.5f),
               Capsule(p, {80, 46}, {91, 17}, 6.5f, 1.5f));
}

float Eyes(glm::vec2 p) {
  return Union(Circle(p, {52, 61}, 11), Circle(p, {78, 59}, 12));
}

// Cutting the box off the top of the ellipse leaves a flat upper lip for the fangs to hang from.
float Mouth(glm::vec2 p) {
  return Subtract(Ellipse(p, {65, 82}, {18, 11}), RoundBox(p, {65, 74}, {30, 6}, 0));
}

// Painter's order: each element covers what came before, and its outline too.
glm::vec4 Shade(glm::vec2 p) {
  // Alpha stays 0 wherever neither a shape nor its outline reaches.
  glm::vec4 out(0);
  auto paint = [&](float d, glm::vec3 colour) {
    if (d > 0) {
      out = glm::vec4(colour, 1);
    } else if (d > -kOutline) {
      // Ink fills only the band from 0 to 1.6 outside the shape; farther out, the earlier layers
      // are left as they were.
      out = glm::vec4(kInk, 1);
    }
  };
  // The horns go first so that the body hides their bases.
  paint(Horns(p), kHorn * CushionLight(Horns, p, 5, kLight));
  const float body = Body(p);
  glm::vec3 skin = kSkin;
  const float belly = Ellipse(p, {64, 90}, {20, 16});
  skin = glm::mix(skin, kBelly, SmoothStep(-1, 1, belly));
  const float spots = Union(Union(Circle(p, {42, 74}, 4), Circle(p, {88, 70}, 3.5f)),
                            Union(Circle(p, {84, 88}, 2.5f), Circle(p, {40, 90}, 3)));
  skin = glm::mix(skin, kSpots, SmoothStep(-0.7f, 0.7f, spots));
  // Belly and spots are already mixed into the skin, so they share the body's shading and get no
  // outline of their own.
  paint(body, skin * CushionLight(Body, p, 14, kLight));
  paint(Eyes(p), kWhite * CushionLight(Eyes, p, 6, kLight));
  // Pupils need no clipping: the left one reaches about 3.6 + 5 = 8.6 from its eye's centre,
  // within the radius of 11.
  if (Circle(p, {55, 63}, 5) > 0 || Circle(p, {80, 62}, 5.5f) > 0) out = glm::vec4(kPupil, 1);
  if (Circle(p, {53, 60}, 1.8f) > 0 || Circle(p, {78, 59}, 2) > 0) out = glm::vec4(kWhite, 1);
  const float mouth = Mouth(p);
  glm::vec3 inside = glm::mix(kMouth, kTongue, SmoothStep(-1, 1, Ellipse(p, {68, 92}, {10, 5})));
  paint(mouth, inside);
  const float fangs =
      Union(Capsule(p, {56, 80}, {57, 87}, 2.6f, 0.4f), Capsule(p, {74, 80}, {73, 87}, 2.6f, 0.4f));
  // The mouth test clips the fangs to the mouth and its ink, which they may cover at the lip.
  if (mouth > -kOutline && fangs > 0) out = glm::vec4(kWhite, 1);
  return out;
}

}  // namespace

TFileBytes MakeFigurePicture() {
  TImage picture(kSize, kSize);
  Composite(picture, RenderSupersampled(kSize, kSize, kSupersample, Shade), 0, 0);
  return EncodeRgb555Bmp(picture);
}

}  // namespace assetgen
