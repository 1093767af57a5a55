// Writes the intro's two tunes. Usage: modgen [FOLDER], by default the source tree's
// assets/music, where the committed copies live.

#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/modgen/songs.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: modgen [FOLDER]\n";
    return 2;
  }
  const std::filesystem::path folder = argc == 2 ? argv[1] : MODGEN_DEFAULT_FOLDER;
  try {
    std::filesystem::create_directories(folder);
    modgen::WriteSongs(folder);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  std::cout << "modgen: wrote song1.mod and song2.mod to " << folder.string() << '\n';
  return 0;
}
