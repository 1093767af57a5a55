#pragma once
// Reduces a picture to a palette: the 8-bit pictures of the intro have small, exact palettes.

#include <vector>

#include "bmp_writer.h"
#include "image.h"

namespace assetgen {

// Picks `colours` palette entries for the picture by median cut refined with a few rounds of
// k-means. `leading` colours come first in the palette and stay as given (the background
// black is entry 0). Every entry of the result is used by some pixel and no two are equal, so
// the palette size is also the picture's count of distinct colours.
TIndexedImage QuantiseAdaptive(const TImage& image, int colours, const std::vector<TRgb8>& leading);

// Maps the picture onto a palette chosen by the caller, optionally with Floyd-Steinberg error
// diffusion for surfaces whose gradients the palette cannot hold.
TIndexedImage QuantiseToPalette(const TImage& image, const std::vector<TRgb8>& palette,
                                bool dither);

}  // namespace assetgen
