// Self-played runs of the whole game, headless, with the real rider rig: the distance figures
// per upgrade level over seeds 1 to 20 and by parachute level over seeds 1 to 5 (printed before
// the benchmarks), then the cost of one
// physics step of a live run and of a whole level-1 run.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "content/RiderRig.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/LevelController.h"

namespace {

/// Upgrade level of the far flight: high enough to fly past 10 km.
constexpr int kFarLevel = 90;

/// What one self-played run came to.
struct RunResult {
  float distance = 0.0f;
  double seconds = 0.0;
  bool ended = false;
  bool sound = true;  ///< every pelvis position finite and never below the ground
  /// Where the pelvis first went below the ground or stopped being finite, and how fast.
  glm::vec3 faultAt{0.0f};
  glm::vec3 faultVelocity{0.0f};
  bool faultGrounded = false;
};

/// The whole game in a data directory of its own, with the rider rig swapped in.
class Game {
 public:
  explicit Game(std::uint64_t seed) {
    m_dir = std::filesystem::temp_directory_path() /
            ("zorvane-run-bench-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(m_dir);
    zv::AppOptions options;
    options.headless = true;
    options.dataDir = m_dir.string();
    options.seed = seed;
    options.consent = "accept";
    m_app = std::make_unique<zv::Application>(options);
    m_app->Boot();
    m_app->RunFrames(1);
    zv::LevelController::Instance->_playerPrefab = zv::RiderTemplate();
    zv::ApplyFlightTuning(*zv::GameManager::Instance,
                          zv::LoadRiderSettings(zv::RiderPath()).flight);
    zv::GameManager::Instance->m_isAutoPlay = true;
  }
  ~Game() {
    m_app.reset();
    std::filesystem::remove_all(m_dir);
  }

  /// Starts a self-played run at the given levels: one tap starts the ride.
  void Start(int level, int parachuteLevel = 1) {
    zv::Stats::Instance().firstJumpLevel(level);
    zv::Stats::Instance().forwardLevel(level);
    zv::Stats::Instance().parachuteLevel(parachuteLevel);
    zv::Game::Instance()->Restart();
    m_app->RunFrames(2);
    zv::Game::Instance()->onClick(true);
    m_app->RunFrames(1);
    zv::Game::Instance()->onClick(false);
  }

  RunResult Play(int level, int parachuteLevel = 1) {
    Start(level, parachuteLevel);
    RunResult r;
    const int limit = 130 * 60;
    for (int frame = 0; frame < limit && !zv::Data::s_isGameOver; ++frame) {
      m_app->RunFrames(1);
      const zv::PlayerController* rider = zv::PlayerController::Instance;
      if (rider && rider->m_ragdollPelvis) {
        const glm::vec3 p = rider->m_ragdollPelvis->position();
        if (r.sound &&
            (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || p.y < -0.5f)) {
          r.sound = false;
          r.faultAt = p;
          r.faultVelocity = rider->m_ragdollPelvis->velocity();
          r.faultGrounded = zv::Data::s_isGrounded;
        }
      }
      r.seconds = (frame + 1) / 60.0;
    }
    r.ended = zv::Data::s_isGameOver;
    r.distance = zv::Data::s_discanceInAir;
    return r;
  }

  zv::Application& app() { return *m_app; }

 private:
  std::filesystem::path m_dir;
  std::unique_ptr<zv::Application> m_app;
};

void PrintFigures() {
  for (const int level : {1, 10, 25}) {
    std::vector<float> distances;
    double longest = 0.0;
    int unended = 0;
    int unsound = 0;
    std::string faults;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      Game game(seed);
      const RunResult r = game.Play(level);
      distances.push_back(r.distance);
      longest = std::max(longest, r.seconds);
      unended += r.ended ? 0 : 1;
      unsound += r.sound ? 0 : 1;
      if (!r.sound) {
        char line[200];
        std::snprintf(
            line, sizeof line,
            "  seed %2llu: pelvis at (%.2f, %.2f, %.1f) moving (%.1f, %.1f, %.1f) m/s, %s\n",
            static_cast<unsigned long long>(seed), r.faultAt.x, r.faultAt.y, r.faultAt.z,
            r.faultVelocity.x, r.faultVelocity.y, r.faultVelocity.z,
            r.faultGrounded ? "grounded" : "not yet grounded");
        faults += line;
      }
    }
    std::sort(distances.begin(), distances.end());
    const float median = 0.5f * (distances[9] + distances[10]);
    std::printf(
        "level %2d: median %.1f m, min %.1f m, max %.1f m, longest run %.1f s, "
        "not ended %d, unsound %d\n",
        level, median, distances.front(), distances.back(), longest, unended, unsound);
    std::fputs(faults.c_str(), stdout);
  }
}

/// The distance flown by parachute level, at one springboard and rocket level: level 1 has no
/// parachute, each level bought holds the glide longer.
void PrintParachuteFigures() {
  constexpr int kLevel = 10;
  for (const int parachute : {1, 2, 4, 6, 10}) {
    std::vector<float> distances;
    double longest = 0.0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      Game game(seed);
      const RunResult r = game.Play(kLevel, parachute);
      distances.push_back(r.distance);
      longest = std::max(longest, r.seconds);
    }
    std::sort(distances.begin(), distances.end());
    std::printf(
        "springboard and rocket %d, parachute %2d: median %.1f m, min %.1f m, max %.1f m, "
        "longest run %.1f s\n",
        kLevel, parachute, distances[2], distances.front(), distances.back(), longest);
  }
}

void BM_LivePhysicsStep(benchmark::State& state) {
  Game game(1);
  game.Start(1);
  // Into the flight: launched, thrusting.
  game.app().RunFrames(240);
  zv::PhysicsWorld& world = zv::PhysicsWorld::For(game.app().scene());
  for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_LivePhysicsStep)->Unit(benchmark::kMicrosecond);

/// One whole frame of a live flight (updates, physics steps, streaming) once a strongly upgraded
/// self-played rider has flown the given distance. Streaming keeps the live objects constant, so
/// the frame at 10 km costs what the frame at 100 m does.
void BM_FlightFrameAt(benchmark::State& state) {
  const float target = static_cast<float>(state.range(0));
  Game game(1);
  game.Start(kFarLevel);
  for (int frame = 0;
       frame < 300 * 60 && zv::Data::s_discanceInAir < target && !zv::Data::s_isGameOver; ++frame) {
    game.app().RunFrames(1);
  }
  state.counters["distance"] = zv::Data::s_discanceInAir;
  state.counters["jumpers"] =
      static_cast<double>(zv::LevelController::Instance->m_jumpersList.size());
  state.counters["bikes"] =
      static_cast<double>(zv::LevelController::Instance->m_bikeDriversList.size());
  state.counters["bodies"] =
      static_cast<double>(zv::PhysicsWorld::For(game.app().scene()).bodyCount());
  state.counters["objects"] = static_cast<double>(game.app().scene().objectCount());
  state.counters["speed"] = glm::length(zv::Data::s_velocity);
  for (auto _ : state) game.app().RunFrames(1);
  state.counters["in_flight"] = zv::Data::s_isGameOver ? 0.0 : 1.0;
}
BENCHMARK(BM_FlightFrameAt)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(60);

void BM_WholeLevel1Run(benchmark::State& state) {
  Game game(1);
  for (auto _ : state) benchmark::DoNotOptimize(game.Play(1).distance);
}
BENCHMARK(BM_WholeLevel1Run)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  PrintFigures();
  PrintParachuteFigures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
