#pragma once

#include "platform/core/Component.h"

namespace zv {

/// A start-zone volume before the jump line: the bicycle entering it sets the launch factor.
/// The last zone entered wins; a factor of exactly 1 marks the perfect zone.
class StartZoneJumpFactor : public Component {
 public:
  float m_jumpFactor = 1.0f;

  /// Only a part tagged "Bike" counts, and only while the rider is still on its bicycle.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace zv
