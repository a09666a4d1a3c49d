#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// An offscreen framebuffer whose colour is a texture (with a depth buffer beside it): a picture
/// drawn apart from the frame, which the interface can then show as an image and the game can
/// read back. Needs the current GL context for its whole life.
class PhotoTarget {
 public:
  PhotoTarget() = default;
  ~PhotoTarget();
  PhotoTarget(const PhotoTarget&) = delete;
  PhotoTarget& operator=(const PhotoTarget&) = delete;

  /// Makes the target `size` pixels (kept when it has that size already). False (logged once)
  /// when the driver refuses it.
  bool Ensure(glm::ivec2 size);
  /// Binds the target for drawing and reading.
  void Bind() const;
  /// The target's pixels as RGBA, top row first (binds the target).
  std::vector<std::uint8_t> Read() const;
  /// Replaces the texture's pixels with `rgba` (the target's size), top row first as the
  /// interface reads textures: the picture then shows upright on an image, no longer as drawn.
  void Upload(const std::vector<std::uint8_t>& rgba) const;
  /// The colour texture's GL name; 0 without a target.
  unsigned texture() const { return m_color; }
  glm::ivec2 size() const { return m_size; }

 private:
  void Release();

  unsigned m_framebuffer = 0;
  unsigned m_color = 0;
  unsigned m_depth = 0;
  glm::ivec2 m_size{0};
  bool m_refused = false;
};

}  // namespace zv
