// assetgen <folder>: writes every picture and the model of the intro under <folder>, as
// pictures/<name>.bmp and model/snap.3ds. The output is the same, byte for byte, on every run.

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "pictures.h"

namespace {

// One output file: its path below the output folder and the function that builds its bytes.
struct TAsset {
  const char* RelativePath;
  std::function<assetgen::TFileBytes()> Make;
};

void WriteFile(const std::filesystem::path& path, const assetgen::TFileBytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode stops Windows from expanding newline bytes inside the pictures and the model.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: assetgen <output folder>\n";
    // Exit code 2 means wrong usage; 1 means that an asset could not be made or written.
    return 2;
  }
  const std::vector<TAsset> assets{
      {"pictures/opening.bmp", assetgen::MakeOpeningPicture},
      {"pictures/fishskin.bmp", assetgen::MakeFishSkinAtlas},
      {"pictures/logo.bmp", assetgen::MakeLogoPicture},
      {"pictures/glyphs.bmp", assetgen::MakeGlyphSheet},
      {"pictures/glow.bmp", assetgen::MakeGlowPicture},
      {"pictures/strip.bmp", assetgen::MakeStripPicture},
      {"pictures/figure.bmp", assetgen::MakeFigurePicture},
      {"model/snap.3ds", assetgen::MakeSnapModel},
  };
  try {
    for (const TAsset& asset : assets) {
      // Make runs before WriteFile is entered, so a generator that throws leaves its own old file
      // untouched. The first failure ends the run, and files written before it stay on disk.
      WriteFile(std::filesystem::path(argv[1]) / asset.RelativePath, asset.Make());
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
