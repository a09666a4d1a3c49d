#pragma once

#include "platform/core/Component.h"

namespace zv {

/// Activates the device-analytics SDK with the game's key when the scene is built; the SDK
/// buffers what is reported before.
class DeviceAnalyticsActivation : public Component {
 public:
  void Awake() override;
};

}  // namespace zv
