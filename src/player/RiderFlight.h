#pragma once

#include "platform/core/Routine.h"

namespace zv {

class PlayerController;
class Rigidbody;

/// The rider's flight after the launch: the jetpack's thrust and attitude while the finger is
/// down, its fuel, sound and buzz, breaking it off when the fuel is spent or at the landing, and
/// the parachute. A view of the rider's controller, whose run state it reads and writes.
class RiderFlight {
 public:
  explicit RiderFlight(PlayerController& rider) : m_rider(rider) {}

  /// One physics step, once the rider is launched, off the bicycle and past the flight's start
  /// line, and while the run goes on.
  void Step();
  /// One physics step of thrust on `forcedObj` (the jetpack).
  void Throttle(Rigidbody& forcedObj);
  /// Breaks the jetpack off the ragdoll, free to turn, and throws the hat soon after.
  void Detach();
  /// The broken-off jetpack's kick away from the rider, and its sound.
  void Kick();
  /// Whether the parachute may open now; opens it when it may.
  void CheckParachute();
  /// The parachute is available in flight once its upgrade is bought (from level 2).
  void OfferParachute();
  /// The parachute packs show exactly while the parachute is available.
  void ShowParachutePacks();

 private:
  /// Opens the parachute and glides under it. It runs as a routine of `rider`, which stops it
  /// when it goes, so the reference holds for as long as it runs.
  static Routine Parachute(PlayerController& rider);

  PlayerController& m_rider;
};

}  // namespace zv
