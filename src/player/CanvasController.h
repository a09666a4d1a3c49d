#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Text;

/// The developer panel: live run values for tuning, refreshed four times a second, and buttons
/// that regenerate the level or save the store.
class CanvasController : public Component {
 public:
  static constexpr double kRefreshSeconds = 0.25;

  Ref<Text> _velocityText;
  Ref<Text> _distanceInAirText;
  Ref<Text> _jumpFactorText;
  Ref<Text> _isGrounded;

  void Start() override;
  void UpdateDevInfo();

  /// Destroys and regenerates the level, without the rest of a run's restart.
  void Restart();
  void JumpPlus();
  void JumpMinus();
  void ForwardPlus();
  void ForwardMinus();

  /// "(x, y, z)" with two decimals each.
  static std::string FormatVector(float x, float y, float z);
};

}  // namespace zv
