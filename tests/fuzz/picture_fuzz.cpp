// Bitmap pictures from outside bytes: decoded, or refused with a ResourceError naming the
// picture; a decoded picture has exactly its width times height pixels.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "platform/picture.h"
#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const platform::TPicture picture = platform::DecodePicture("fuzz", std::span(data, size));
    fuzz::Check(picture.Width > 0 && picture.Height > 0, "a decoded picture without pixels");
    fuzz::Check(picture.Pixels.size() == static_cast<std::size_t>(picture.Width) * picture.Height * 4,
                "a decoded picture whose pixels do not fill it");
  } catch (const platform::ResourceError& e) {
    fuzz::Check(std::string(e.what()).find("picture \"fuzz\"") != std::string::npos,
                "an error that does not name the picture: " + std::string(e.what()));
  }
  return 0;
}
