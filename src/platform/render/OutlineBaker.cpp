#include "platform/render/OutlineBaker.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace zv {

namespace {

/// One moved copy of the glyphs laid over `open` (what the copies before left open of each
/// texel): a target texel whose centre lies inside the copy's quad [lo, lo + glyph size) reads
/// the glyphs at its centre, between the four nearest texels.
void LayCopy(const std::vector<std::uint8_t>& glyphs, glm::ivec2 glyphSize, glm::ivec2 targetSize,
             glm::vec2 lo, float opacity, std::vector<float>& open) {
  const auto alpha = [&](int x, int y) {
    x = std::clamp(x, 0, glyphSize.x - 1);
    y = std::clamp(y, 0, glyphSize.y - 1);
    return static_cast<float>(glyphs[static_cast<std::size_t>(y * glyphSize.x + x)]) / 255.0f;
  };
  const glm::vec2 hi = lo + glm::vec2(glyphSize);
  // Texel x's centre x + 0.5 lies in [lo, hi) for x from ceil(lo - 0.5) to below hi - 0.5.
  const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x - 0.5f)));
  const int x1 = std::min(targetSize.x, static_cast<int>(std::ceil(hi.x - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y - 0.5f)));
  const int y1 = std::min(targetSize.y, static_cast<int>(std::ceil(hi.y - 0.5f)));
  // The centre reads the glyphs at x - lo in texel-centre units: a whole move and the same
  // fraction for every texel of the copy.
  const float gx = static_cast<float>(x0) - lo.x;
  const float gy = static_cast<float>(y0) - lo.y;
  const int ix = static_cast<int>(std::floor(gx));
  const int iy = static_cast<int>(std::floor(gy));
  const float fx = gx - static_cast<float>(ix);
  const float fy = gy - static_cast<float>(iy);
  for (int y = y0; y < y1; ++y) {
    const int sy = iy + (y - y0);
    for (int x = x0; x < x1; ++x) {
      const int sx = ix + (x - x0);
      const float upper = alpha(sx, sy) + fx * (alpha(sx + 1, sy) - alpha(sx, sy));
      const float lower = alpha(sx, sy + 1) + fx * (alpha(sx + 1, sy + 1) - alpha(sx, sy + 1));
      open[static_cast<std::size_t>(y * targetSize.x + x)] *=
          1.0f - opacity * (upper + fy * (lower - upper));
    }
  }
}

}  // namespace

std::vector<std::uint8_t> OutlineBaker::Bake(const std::vector<std::uint8_t>& glyphs,
                                             glm::ivec2 glyphSize, glm::ivec2 targetSize, int pad,
                                             float width, float opacity, glm::vec2 phase) {
  const std::size_t texels = static_cast<std::size_t>(std::max(targetSize.x, 0)) *
                             static_cast<std::size_t>(std::max(targetSize.y, 0));
  std::vector<std::uint8_t> coverage(texels, 0);
  if (glyphSize.x <= 0 || glyphSize.y <= 0 ||
      glyphs.size() < static_cast<std::size_t>(glyphSize.x * glyphSize.y)) {
    return coverage;
  }
  // Each copy covers what the copies before left open: the texel ends as 1 - the product of
  // (1 - a). Rows run down while the directions have y up.
  std::vector<float> open(texels, 1.0f);
  for (int i = 0; i < 8; ++i) {
    const float angle = glm::quarter_pi<float>() * static_cast<float>(i);
    const glm::vec2 d(width * std::cos(angle), -width * std::sin(angle));
    LayCopy(glyphs, glyphSize, targetSize, glm::vec2(static_cast<float>(pad)) + phase + d, opacity,
            open);
  }
  for (std::size_t i = 0; i < texels; ++i)
    coverage[i] = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - open[i])));
  return coverage;
}

}  // namespace zv
