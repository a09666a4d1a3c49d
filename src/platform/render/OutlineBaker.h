#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// Works out a line's outline once, on the CPU: the glyphs moved by the outline's width in
/// eight directions and laid over one another, each read between texels and clamped at the
/// glyphs' edge, as a copy of the glyph texture drawn with linear filtering would show it.
/// Baking on the CPU keeps the frame in one drawing: drawing into a texture of its own would
/// hold the frame up while the GPU finishes what came before.
class OutlineBaker {
 public:
  /// The outline's coverage (0 to 255), row after row, for a target of `targetSize` texels
  /// holding the glyphs' coverage `glyphs` (`glyphSize` texels, rows top first) placed `pad`
  /// texels in: `width` texels wide, each moved copy at `opacity`, each texel's coverage read
  /// `phase` texels before its centre (0 to 1 on each axis).
  static std::vector<std::uint8_t> Bake(const std::vector<std::uint8_t>& glyphs,
                                        glm::ivec2 glyphSize, glm::ivec2 targetSize, int pad,
                                        float width, float opacity, glm::vec2 phase);
};

}  // namespace zv
