/*
 * Reduces floating-point pictures to at most 256 palette colours. QuantiseAdaptive counts the
 * picture's 8-bit colours, splits them into boxes for a first palette, refines and settles that
 * palette, and then maps the pixels through QuantiseToPalette, which also serves callers with a
 * palette of their own. Between these steps colours are vectors on a 0..255 scale, and the leading
 * entries stay first and unchanged. Ordered maps, a stable sort and ties that go to the lowest
 * index make the result repeatable.
 */
#include "palette_quantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>

#include "check.h"

namespace assetgen {
namespace {

constexpr int kRefinementRounds = 6;

struct TColourCount {
  glm::vec3 Colour;  // 0..255
  double Count;
};

// Red takes the highest byte, so the numeric order of the keys is red, then green, then blue: {1,
// 2, 3} gives 66051.
std::uint32_t Pack(const TRgb8& c) {
  return c[0] << 16 | c[1] << 8 | c[2];
}

TRgb8 ToRgb8(const glm::vec3& colour01) {
  TRgb8 out{};
  for (int i = 0; i < 3; ++i) {
    // Clamping first keeps values outside 0..1 from wrapping in the byte; 0.5 becomes 127.5 and
    // rounds to 128.
    out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour01[i], 0.0f, 1.0f) * 255.0f));
  }
  return out;
}

glm::vec3 ToVec(const TRgb8& c) {
  return {c[0], c[1], c[2]};
}

float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

int Nearest(const std::vector<glm::vec3>& palette, const glm::vec3& colour) {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const float d = DistanceSquared(palette[i], colour);
    // The strict comparison gives ties to the lowest index, so an entry that repeats an earlier
    // one is never picked. SettlePalette relies on this to find duplicates.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Distinct colours with their pixel counts, in a fixed order so the result never depends on
// hash-table iteration.
std::vector<TColourCount> Histogram(const TImage& image, const std::vector<TRgb8>& excluded) {
  std::map<std::uint32_t, double> counts;
  for (const glm::vec3& p : image.Pixels) ++counts[Pack(ToRgb8(p))];
  // Leading colours already have exact entries, so their pixels, often a large background, must
  // not pull free entries towards them.
  for (const TRgb8& c : excluded) counts.erase(Pack(c));
  std::vector<TColourCount> out;
  out.reserve(counts.size());
  for (const auto& [packed, count] : counts) {
    out.push_back({glm::vec3(packed >> 16 & 255, packed >> 8 & 255, packed & 255), count});
  }
  return out;
}

// A half-open range of the colour list. The boxes together cover the list without overlap.
struct TBox {
  std::size_t Begin;
  std::size_t End;
};

struct TBoxStats {
  glm::vec3 Mean{0};
  glm::vec3 Variance{0};  // weighted sum of squared deviations per channel
};

// Divides by the total count, so the box must hold at least one colour. The sums are doubles
// because pixel counts can be large.
TBoxStats Stats(const std::vector<TColourCount>& colours, const TBox& box) {
  TBoxStats s;
  double total = 0;
  glm::dvec3 sum(0);
  for (std::size_t i = box.Begin; i < box.End; ++i) {
    sum += glm::dvec3(colours[i].Colour) * colours[i].Count;
    total += colours[i].Count;
  }
  const glm::dvec3 mean = sum / total;
  glm::dvec3 variance(0);
  for (std::size_t i = box.Begin; i < box.End; ++i) {
    const glm::dvec3 d = glm::dvec3(colours[i].Colour) - mean;
    variance += d * d * colours[i].Count;
  }
  s.Mean = glm::vec3(mean);
  s.Variance = glm::vec3(variance);
  return s;
}

// Keeps splitting the box with the largest total squared error until there are enough boxes, then
// returns their means. It may return fewer than wanted when each box is down to one colour. It
// reorders the caller's list as it goes.
std::vector<glm::vec3> MedianCut(std::vector<TColourCount>& colours, int wanted) {
  std::vector<TBox> boxes{{0, colours.size()}};
  while (static_cast<int>(boxes.size()) < wanted) {
    int worst = -1;
    float worstError = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      if (boxes[i].End - boxes[i].Begin < 2) continue;
      const glm::vec3 v = Stats(colours, boxes[i]).Variance;
      // The variance is not divided by the pixel count, so a box with many pixels outranks an
      // equally spread one with few.
      const float error = v.x + v.y + v.z;
      if (error > worstError) {
        worstError = error;
        worst = i;
      }
    }
    if (worst < 0) break;
    const TBox box = boxes[worst];
    const glm::vec3 v = Stats(colours, box).Variance;
    const int axis = v.x >= v.y && v.x >= v.z ? 0 : (v.y >= v.z ? 1 : 2);
    // Only this box's range is sorted, so the ranges of the other boxes stay valid.
    std::stable_sort(colours.begin() + box.Begin, colours.begin() + box.End,
                     [axis](const TColourCount& a, const TColourCount& b) {
                       return a.Colour[axis] < b.Colour[axis];
                     });
    double total = 0;
    for (std::size_t i = box.Begin; i < box.End; ++i) total += colours[i].Count;
    double running = 0;
    std::size_t split = box.Begin + 1;
    // Cuts where the running count reaches half the pixels. Counts 5, 1, 1, 1 split after the
    // first colour; with 1, 1, 1, 5 half is never reached, and stopping one short of the end
    // leaves the last colour a box of its own.
    for (std::size_t i = box.Begin; i + 1 < box.End; ++i) {
      running += colours[i].Count;
      split = i + 1;
      if (running >= total / 2) break;
    }
    boxes[worst] = {box.Begin, split};
    boxes.push_back({split, box.End});
  }
  std::vector<glm::vec3> means;
  for (const TBox& box : boxes) means.push_back(Stats(colours, box).Mean);
  return means;
}

