#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/StreamedVertices.h"

namespace zv {

class GlShader;

/// Draws a line's outline once into a texture of its own, on the GPU: the
/// glyphs moved by the outline's width in eight directions and laid over one another, each
/// read from the glyphs' own texture with its filtering, as a copy drawn on the screen would
/// be. Needs a current GL context for its whole life.
class OutlineBaker {
 public:
  OutlineBaker();
  ~OutlineBaker();
  OutlineBaker(const OutlineBaker&) = delete;
  OutlineBaker& operator=(const OutlineBaker&) = delete;

  /// Draws into `target` (a one-channel texture of `targetSize` texels) the outline of the
  /// glyphs in texture `glyphs` (`glyphSize` texels, placed `pad` texels into the target),
  /// `width` texels wide, each moved copy at `opacity`; each texel gets the outline's coverage
  /// `phase` texels before its centre (0 to 1 on each axis). Leaves the framebuffer and the
  /// viewport as it found them, but not the program, blending, scissor, vertex array or texture
  /// bindings. False when the driver cannot draw into the texture.
  bool Bake(unsigned target, glm::ivec2 targetSize, unsigned glyphs, glm::ivec2 glyphSize, int pad,
            float width, float opacity, glm::vec2 phase);

 private:
  std::unique_ptr<GlShader> m_shader;
  StreamedVertices m_quads;  // position in the target's texels, glyph texture coordinate
  unsigned m_fbo = 0;
};

}  // namespace zv
