#pragma once

#include "platform/core/Component.h"

namespace zv {

/// On a springboard's board: a body of the rider's ragdoll that falls onto it from the flight
/// throws the whole ragdoll up and on, so a springboard bounces the rider rather than catching it.
class TramplinBounce : public Component {
 public:
  /// The upward speed the rider leaves the board with, m/s.
  float m_bounceSpeed = 9.0f;
  /// The least forward speed it leaves with, m/s, so that it clears the board.
  float m_forwardSpeed = 4.0f;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace zv
