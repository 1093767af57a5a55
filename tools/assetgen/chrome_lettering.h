#pragma once
// The chrome look of the group's lettering: a sky-to-ground reflection split by a bright
// horizon, bevelled edges that catch the light, and a dark outline.

#include "font_rasteriser.h"
#include "layer.h"

namespace assetgen {

struct TChromeStyle {
  float OutlineWidth = 2.0f;  // output pixels
  float BevelWidth = 3.0f;    // output pixels
  float HorizonAt = 0.55f;    // fraction of the capital height, from the top
  float GlowWidth = 0.0f;     // soft blue halo beyond the outline; 0 for none
};

// Shades lettering rendered `supersample` times larger than the wanted picture; the result is
// that many times smaller, each pixel the average of its samples (the antialiasing).
TLayer ShadeChrome(const TTextBox& text, int supersample, const TChromeStyle& style);

}  // namespace assetgen