// Lloyd rounds: each free entry moves to the mean of the colours nearest to it.
void Refine(std::vector<glm::vec3>& palette, std::size_t fixedCount,
            const std::vector<TColourCount>& colours) {
  for (int round = 0; round < kRefinementRounds; ++round) {
    std::vector<glm::dvec3> sums(palette.size(), glm::dvec3(0));
    std::vector<double> weights(palette.size(), 0);
    for (const TColourCount& c : colours) {
      // Fixed entries compete here as well, so colours they serve best do not pull on a free
      // entry.
      const int i = Nearest(palette, c.Colour);
      sums[i] += glm::dvec3(c.Colour) * c.Count;
      weights[i] += c.Count;
    }
    for (std::size_t i = fixedCount; i < palette.size(); ++i) {
      // An entry that attracted no colour keeps its place; SettlePalette deals with it later.
      if (weights[i] > 0) palette[i] = glm::vec3(sums[i] / weights[i]);
    }
  }
}

// Rounds the palette to 8 bits, then gives every entry that no colour picks (or that equals
// an earlier entry) the colour that the palette serves worst, until all entries are in use.
std::vector<TRgb8> SettlePalette(const std::vector<glm::vec3>& palette, std::size_t fixedCount,
                                 const std::vector<TColourCount>& colours) {
  std::vector<glm::vec3> rounded;
  for (const glm::vec3& p : palette) rounded.push_back(glm::round(p));
  // Filling one idle entry can leave another without colours, so use is counted afresh each time.
  // The limit ends the loop when the picture has too few colours to fill the palette.
  for (std::size_t attempt = 0; attempt <= rounded.size(); ++attempt) {
    std::vector<double> use(rounded.size(), 0);
    double worstError = -1;
    glm::vec3 worstColour(0);
    for (const TColourCount& c : colours) {
      const int i = Nearest(rounded, c.Colour);
      use[i] += c.Count;
      // Weighting by count favours common colours: 100 pixels at squared distance 4 (400) outrank
      // a single pixel at 300.
      const double error = DistanceSquared(rounded[i], c.Colour) * c.Count;
      if (error > worstError) {
        worstError = error;
        worstColour = c.Colour;
      }
    }
    std::size_t idle = rounded.size();
    // Stops at the first idle entry, since one replacement changes what the others serve. Leading
    // entries are never replaced.
    for (std::size_t i = fixedCount; i < rounded.size() && idle == rounded.size(); ++i) {
      if (use[i] == 0) idle = i;
    }
    if (idle == rounded.size()) break;
    rounded[idle] = worstColour;
  }
  std::vector<TRgb8> out;
  for (const glm::vec3& p : rounded) {
    out.push_back({static_cast<std::uint8_t>(p.x), static_cast<std::uint8_t>(p.y),
                   static_cast<std::uint8_t>(p.z)});
  }
  return out;
}

