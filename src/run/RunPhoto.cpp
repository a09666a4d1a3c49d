#include "run/RunPhoto.h"

#include <utility>

#include "run/Data.h"

namespace zv {

RunPhoto& RunPhoto::Instance() {
  static RunPhoto photo;
  return photo;
}

RunPhoto::Step RunPhoto::Observe(double now) {
  return Observe(now, Data::s_playerPosition.y, Data::s_distanceInAir, Data::s_isGrounded,
                 Data::s_isGameOver);
}

RunPhoto::Step RunPhoto::Observe(double now, float height, float distance, bool grounded,
                                 bool over) {
  if (distance < 0.0f && !over) {
    // Before the jump line: a new run, whose photo is still to come.
    if (m_phase != Phase::Waiting) Clear();
    m_phase = Phase::Waiting;
    m_taken = false;
    return Step::None;
  }
  if (m_phase == Phase::Done) return Step::None;
  if (over) {
    m_phase = Phase::Done;
    return m_taken ? Step::Finish : Step::None;
  }
  if (m_phase == Phase::Waiting) {
    m_phase = Phase::Flying;
    m_launchHeight = m_takenHeight = m_lastHeight = height;
    m_rising = false;
    m_takenAt = now;
    m_taken = true;
    return Step::Take;
  }
  // Once down, the flight's highest point is behind it.
  if (grounded) return Step::None;
  // A drawn frame without a physics step in between repeats the height: no news.
  if (height == m_lastHeight) return Step::None;
  // The frame after a climb ends is its top: taken when it is the flight's highest yet.
  const bool top = m_rising && height < m_lastHeight;
  m_rising = height > m_lastHeight;
  const float peak = m_lastHeight;
  m_lastHeight = height;
  if (top && peak >= m_takenHeight + kMinGain && peak > m_launchHeight + kMinRise &&
      now - m_takenAt >= kInterval) {
    m_takenHeight = peak;
    m_takenAt = now;
    return Step::Take;
  }
  return Step::None;
}

void RunPhoto::Keep(std::vector<std::uint8_t> rgba, int distance, unsigned texture) {
  m_pixels = std::move(rgba);
  m_distance = distance;
  m_texture = texture;
  ++m_revision;
}

void RunPhoto::Clear() {
  if (m_pixels.empty() && m_texture == 0) return;
  m_pixels.clear();
  m_texture = 0;
  ++m_revision;
}

}  // namespace zv
