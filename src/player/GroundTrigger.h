#pragma once

#include "platform/core/Component.h"

namespace zv {

/// On a part of the rider rig: touching a volume tagged "Ground" marks the rider grounded, without
/// the landing's damping or sound.
class GroundTrigger : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace zv