std::size_t CountDistinctUsed(const TIndexedImage& image) {
  std::vector<bool> used(image.Palette.size(), false);
  for (std::uint8_t i : image.Indices) used[i] = true;
  std::map<std::uint32_t, int> distinct;
  for (std::size_t i = 0; i < used.size(); ++i) {
    // Counts by colour and not by index, so two used entries of equal colour count once.
    if (used[i]) ++distinct[Pack(image.Palette[i])];
  }
  return distinct.size();
}

}  // namespace

TIndexedImage QuantiseAdaptive(const TImage& image, int colours,
                               const std::vector<TRgb8>& leading) {
  // At least one entry must be left to adapt, and indices are stored in single bytes.
  Check(colours > static_cast<int>(leading.size()) && colours <= 256,
        "palette size must exceed the leading colours and fit 8 bits");
  std::vector<TColourCount> histogram = Histogram(image, leading);
  std::vector<glm::vec3> palette;
  for (const TRgb8& c : leading) palette.push_back(ToVec(c));
  const std::vector<glm::vec3> free =
      MedianCut(histogram, colours - static_cast<int>(leading.size()));
  palette.insert(palette.end(), free.begin(), free.end());
  Refine(palette, leading.size(), histogram);
  // Without dithering the pixels map exactly as the histogram colours did in SettlePalette, so the
  // entries found in use there are in use here too.
  TIndexedImage out =
      QuantiseToPalette(image, SettlePalette(palette, leading.size(), histogram), false);
  // Leading colours count as well: the picture must contain pixels that map to each of them.
  Check(CountDistinctUsed(out) == out.Palette.size() &&
            out.Palette.size() == static_cast<std::size_t>(colours),
        "picture has too few distinct colours for a palette of " + std::to_string(colours));
  return out;
}

TIndexedImage QuantiseToPalette(const TImage& image, const std::vector<TRgb8>& palette,
                                bool dither) {
  std::vector<glm::vec3> entries;
  for (const TRgb8& c : palette) entries.push_back(ToVec(c));
  TIndexedImage out{image.Width, image.Height, {}, palette};
  out.Indices.resize(image.Pixels.size());
  if (!dither) {
    // Pictures repeat colours, so each distinct one is searched for once and then looked up.
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
      const TRgb8 c = ToRgb8(image.Pixels[i]);
      auto [it, inserted] = cache.try_emplace(Pack(c), 0);
      if (inserted) it->second = static_cast<std::uint8_t>(Nearest(entries, ToVec(c)));
      out.Indices[i] = it->second;
    }
    return out;
  }
  std::vector<glm::vec3> work;
  for (const glm::vec3& p : image.Pixels) work.push_back(glm::clamp(p, 0.0f, 1.0f) * 255.0f);
  const int w = image.Width;
  // Shares that fall beyond the sides or the bottom are dropped. There is no test for a negative y
  // because errors only go to the current row and the next.
  auto spread = [&](int x, int y, const glm::vec3& error, float share) {
    if (x >= 0 && x < w && y < image.Height) work[y * w + x] += error * share;
  };
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < w; ++x) {
      // Errors passed on by neighbours can push a value out of range; clamping stops them from
      // building up.
      const glm::vec3 wanted = glm::clamp(work[y * w + x], 0.0f, 255.0f);
      const int index = Nearest(entries, wanted);
      out.Indices[y * w + x] = static_cast<std::uint8_t>(index);
      const glm::vec3 error = wanted - entries[index];
      // The error goes only to pixels not yet visited, and the shares add up to 1: an error of 16
      // passes on 7, 3, 5 and 1.
      spread(x + 1, y, error, 7.0f / 16);
      spread(x - 1, y + 1, error, 3.0f / 16);
      spread(x, y + 1, error, 5.0f / 16);
      spread(x + 1, y + 1, error, 1.0f / 16);
    }
  }
  return out;
}

}  // namespace assetgen
