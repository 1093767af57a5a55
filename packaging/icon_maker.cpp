// Makes the program's icons from the closing logo picture: the first chrome letter of the
// group's name with its glow, on a black tile with rounded corners.
//
//   pelmit_icon_maker <logo.bmp> <size> <out.png>
//
// The whole name would be a few pixels tall at 48 x 48, so the icon keeps only the letter
// that starts it; the letter is found in the picture rather than placed by hand, so a new
// logo makes new icons without touching this file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct TImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;

  const unsigned char* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) * 4];
  }
};

struct TBox {
  int left, top, right, bottom;  // right and bottom exclusive
};

// A letter of the lettering: its box, and its run of columns once straightened.
struct TLetter {
  TBox box;
  float slant;
  int runStart, runEnd;  // runEnd exclusive
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "pelmit_icon_maker: %s\n", message.c_str());
  std::exit(1);
}

// The lettering itself, not its glow: the glow stays well below this in every channel.
bool IsInk(const unsigned char* pixel) {
  constexpr int kInk = 128;
  return pixel[0] > kInk || pixel[1] > kInk || pixel[2] > kInk;
}

// Where a pixel's column lands once the lettering is straightened by `slant`.
int SlantedColumn(int x, int y, int height, float slant) {
  return x + static_cast<int>(std::lround(slant * static_cast<float>(y - height / 2)));
}

// The first letter. The lettering leans, so letters share columns of the picture; the
// letters separate in the columns of the slant that leaves the most empty columns between
// them, and the first run of ink there is the first letter.
TLetter FirstLetter(const TImage& logo) {
  const int margin = logo.height;  // room for columns pushed left or right by the slant
  auto projection = [&](float slant) {
    std::vector<bool> ink(static_cast<std::size_t>(logo.width + 2 * margin), false);
    for (int y = 0; y < logo.height; ++y) {
      for (int x = 0; x < logo.width; ++x) {
        if (IsInk(logo.At(x, y))) ink[SlantedColumn(x, y, logo.height, slant) + margin] = true;
      }
    }
    return ink;
  };
  auto gaps = [](const std::vector<bool>& ink) {
    const auto first = std::find(ink.begin(), ink.end(), true);
    const auto last = std::find(ink.rbegin(), ink.rend(), true).base();
    return first < last ? std::count(first, last, false) : 0;
  };
  float bestSlant = 0.0f;
  std::vector<bool> best = projection(0.0f);
  for (int step = 1; step <= 40; ++step) {
    const float slant = static_cast<float>(step) * 0.01f;
    std::vector<bool> ink = projection(slant);
    if (gaps(ink) > gaps(best)) {
      best = std::move(ink);
      bestSlant = slant;
    }
  }
  const auto first = std::find(best.begin(), best.end(), true);
  if (first == best.end()) Fail("the logo has no lettering bright enough to find");
  const int runStart = static_cast<int>(first - best.begin()) - margin;
  const int runEnd = static_cast<int>(std::find(first, best.end(), false) - best.begin()) - margin;
  TBox box{logo.width, logo.height, 0, 0};
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      const int column = SlantedColumn(x, y, logo.height, bestSlant);
      if (column < runStart || column >= runEnd || !IsInk(logo.At(x, y))) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return {box, bestSlant, runStart, runEnd};
}

// A square of the logo around the letter, with room for its glow; the neighbouring letters
// and whatever lies beyond the picture are black, as the picture's own background is.
TImage SquareAround(const TImage& logo, const TLetter& letter) {
  const TBox& box = letter.box;
  const int extent = std::max(box.right - box.left, box.bottom - box.top);
  const int glow = extent / 12;
  const int side = extent + 2 * glow;
  const int left = (box.left + box.right - side) / 2;
  const int top = (box.top + box.bottom - side) / 2;
  TImage square{side, side, std::vector<unsigned char>(static_cast<std::size_t>(side) * side * 4)};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      unsigned char* out = &square.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      const int sx = left + x;
      const int sy = top + y;
      const int column = SlantedColumn(sx, sy, logo.height, letter.slant);
      const bool inside = sx >= 0 && sy >= 0 && sx < logo.width && sy < logo.height &&
                          column >= letter.runStart - glow && column < letter.runEnd + glow;
      const unsigned char* in = inside ? logo.At(sx, sy) : nullptr;
      for (int c = 0; c < 3; ++c) out[c] = in ? in[c] : 0;
      out[3] = 255;
    }
  }
  return square;
}

// Rounded corners: alpha falls to 0 outside a rounded square, with a one-pixel soft edge.
void RoundCorners(TImage& icon) {
  const float size = static_cast<float>(icon.width);
  const float radius = size * 0.18f;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float dx = std::max({radius - px, px - (size - radius), 0.0f});
      const float dy = std::max({radius - py, py - (size - radius), 0.0f});
      const float outside = std::sqrt(dx * dx + dy * dy) - radius;
      const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
      unsigned char* pixel = &icon.rgba[(static_cast<std::size_t>(y) * icon.width + x) * 4];
      pixel[3] = static_cast<unsigned char>(std::lround(coverage * 255.0f));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: pelmit_icon_maker <logo.bmp> <size> <out.png>");
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) Fail(std::string("size '") + argv[2] + "' is not 16 to 1024");

  TImage logo;
  int channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &logo.width, &logo.height, &channels, 4);
  if (!pixels) Fail(std::string(argv[1]) + ": " + stbi_failure_reason());
  logo.rgba.assign(pixels, pixels + static_cast<std::size_t>(logo.width) * logo.height * 4);
  stbi_image_free(pixels);

  const TImage square = SquareAround(logo, FirstLetter(logo));
  TImage icon{size, size, std::vector<unsigned char>(static_cast<std::size_t>(size) * size * 4)};
  if (!stbir_resize_uint8_srgb(square.rgba.data(), square.width, square.height, 0,
                               icon.rgba.data(), size, size, 0, 4, 3, 0)) {
    Fail("cannot scale the letter to " + std::to_string(size) + " pixels");
  }
  RoundCorners(icon);
  if (!stbi_write_png(argv[3], size, size, 4, icon.rgba.data(), size * 4)) {
    Fail(std::string("cannot write ") + argv[3]);
  }
  return 0;
}
