// Self-played runs of the whole game, headless, with the real rider rig: the distance figures
// per upgrade level over seeds 1 to 20 and by parachute level over seeds 1 to 5 (printed before
// the benchmarks, unless a --benchmark_filter chooses some), then the cost of one physics step of a
// live run, of one frame of a flight at 100 m, 10 km and 100 km (with its ratio to the frame at 100
// m and the memory), the memory and objects over a 400 km flight, a whole level-1 run in this
// process, and the runs a second of the real game binary playing level-1 runs one after another.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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
    r.distance = zv::Data::s_distanceInAir;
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

/// Median of some values.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

/// Frames of one window of the frame cost.
constexpr std::size_t kCostWindow = 30;

/// What frames cost on a machine that other work shares: the lowest median of consecutive
/// windows of kCostWindow frames, so that a window slowed by a neighbour does not count.
double FrameCost(const std::vector<double>& frames) {
  double lowest = 0.0;
  for (std::size_t at = 0; at + kCostWindow <= frames.size(); at += kCostWindow) {
    const double median = Median({frames.begin() + static_cast<std::ptrdiff_t>(at),
                                  frames.begin() + static_cast<std::ptrdiff_t>(at + kCostWindow)});
    if (lowest == 0.0 || median < lowest) lowest = median;
  }
  return lowest > 0.0 ? lowest : Median(frames);
}

/// Processor time of this thread, in microseconds.
double ThreadMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

/// A flight that goes on as far as asked: the strongest rider the settings allow, launched by
/// itself; once well away the rider is carried on, level and in one pose, at a strong rider's top
/// speed, with the fuel topped up and the run's clock held (a run otherwise comes down, or ends
/// after two minutes).
class EndlessFlight {
 public:
  EndlessFlight() : m_game(1) {
    m_game.app().SetRemote("upgrade_coeff_rocket", 20.0);
    m_game.app().SetRemote("upgrade_coeff_time_rocket", 10.0);
    m_game.app().SetRemote("upgrade_coeff_jump", 20.0);
    m_game.Start(zv::GameManager::kMaxFlightLevel);
  }
  /// One frame of the flight; the processor time it took, in microseconds (the machine may be
  /// shared: time spent waiting for a processor does not count).
  double Frame() {
    if (zv::GameManager* game = zv::GameManager::Instance) {
      game->m_jetFlyForwardTimer = game->m_jetFlyForwardTime;
      game->m_runSeconds = 0.0f;
    }
    if (zv::Data::s_distanceInAir > kCarriedFrom && zv::PlayerController::Instance) Carry();
    const double t0 = ThreadMicroseconds();
    m_game.app().RunFrames(1);
    return ThreadMicroseconds() - t0;
  }
  /// Flies on to `distance` metres past the jump line; false when the flight ended before.
  bool FlyTo(float distance) {
    while (zv::Data::s_distanceInAir < distance) {
      if (zv::Data::s_isGameOver) return false;
      Frame();
    }
    return true;
  }
  /// The cost of the next `frames` frames (FrameCost), in microseconds.
  double Cost(int frames) {
    std::vector<double> lengths;
    for (int i = 0; i < frames; ++i) lengths.push_back(Frame());
    return FrameCost(lengths);
  }
  zv::Scene& scene() { return m_game.app().scene(); }

 private:
  /// Moves the rider on by one frame at kCarriedSpeed, its bodies held in their pose (kinematic),
  /// so that its part of a frame is the same at every distance.
  void Carry() {
    std::vector<std::pair<zv::Rigidbody*, glm::vec3>> bodies;
    for (zv::Rigidbody* body :
         zv::PlayerController::Instance->object().GetComponentsInChildren<zv::Rigidbody>()) {
      bodies.emplace_back(body, body->transform().position());
    }
    const glm::vec3 step{0.0f, 0.0f,
                         kCarriedSpeed * static_cast<float>(zv::Application::kHeadlessFrame)};
    // Parents come before their children: a child carried along with its parent stays where it is
    // sent.
    for (const auto& [body, at] : bodies) {
      body->SetKinematic(true);
      body->transform().SetPosition(at + step);
    }
  }

  static constexpr float kCarriedFrom = 50.0f;
  /// Metres a second: about what the strongest rider reaches under thrust.
  static constexpr float kCarriedSpeed = 1500.0f;

  Game m_game;
};

/// One whole frame of a flight (updates, physics steps, streaming) at the given distance, its cost
/// (FrameCost) and its ratio to the cost at 100 m (measured first). Streaming keeps the live
/// objects constant, so a frame far out costs what the frame at 100 m does.
void BM_FlightFrameAt(benchmark::State& state) {
  static double atHundredMetres = 0.0;
  const float target = static_cast<float>(state.range(0));
  EndlessFlight flight;
  if (!flight.FlyTo(target)) {
    state.SkipWithError("the flight ended before the distance");
    return;
  }
  std::vector<double> frames;
  for (auto _ : state) frames.push_back(flight.Frame());
  const double cost = FrameCost(frames);
  if (target <= 100.0f) atHundredMetres = cost;
  state.counters["frame_us"] = cost;
  if (atHundredMetres > 0.0) state.counters["vs_100m"] = cost / atHundredMetres;
  state.counters["rss_MB"] = ResidentMegabytes();
  state.counters["objects"] = static_cast<double>(flight.scene().objectCount());
  state.counters["active_components"] = static_cast<double>(flight.scene().activeComponentCount());
  state.counters["bodies"] = static_cast<double>(zv::PhysicsWorld::For(flight.scene()).bodyCount());
}
BENCHMARK(BM_FlightFrameAt)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(240);

