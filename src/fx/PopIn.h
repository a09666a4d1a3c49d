#pragma once

#include "platform/core/Component.h"

namespace zv {

/// The appear animation of a text or badge: each time it is shown it grows from nothing to its
/// full size with a small overshoot.
class PopIn : public Component {
 public:
  float duration = 0.25f;
  float overshoot = 1.2f;

  void OnEnable() override;
  void Update() override;

 private:
  float m_age = 0.0f;
};

}  // namespace zv
