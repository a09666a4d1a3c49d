#pragma once

#include "fx/Effect.h"

namespace zv {

/// Shows or hides the target in the frame its time runs out: a delayed show or hide.
class FxTurnActive : public Effect {
 public:
  FxTurnActive(bool activate, float fxTime, bool next);
  void Update() override;

 private:
  bool m_activate;
  bool m_done = false;
};

}  // namespace zv