/// Memory and objects over a 400 km flight: they stay flat once the flight is under way.
void BM_FlightTo400km(benchmark::State& state) {
  for (auto _ : state) {
    EndlessFlight flight;
    for (const float km : {0.1f, 100.0f, 200.0f, 400.0f}) {
      if (!flight.FlyTo(km * 1000.0f)) {
        state.SkipWithError("the flight ended early");
        return;
      }
      const std::string at = km < 1.0f ? "100m" : std::to_string(static_cast<int>(km)) + "km";
      state.counters["frame_us_" + at] = flight.Cost(240);
      state.counters["rss_MB_" + at] = ResidentMegabytes();
      state.counters["objects_" + at] = static_cast<double>(flight.scene().objectCount());
    }
  }
}
BENCHMARK(BM_FlightTo400km)->Unit(benchmark::kSecond)->Iterations(1);

/// A whole level-1 run in this process; `realtime_x` is the run's game time over its cost.
void BM_WholeLevel1Run(benchmark::State& state) {
  Game game(1);
  double played = 0.0;
  for (auto _ : state) {
    const RunResult r = game.Play(1);
    played += r.seconds;
    benchmark::DoNotOptimize(r.distance);
  }
  state.counters["realtime_x"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevel1Run)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Processor seconds of the finished child processes so far.
double ChildSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// What one run of the game binary took.
struct BinaryRun {
  double wall = 0.0;       ///< seconds
  double processor = 0.0;  ///< seconds of processor time
  nlohmann::json end;      ///< the state it printed last; empty when it failed
};

/// Runs the game binary headless on a driver script.
BinaryRun RunBinary(const std::filesystem::path& dir, const std::string& script) {
  std::filesystem::remove_all(dir / "data");
  std::ofstream(dir / "script.txt") << script;
  const std::string command =
      std::string(ZORVANE_BINARY) + " --headless --seed 1 --autoplay --consent accept" +
      " --data-dir '" + (dir / "data").string() + "' --script '" + (dir / "script.txt").string() +
      "' >'" + (dir / "out.txt").string() + "' 2>/dev/null";
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ChildSeconds();
  const int status = std::system(command.c_str());
  BinaryRun run;
  run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  run.processor = ChildSeconds() - cpu0;
  std::ifstream out(dir / "out.txt");
  std::string line;
  std::string last;
  while (std::getline(out, line)) last = line;
  if (status == 0 && !last.empty()) run.end = nlohmann::json::parse(last, nullptr, false);
  return run;
}

/// The real game binary playing self-played level-1 runs one after another (each ended at once
/// with `restart`, so no payout lifts a level): runs a second and the game's time over the wall
/// time, its start-up taken out; `realtime_x_cpu` over its processor time instead, which a
/// machine shared with other work does not stretch.
void BM_RealBinaryRuns(benchmark::State& state) {
  const int runs = static_cast<int>(state.range(0));
  const auto dir =
      std::filesystem::temp_directory_path() / ("zorvane-run-binary-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = "wait 1\nstate\n";
  const BinaryRun boot = RunBinary(dir, script);
  for (int i = 0; i < runs; ++i) script += "tap\nuntil data.s_isGameOver true 120\nrestart\n";
  script += "state\nquit\n";
  double wall = 0.0;
  double processor = 0.0;
  double played = 0.0;
  for (auto _ : state) {
    const BinaryRun run = RunBinary(dir, script);
    if (!run.end.is_object()) {
      state.SkipWithError("the game binary failed");
      break;
    }
    wall += run.wall - boot.wall;
    processor += run.processor - boot.processor;
    played += run.end.value("realTime", 0.0) - 1.0;
  }
  std::filesystem::remove_all(dir);
  if (wall <= 0.0 || processor <= 0.0) return;
  state.counters["runs_per_s"] =
      static_cast<double>(runs) * static_cast<double>(state.iterations()) / wall;
  state.counters["realtime_x"] = played / wall;
  state.counters["realtime_x_cpu"] = played / processor;
  state.counters["boot_ms"] = boot.wall * 1000.0;
}
BENCHMARK(BM_RealBinaryRuns)->Arg(20)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The distance figures take a while: a run of chosen benchmarks goes without them.
  bool filtered = false;
  for (int i = 1; i < argc; ++i)
    filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
  if (!filtered) {
    PrintFigures();
    PrintParachuteFigures();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
