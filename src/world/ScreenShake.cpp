#include "world/ScreenShake.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
/// The shake trembles at two unrelated frequencies, so it never settles into a line.
constexpr float kShakeHzX = 23.0f;
constexpr float kShakeHzY = 17.0f;
constexpr float kShakePhaseY = 1.3f;
/// The vertical tremble is this share of the horizontal one.
constexpr float kShakeShareY = 0.7f;
constexpr float kTwoPi = 6.2831853f;
/// sin(2πu)·(1 − u) peaks at about 0.77: the bounce dips its whole depth.
constexpr float kBounceNorm = 1.3f;
}  // namespace

float ScreenShake::Jolt::Progress() const {
  if (!(seconds > 0.0f)) return 1.0f;
  return std::clamp(age / seconds, 0.0f, 1.0f);
}

float ScreenShake::Jolt::Left() const { return std::max(0.0f, seconds - age); }

void ScreenShake::Jolt::Start(float joltSize, float joltSeconds) {
  const float remaining = size * (1.0f - Progress());
  // A jolt still stronger than the new one keeps going.
  if (Left() > 0.0f && remaining >= joltSize) return;
  size = std::max(0.0f, joltSize);
  seconds = std::clamp(joltSeconds, 0.0f, kMaxSeconds);
  age = 0.0f;
}

void ScreenShake::Shake(float amplitude, float seconds) { m_shake.Start(amplitude, seconds); }

void ScreenShake::Bounce(float depth, float seconds) { m_bounce.Start(depth, seconds); }

void ScreenShake::Advance(float seconds) {
  if (!(seconds > 0.0f)) return;
  m_shake.age += seconds;
  m_bounce.age += seconds;
}

float ScreenShake::ShakeLeft() const { return m_shake.Left(); }

float ScreenShake::BounceLeft() const { return m_bounce.Left(); }

glm::vec3 ScreenShake::Offset() const {
  glm::vec3 offset{0.0f};
  if (m_shake.Left() > 0.0f) {
    const float u = m_shake.Progress();
    const float fade = (1.0f - u) * (1.0f - u);
    const float t = m_shake.age;
    offset.x += m_shake.size * fade * std::sin(kTwoPi * kShakeHzX * t);
    offset.y +=
        m_shake.size * fade * kShakeShareY * std::sin(kTwoPi * kShakeHzY * t + kShakePhaseY);
  }
  if (m_bounce.Left() > 0.0f) {
    // Down fast, back up with a small overshoot, still at the end.
    const float u = m_bounce.Progress();
    offset.y -= m_bounce.size * kBounceNorm * std::sin(kTwoPi * u) * (1.0f - u);
  }
  return offset;
}

}  // namespace zv
