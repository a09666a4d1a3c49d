#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;

/// The flames of one jetpack model: the throttle flame while it thrusts, the ignition flame from
/// the launch until the bicycle is left behind. Both start hidden.
class JetapackFxController : public Component {
 public:
  Ref<Object> m_throttleFx;
  Ref<Object> m_ignitionFx;

  void Awake() override;
  /// Shows or hides the flame; an object already in that state is left alone.
  void SetThrottleFx(bool isEnable);
  void SetIgnitionFx(bool isEnable);
};

}  // namespace zv
