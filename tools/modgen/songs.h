#pragma once
// The intro's two tunes.

#include <filesystem>

#include "tools/modgen/mod_file.h"

namespace modgen {

// "song1": the show's main tune, about 229 s from a calm opening to a climax.
Module ComposeSong1();
// "song2": the calmer closing tune.
Module ComposeSong2();

// Writes song1.mod and song2.mod into `folder`, which must exist.
void WriteSongs(const std::filesystem::path& folder);

}  // namespace modgen
