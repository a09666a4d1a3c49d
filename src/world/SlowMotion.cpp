#include "world/SlowMotion.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
/// The share of a slow motion over which the pace eases back to 1.
constexpr double kEaseOut = 0.25;
/// Real seconds a step of the integration, far below a frame.
constexpr double kStep = 0.0005;
}  // namespace

double SlowMotion::PaceAt(double t, double realSeconds) {
  if (!(realSeconds > 0.0) || t < 0.0 || t >= realSeconds) return 1.0;
  const double easeFrom = realSeconds * (1.0 - kEaseOut);
  if (t <= easeFrom) return kPace;
  const double u = (t - easeFrom) / (realSeconds - easeFrom);
  return kPace + (1.0 - kPace) * u;
}

void SlowMotion::Start(double now, double realSeconds) {
  m_start = now;
  m_realSeconds = std::clamp(realSeconds, 0.0, kMaxRealSeconds);
}

double SlowMotion::GameSpan() const {
  // The pace is linear over the easing: its mean there is halfway between kPace and 1.
  return m_realSeconds * ((1.0 - kEaseOut) * kPace + kEaseOut * (kPace + 1.0) * 0.5);
}

bool SlowMotion::Covers(double now) const {
  return m_realSeconds > 0.0 && now >= m_start && now < m_start + GameSpan();
}

double SlowMotion::Pace(double now, double realDelta) const {
  if (!(realDelta > 0.0)) return 0.0;
  if (!Covers(now)) return realDelta;
  // Where the frame starts within the slow motion, in real seconds: the inverse of the clock,
  // found by walking the pace (the slow motion is short, so this is a few hundred steps at most).
  double real = 0.0;
  double clock = m_start;
  while (clock < now && real < m_realSeconds) {
    clock += PaceAt(real, m_realSeconds) * kStep;
    real += kStep;
  }
  double game = 0.0;
  double left = realDelta;
  while (left > 0.0) {
    const double step = std::min(kStep, left);
    game += PaceAt(real, m_realSeconds) * step;
    real += step;
    left -= step;
    if (real >= m_realSeconds) {
      game += left;
      // The frame that ends the slow motion rounds its game time up to a whole number of frames
      // of this length since the start: on a steady display the frames after it fall where they
      // would have fallen without it.
      const double since = now + game - m_start;
      const double whole = std::ceil(since / realDelta - 1e-9) * realDelta;
      return game + (whole - since);
    }
  }
  return game;
}

}  // namespace zv
