#include "distance_field.h"

#include <cmath>
#include <limits>

namespace assetgen {
namespace {

constexpr float kFar = 1e12f;

// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher's lower
// envelope of parabolas), in place.
void Transform1D(std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                 std::vector<float>& z, int n) {
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    float s = 0;
    while (true) {
      const int p = v[k];
      s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) /
          (2.0f * (q - p));
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) s = z[k];
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<float>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const float dq = static_cast<float>(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
  for (int q = 0; q < n; ++q) f[q] = d[q];
}

// Squared distance from every pixel to the nearest pixel where `seed` is true.
std::vector<float> SquaredDistanceTo(const TMask& mask, bool inside) {
  const int w = mask.Width, h = mask.Height, n = std::max(w, h);
  std::vector<float> grid(w * h);
  for (int i = 0; i < w * h; ++i) grid[i] = ((mask.Coverage[i] >= 0.5f) == inside) ? 0.0f : kFar;
  std::vector<float> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[y * w + x];
    Transform1D(f, d, v, z, h);
    for (int y = 0; y < h; ++y) grid[y * w + x] = f[y];
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[x] = grid[y * w + x];
    Transform1D(f, d, v, z, w);
    for (int x = 0; x < w; ++x) grid[y * w + x] = f[x];
  }
  return grid;
}

}  // namespace

std::vector<float> SignedDistance(const TMask& mask) {
  const std::vector<float> toInside = SquaredDistanceTo(mask, true);
  const std::vector<float> toOutside = SquaredDistanceTo(mask, false);
  std::vector<float> out(toInside.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The edge lies half a pixel beyond the last pixel of either side. Where the mask is
    // antialiased the coverage places the edge more finely than that.
    const float c = mask.Coverage[i];
    out[i] = c >= 0.5f ? std::sqrt(toOutside[i]) - 0.5f : 0.5f - std::sqrt(toInside[i]);
    if (c > 0.0f && c < 1.0f && std::abs(out[i]) <= 1.0f) out[i] = c - 0.5f;
  }
  return out;
}

}  // namespace assetgen
