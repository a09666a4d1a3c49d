#pragma once

#include <glm/glm.hpp>

namespace zv {

/// An offscreen multisampled framebuffer (colour and depth) that a frame is drawn into and then
/// resolved into the window's own single-sampled one, so that anti-aliasing can change without
/// opening the window again. Needs the current GL context for its whole life.
class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// Makes the target `size` pixels with `samples` per pixel (at most what the driver offers),
  /// or releases it for 0 samples. Returns the samples per pixel it now has: 0 when there is none
  /// or the driver refused it (logged once).
  int Ensure(glm::ivec2 size, int samples);
  /// Samples per pixel; 0 without a target.
  int samples() const { return m_samples; }
  /// Binds the target for drawing and reading.
  void Bind() const;
  /// Resolves the target into the window's framebuffer, which is then bound for drawing and
  /// reading.
  void ResolveToWindow() const;

 private:
  void Release();

  unsigned m_framebuffer = 0;
  unsigned m_color = 0;
  unsigned m_depth = 0;
  glm::ivec2 m_size{0};
  int m_samples = 0;
  int m_wanted = 0;
  bool m_refused = false;  // the driver refused a target: drawn single-sampled from then on
};

}  // namespace zv
