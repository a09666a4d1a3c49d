/*
 * Advances a clock that wraps or stops at the length, then hands it to a callback.
 */
#include "platform/core/Animation.h"

#include <algorithm>
#include <cmath>

namespace zv {

void Animation::Advance(float dt) {
  m_time += std::max(0.0f, dt);
  if (length > 0.0f) {
    m_time = loop ? std::fmod(m_time, length) : std::min(m_time, length);
  }
  if (clip) clip(object(), m_time);
}

void Animation::Rewind() { m_time = 0.0f; }

}  // namespace zv
