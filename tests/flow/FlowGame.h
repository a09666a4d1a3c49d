#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "shop/HatMenu.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "world/AssetsContainer.h"
#include "world/LevelController.h"

namespace zv::test {

/// The whole game with a level of its own: a catalogue with hats, a chest and confetti, and a
/// level controller whose rider template is a bare rider (a PlayerController with a pelvis body,
/// no behaviour), so a test sets the rider's state by hand and steps the run loop itself.
class FlowGame : public ::testing::Test {
 protected:
  static constexpr int kHats = 4;
  static constexpr int kVipHats = 2;

  void SetUp() override {
    app = &game.Launch();
    Object& level = app->scene().CreateObject("Level");
    AssetsContainer& assets = level.AddComponent<AssetsContainer>();
    assets.m_hatSkins.resize(kHats);
    assets.m_hatSkinsVip.resize(kVipHats);
    assets.m_chest = Template{"Chest", {}};
    assets.m_fx.confetti = Template{"Confetti", {}};
    level.AddComponentWith<LevelController>([](LevelController& lc) {
      lc._playerPrefab = Template{"Rider", [](Object& root) {
                                    auto& rider = root.AddComponent<PlayerController>();
                                    Object& pelvis = root.scene().CreateObject("Pelvis", &root);
                                    auto& body = pelvis.AddComponent<Rigidbody>();
                                    body.SetUseGravity(false);
                                    rider.m_ragdollPelvis = Ref<Rigidbody>(&body);
                                  }};
    });
    hats = &level.AddComponent<HatMenu>();
    app->RunFrames(1);
  }

  GameManager& gm() { return *GameManager::Instance; }
  PlayerController& rider() { return *PlayerController::Instance; }
  UIProc& ui() { return *UIProc::Instance(); }
  Stats& stats() { return Stats::Instance(); }

  /// Starts a new run as the result screen's buttons do.
  void NewRun() { Game::Instance()->Restart(); }

  /// A live run: the rider has left the start and flies at `z` with forward speed `speed`.
  void Fly(float z, float speed, bool grounded) {
    rider().m_isWaiting = false;
    rider().m_ragdollPelvis->SetVelocity({0.0f, 0.0f, speed});
    Data::s_playerPosition = {0.0f, 1.0f, z};
    Data::s_isGrounded = grounded;
  }

  /// Device-analytics events of this name, in order.
  std::vector<nlohmann::json> DeviceEvents(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
      if (line.value("event", "") == name) out.push_back(line);
    }
    return out;
  }

  /// The value of a parameter of a logged event, or null.
  static nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
    for (const nlohmann::json& p : event["params"]) {
      if (p["name"] == name) return p["value"];
    }
    return nullptr;
  }

  /// Objects directly under the level root with this name.
  int CountUnderRoot(const std::string& name) const {
    const Object* root = LevelController::Instance->m_game.get();
    int n = 0;
    if (!root) return 0;
    for (const Object* child : root->children()) {
      if (child->name() == name && !child->destroying()) ++n;
    }
    return n;
  }

  GameApp game;
  Application* app = nullptr;
  HatMenu* hats = nullptr;
};

}  // namespace zv::test
