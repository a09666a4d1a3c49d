/*
 * Plays a sound once when the effect's time runs out, so the duration acts as a delay.
 */
#include "fx/FxPlaySound.h"

#include <utility>

#include "services/SoundsMan.h"

namespace zv {

FxPlaySound::FxPlaySound(std::string nameSound, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_nameSound(std::move(nameSound)) {}

void FxPlaySound::Update() {
  // A negative duration never ends, so nothing plays.
  if (m_done || !IsEnd()) return;
  m_done = true;
  if (GetTargetObj()) SoundsMan::Play(m_nameSound, 0.0f);
}

}  // namespace zv
