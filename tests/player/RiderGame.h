#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "content/RiderRig.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "support/GameApp.h"
#include "world/LevelController.h"

namespace zv::test {

/// The whole game, headless, with the real rider rig and the designers' flight values; the
/// tutorial is already passed so that taps go straight to the rider.
class RiderGame : public ::testing::Test {
 protected:
  void SetUp() override {
    app = &game.Launch();
    Stats::Instance().IsTutorialPassed(10);
    LevelController::Instance->_playerPrefab = RiderTemplate();
    ApplyFlightTuning(*GameManager::Instance, LoadRiderSettings(RiderPath()).flight);
  }

  /// A new run with the real rig at the given upgrade levels.
  void NewRun(int jumpLevel = 1, int rocketLevel = 1) {
    Stats::Instance().firstJumpLevel(jumpLevel);
    Stats::Instance().forwardLevel(rocketLevel);
    Game::Instance()->Restart();
    app->RunFrames(2);
  }

  PlayerController& rider() { return *PlayerController::Instance; }
  GameManager& gm() { return *GameManager::Instance; }

  void Down() { Game::Instance()->onClick(true); }
  void Up() { Game::Instance()->onClick(false); }
  void Tap() {
    Down();
    app->RunFrames(1);
    Up();
  }
  /// Runs frames until `done` holds or `seconds` of game time pass; whether it held.
  template <typename Done>
  bool RunUntil(Done done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      app->RunFrames(1);
    }
    return done();
  }

  GameApp game;
  Application* app = nullptr;
};

}  // namespace zv::test
