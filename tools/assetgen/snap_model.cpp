// The model "snap": the red snapper in a 3DS file of the size the intro's resource table has.

#include "fish_model.h"
#include "pictures.h"
#include "three_ds_writer.h"

namespace assetgen {
namespace {

constexpr std::size_t kFileSize = 166473;

}  // namespace

TFileBytes MakeSnapModel() {
  // The texture is named for completeness only: the intro draws the model with the fish-skin
  // atlas it embeds, never with the file's material.
  return EncodeThreeDs({BuildFishModel(), "Material", "snapper.jpg"}, kFileSize);
}

}  // namespace assetgen
