#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PhotoTarget.h"

namespace zv {

class GlRenderer;
class Scene;
class TextRasterizer;

/// Takes the photo of a drawn run (RunPhoto says when): the scene drawn once more, without the
/// interface, into a picture of the card's size; when the run is over, the last frame taken is
/// stamped with the distance and the game's name and kept for the result screen and for sharing.
/// Needs the window's GL context.
class PhotoCamera {
 public:
  PhotoCamera(GlRenderer& renderer, TextRasterizer& fonts) : m_renderer(renderer), m_fonts(fonts) {}

  /// Call once a drawn frame, before the frame's own drawing (it binds its own target).
  void BeforeFrame(Scene& scene);

  /// Stamps `label` (the distance, large, at the foot) and `name` (small, at the head) in white
  /// with a soft shadow over RGBA pixels of `size`, top row first.
  static void Stamp(std::vector<std::uint8_t>& rgba, glm::ivec2 size, const std::string& label,
                    const std::string& name, TextRasterizer& fonts);

 private:
  /// Draws the scene into the photo through the main camera, zoomed in.
  void DrawCloser(Scene& scene);

  GlRenderer& m_renderer;
  TextRasterizer& m_fonts;
  PhotoTarget m_target;
  /// Frames drawn into the photo for the run in progress.
  int m_taken = 0;
};

}  // namespace zv
