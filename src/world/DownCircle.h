#pragma once

#include "platform/core/Component.h"

namespace zv {

/// The circle on the ground under the flying rider; it grows with the rider's height and shows
/// only once the rider has flown more than 10 m.
class DownCircle : public Component {
 public:
  /// Scale with the pelvis at height 0 (or below).
  float m_minScale = 0.2f;
  /// Scale with the pelvis at or above `m_maxScaleHeight`.
  float m_maxScale = 1.0f;
  /// Pelvis height in metres at which the maximum scale is reached.
  float m_maxScaleHeight = 20.0f;

  void Update() override;
};

}  // namespace zv
