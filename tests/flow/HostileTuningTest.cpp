// Tuning values and saves from outside that would fly the rider for ever or freeze it: every
// self-played run still ends, with finite values, within its time limit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

#include "flow/GameManager.h"
#include "platform/core/Input.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "support/GameApp.h"

namespace zv {
namespace {

struct HostileCase {
  const char* name;
  const char* remote;  ///< the settings file
  int jumpLevel;       ///< stored springboard level
  int rocketLevel;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileTuningTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTuningTest, ASelfPlayedRunEndsWithFiniteValues) {
  const HostileCase& c = GetParam();
  test::GameApp game;
  game.options.autoplay = true;
  const std::string settings =
      (std::filesystem::temp_directory_path() /
       ("zorvane-hostile-" + std::to_string(::getpid()) + "-" + c.name + ".json"))
          .string();
  std::ofstream(settings) << c.remote;
  game.options.remoteConfig = settings;
  Application& app = game.Launch();
  Stats::Instance().IsTutorialPassed(2);
  Stats::Instance().firstJumpLevel(c.jumpLevel);
  Stats::Instance().forwardLevel(c.rocketLevel);
  GameManager::Instance->GetUpgrade();
  app.RunFor(1.0);
  app.Pointer(PointerEvent::Type::Down);
  app.RunFrames(1);
  app.Pointer(PointerEvent::Type::Up);
  // The limit is 120 s of the run; the ride and the record's chest come on top.
  for (int i = 0; i < 60 * 130 && !Data::s_isGameOver; ++i) app.RunFrame();
  EXPECT_TRUE(Data::s_isGameOver);
  EXPECT_TRUE(std::isfinite(Data::s_distanceInAir));
  EXPECT_TRUE(std::isfinite(Data::s_playerPosition.z));
  EXPECT_TRUE(std::isfinite(glm::length(GameManager::Instance->m_jetFlyForwardVector)));
  std::filesystem::remove(settings);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HostileTuningTest,
    ::testing::Values(
        HostileCase{"HugeLift", R"({"upgrade_coeff_base_jump": 10000})", 1, 1},
        HostileCase{"HugeThrust",
                    R"({"upgrade_coeff_base_rocket": 10000, "upgrade_coeff_rocket": 1e6})", 1, 5},
        HostileCase{"NoLift", R"({"upgrade_coeff_base_jump": 0})", 1, 1},
        HostileCase{"NegativeThrust",
                    R"({"upgrade_coeff_base_rocket": -5, "upgrade_coeff_jump": -3})", 3, 3},
        HostileCase{"EndlessFuel",
                    R"({"upgrade_coeff_time_base_rocket": 1e30, "upgrade_coeff_time_jump": 1e30})",
                    2, 2},
        HostileCase{"EndlessGlide", R"({"parachute_fly_time": 1e30})", 1, 1},
        HostileCase{"LevelsOfADamagedSave", "{}", 1000000, 1000000},
        HostileCase{"NegativeLevels", "{}", -2147483647, -5}),
    [](const ::testing::TestParamInfo<HostileCase>& p) { return p.param.name; });

}  // namespace
}  // namespace zv
