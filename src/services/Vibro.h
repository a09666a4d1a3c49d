#pragma once

#include <array>

#include "platform/services/Haptics.h"

namespace zv {

/// Haptic pulses of three strengths, each held to one per `_interval` seconds of scaled game
/// time, and the mute switch of the haptics device. The clock is the scene of
/// VibroProc::Instance; without a VibroProc there is no clock and every pulse is given.
class Vibro {
 public:
  /// The shortest time between two pulses of the same strength, in seconds.
  static constexpr double _interval = 0.05;
  /// The game time of the last pulse per strength (0 light, 1 medium, 2 heavy); minus infinity
  /// before the first, so the first pulse is always given.
  static std::array<double, 3> _time;

  static void Light() { Pulse(HapticStrength::Light); }
  static void Medium() { Pulse(HapticStrength::Medium); }
  static void Heavy() { Pulse(HapticStrength::Heavy); }
  /// Switches the haptics device off (true) or on (false); while off, pulses do nothing.
  static void Mute(bool mute);
  /// Forgets the last pulses, so the next pulse of each strength is given. Called when the
  /// clock changes (a new VibroProc, a new scene).
  static void ResetClock();

 private:
  static void Pulse(HapticStrength strength);
};

}  // namespace zv
