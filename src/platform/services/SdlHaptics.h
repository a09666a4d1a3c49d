#pragma once

#include "platform/services/Haptics.h"

namespace zv {

/// The haptics device of the window build: SDL haptic rumble on the first device that offers
/// it. Every impact writes one debug log line; without a rumble device that is all it does.
class SdlHaptics : public Haptics {
 public:
  /// Opens SDL's haptic subsystem and the first device with rumble; without one it only logs.
  SdlHaptics();
  /// Closes the device and SDL's haptic subsystem.
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Impact(HapticStrength strength) override;
  /// Switching off also cuts a rumble that is still running.
  void SetEnabled(bool enabled) override;
  bool enabled() const override { return m_enabled; }

  /// A device rumbles.
  bool hasDevice() const { return m_device != nullptr; }

  /// The rumble of one strength: its force (0..1) and length in milliseconds.
  struct Rumble {
    float strength;
    unsigned milliseconds;
  };
  static Rumble RumbleFor(HapticStrength strength);

 private:
  void* m_device = nullptr;  ///< the SDL haptic device, opaque here
  bool m_subsystem = false;
  bool m_enabled = true;
};

}  // namespace zv
