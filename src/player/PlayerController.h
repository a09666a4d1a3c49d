#pragma once

#include "platform/Component.h"

namespace zv {

/// The rider of the current run.
class PlayerController : public Component {
 public:
  /// Always the current rider; a new rider registers itself when it is created.
  static PlayerController* Instance;

  /// Still at the top of the ramp, waiting for the first tap.
  bool m_isWaiting = true;
  /// The run is lost.
  bool m_isCrashed = false;

  PlayerController();
  ~PlayerController() override;
};

}  // namespace zv
