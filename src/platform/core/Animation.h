#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace zv {

/// A simple looping animation of one object: a clip is a function of the time since the
/// animation started. Whoever owns it advances it (on game time or real time, as it needs).
class Animation : public Component {
 public:
  using Clip = std::function<void(Object& target, float time)>;

  Clip clip;
  /// Clip length in seconds; the time wraps at it when looping.
  float length = 1.0f;
  bool loop = true;

  /// Moves the clip on by `dt` seconds and applies it.
  void Advance(float dt);
  /// Back to the start of the clip.
  void Rewind();
  float time() const { return m_time; }

 private:
  float m_time = 0.0f;
};

}  // namespace zv
