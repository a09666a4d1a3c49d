#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CatalogueContent.h"
#include "content/LevelContent.h"
#include "platform/core/DateTime.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/MemoryPrefStore.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/AssetsContainer.h"
#include "world/LevelController.h"

namespace zv::test {

constexpr double kFrame = 1.0 / 60.0;

/// A scene with the catalogue and the level controller built from the built-in content, an
/// in-memory store and a seeded generator; the run-state record starts cleared.
class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Stats::ResetInstance();
    Platform::Install({.prefs = &m_prefs, .remote = &m_remote, .clock = &m_clock});
    Random::Seed(1234);
    Data::s_playerPosition = glm::vec3(0.0f);
    Data::s_jumpLinePositionZ = 0.0f;
    Data::s_distanceInAir = -1.0f;
    Data::s_isGameOver = false;
  }
  void TearDown() override {
    Stats::ResetInstance();
    Platform::Uninstall();
  }

  /// Builds the catalogue and the level controller (with `tune` applied before it wakes).
  LevelController& BuildWorld(const CatalogueSettings& catalogue = BuiltInCatalogue(),
                              LevelTuning tuning = {}) {
    AssetsContainer& assets = BuildCatalogue(scene.CreateObject("Catalogue"), catalogue);
    return BuildLevelController(scene.CreateObject("Level"), tuning, assets);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  void RunFor(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

  /// The rider has left the start: streaming runs.
  static void Release() { PlayerController::Instance->m_isWaiting = false; }

  static float Z(const Ref<Object>& o) { return o->transform().position().z; }
  /// Alive objects under `root` (any depth below its direct children ignored) with `tag`.
  static int CountTagged(const Object& root, const std::string& tag) {
    int n = 0;
    for (const Object* child : root.children()) n += child->CompareTag(tag) ? 1 : 0;
    return n;
  }

  MemoryPrefStore m_prefs;
  RemoteSettings m_remote;
  double m_monotonic = 0.0;
  TrustedClock m_clock{nullptr, [this] { return m_monotonic; },
                       [] {
                         return DateTime::FromCivil({2024, 3, 10, 10, 0, 0, 0});
                       }};
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
};

}  // namespace zv::test
