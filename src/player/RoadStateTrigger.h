#pragma once

#include "platform/core/Component.h"

namespace zv {

/// A ramp volume that tells the rider how the road behaves from here on: 0 ride, 1 ride with the
/// front wheel hidden, 2 the bicycle tips, 3 the bicycle is lost.
class RoadStateTrigger : public Component {
 public:
  int m_roadState = 0;

  /// The rider's body (tagged "Player") entering sets the current rider's road state.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace zv
