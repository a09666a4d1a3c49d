#pragma once

#include "platform/core/Component.h"

namespace zv {

/// On a collider part of the rider rig: forwards its trigger and collision events to the current
/// rider's contact decision, naming what was touched and this part; raises dust where the part
/// hits the ground.
class CollisionController : public Component {
 public:
  /// Dust effects at ground contacts live this long, in seconds.
  static constexpr double kDustLifetime = 2.0;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace zv
