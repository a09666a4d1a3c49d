#pragma once

#include "platform/Component.h"

namespace zv {

/// The run loop: measures the flight, ends runs, and keeps the jetpack's fuel timers.
class GameManager : public Component {
 public:
  static GameManager* Instance;

  /// Seconds of forward thrust left in this run, and the full tank.
  float m_jetFlyForwardTimer = 0.0f;
  float m_jetFlyForwardTime = 1.0f;

  GameManager();
  ~GameManager() override;

  /// Pays what was earned while the game was closed, if anything.
  void CheckOfflineMoney();
  /// Jetpack fuel left as a fraction of the full tank; 0 when the tank size is not positive.
  float FuelFraction() const;
};

}  // namespace zv
