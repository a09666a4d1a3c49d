#pragma once

#include "fx/Effect.h"

namespace zv {

/// Turns the target's local roll (z Euler angle, degrees) from `from` to `to`, eased, keeping
/// its pitch and yaw; it lands exactly on `to`.
class FxRotateZ : public Effect {
 public:
  FxRotateZ(float from, float to, float fxTime, bool next);
  void Update() override;

 private:
  float m_from;
  float m_to;
};

}  // namespace zv
