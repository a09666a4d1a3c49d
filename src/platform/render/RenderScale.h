#pragma once

#include <cstdint>

namespace zv {

/// How many drawing-buffer pixels a page pixel (a CSS pixel) gets, where the platform lets the
/// game choose it: the web build's canvas. The window sets the ceiling (the device's pixel
/// ratio, at most kMaxScale) and starts there; the automatic quality lowers and raises the scale
/// between kMinScale and the ceiling. Elsewhere the ceiling stays 1 and nothing changes.
class RenderScale {
 public:
  /// The most a phone's screen is drawn at: twice the page's pixels.
  static constexpr float kMaxScale = 2.0f;
  /// The least: the page's own pixels.
  static constexpr float kMinScale = 1.0f;

  /// The process-wide scale.
  static RenderScale& Current();

  /// Back to a platform with nothing to choose (ceiling and scale 1; tests).
  void Reset();

  /// Sets the ceiling from the device's pixel ratio (kept within kMinScale..kMaxScale) and
  /// starts at it.
  void SetDeviceRatio(float ratio);
  float ceiling() const { return m_ceiling; }
  /// Whether there is a scale to choose.
  bool adjustable() const { return m_ceiling > kMinScale; }

  float scale() const { return m_scale; }
  /// Selects a scale, kept between kMinScale and the ceiling.
  void SetScale(float scale);
  bool atFloor() const { return m_scale <= kMinScale; }

  /// Raised by every change of the scale or of the ceiling.
  std::uint64_t changeCount() const { return m_changeCount; }

 private:
  RenderScale() = default;

  float m_ceiling = 1.0f;
  float m_scale = 1.0f;
  std::uint64_t m_changeCount = 0;
};

}  // namespace zv
