#pragma once
// The intro's pictures and model, each made from nothing but code and the free fonts, encoded as
// the file the intro embeds.

#include <cstdint>
#include <vector>

namespace assetgen {

using TFileBytes = std::vector<std::uint8_t>;

TFileBytes MakeOpeningPicture();  // 651 x 512, 8 bit, 30 colours
TFileBytes MakeFishSkinAtlas();   // 256 x 512, 24 bit
TFileBytes MakeGlowPicture();     // 128 x 128, 8 bit, 256 greys
TFileBytes MakeFigurePicture();   // 128 x 128, 16 bit 5-5-5
TFileBytes MakeLogoPicture();     // 1024 x 768, 8 bit, 225 colours
TFileBytes MakeStripPicture();    // 574 x 86, 8 bit, 5 greys
TFileBytes MakeGlyphSheet();      // 320 x 176, 8 bit, 16 colours

// The red snapper model, a 3DS file of 166,473 bytes textured by the fish-skin atlas.
TFileBytes MakeSnapModel();

}  // namespace assetgen
