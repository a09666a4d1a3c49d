#pragma once

#include <string>

#include "fx/Effect.h"

namespace zv {

/// Plays a sound by name in the frame its time runs out: a delayed sound.
class FxPlaySound : public Effect {
 public:
  FxPlaySound(std::string nameSound, float fxTime, bool next);
  void Update() override;

 private:
  std::string m_nameSound;
  bool m_done = false;
};

}  // namespace zv
