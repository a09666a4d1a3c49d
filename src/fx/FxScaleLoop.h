#pragma once

#include "fx/Effect.h"

namespace zv {

/// An endless pulse of the target's uniform local scale between `from` and `to`, at `speed`
/// radians of a sine per second. Runs beside the effect after it; only a clear ends it.
class FxScaleLoop : public Effect {
 public:
  FxScaleLoop(float from, float to, float speed);
  void Update() override;

 private:
  float m_from;
  float m_to;
  float m_speed;
};

}  // namespace zv
