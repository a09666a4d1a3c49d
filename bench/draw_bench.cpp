// Drawn frames in a real window at 540x960 and 1080x1920, each beside the bare frame of the same
// window (a clear and a buffer swap, the least a frame costs there), measured in the same run:
//   - a flight of a first launch;
//   - a returning player (stored settings, level 5, a skin worn): the menu, a run, the result
//     screen;
//   - a whole session of a returning player from its first frame to the menu after its last run:
//     the menu, runs, result screens, payouts and the menu again.
// Each gives the median and 99th percentile frame times, the game's median frame as a multiple of
// the bare one, and the peak memory while it ran; the first gives the time to the first drawn
// frame. Every figure comes with the GL calls of a frame as the driver sees them (GlCallCounter):
// the median and the most draw calls and state calls, the uniform lookups and uploaded bytes, and
// the share of frames that drew the shadow map again. The idle menu of the real game binary, paced
// as a player sees it, gives the processor cores it keeps busy. Runs in an X window when DISPLAY is
// set (Xvfb in CI), else with SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlCallCounter.h"
#include "platform/render/GlRenderer.h"
#include "platform/store/SqlitePrefStore.h"
#include "run/Data.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

/// Frames of the bare frame measured after the game's.
constexpr int kBareFrames = 240;
/// A run that has not ended by then is cut off.
constexpr int kRunFrameLimit = 130 * 60;
/// The menu is waited for at most this long after a run.
constexpr int kMenuFrameLimit = 20 * 60;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

/// Starts the peak over: the benchmarks run in one process, and each reports its own peak.
/// The freed heap of those before goes back to the system first.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMegabytes() {
  // The peak since the last reset where the system keeps one, else the process's whole.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // in kB
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void UseDisplayOrOffscreen() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// What a player who has played before has in the store: the measured frame rate (the render
/// features it chose), the tutorial and the quality check done, level 5, coins, and skins worn.
void SeedReturningPlayer(const fs::path& dataDir) {
  fs::create_directories(dataDir);
  zv::SqlitePrefStore store(dataDir / zv::SqlitePrefStore::kFileName);
  for (const auto& [key, value] : {std::pair<const char*, int>{"FPS", 60},
                                   {"quality_test", 1},
                                   {"isTutorialPassed", 2},
                                   {"curr_level", 5},
                                   {"num_coins", 1200},
                                   {"char_skin", 1},
                                   {"jetpack_skin", 1}}) {
    store.SetInt(key, value);
  }
  store.Save();
}

/// The game in a window of its own data directory, its frames timed one by one.
class DrawnGame {
 public:
  DrawnGame(benchmark::State& state, const std::function<void(const fs::path&)>& seed) {
    UseDisplayOrOffscreen();
    ResetPeak();
    m_dir = fs::temp_directory_path() / ("zorvane-draw-bench-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    if (seed) seed(m_dir);
    zv::AppOptions options;
    options.dataDir = m_dir.string();
    options.consent = "accept";
    options.autoplay = true;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    const Clock::time_point start = Clock::now();
    m_app = std::make_unique<zv::Application>(options);
    if (!m_app->Boot() || !m_app->hasWindow()) return;
    Frame();
    m_firstFrame = Milliseconds(Clock::now() - start);
    ClearFrames();
  }
  ~DrawnGame() {
    m_app.reset();
    fs::remove_all(m_dir);
  }

  bool ready() const { return m_firstFrame > 0.0; }
  double firstFrame() const { return m_firstFrame; }
  zv::Application& app() { return *m_app; }
  std::vector<double>& frames() { return m_frames; }
  /// The GL calls of the frames timed since the last ClearFrames, as `prefix`_draws (median),
  /// `prefix`_draws_max, `prefix`_gl_state (median), `prefix`_gl_state_max, the median uniform
  /// lookups and kilobytes uploaded, and the share of frames that drew the shadow map.
  void ReportCalls(benchmark::State& state, const std::string& prefix) const {
    std::vector<double> draws, calls, lookups, kilobytes;
    for (const zv::GlCallCounter::Counts& c : m_calls) {
      draws.push_back(static_cast<double>(c.draws));
      calls.push_back(static_cast<double>(c.state));
      lookups.push_back(static_cast<double>(c.uniformLookups));
      kilobytes.push_back(static_cast<double>(c.uploadedBytes) / 1024.0);
    }
    const std::string p = prefix.empty() ? "" : prefix + "_";
    state.counters[p + "draws"] = Percentile(draws, 0.5);
    state.counters[p + "draws_max"] = Percentile(draws, 1.0);
    state.counters[p + "gl_state"] = Percentile(calls, 0.5);
    state.counters[p + "gl_state_max"] = Percentile(calls, 1.0);
    state.counters[p + "uniform_lookups"] = Percentile(lookups, 0.5);
    state.counters[p + "upload_KB"] = Percentile(kilobytes, 0.5);
    const auto redraws = std::count(m_shadowRedraws.begin(), m_shadowRedraws.end(), true);
    state.counters[p + "shadow_redraws"] =
        m_shadowRedraws.empty()
            ? 0.0
            : static_cast<double>(redraws) / static_cast<double>(m_shadowRedraws.size());
  }

  /// One frame of the game: events, updates, drawing, swap. Returns its length in milliseconds.
  double Frame() {
    const zv::GlCallCounter::Counts calls = zv::GlCallCounter::Total();
    const std::uint64_t shadowDraws = ShadowDraws();
    const Clock::time_point t0 = Clock::now();
    m_app->RunFrame();
    m_frames.push_back(Milliseconds(Clock::now() - t0));
    m_calls.push_back(zv::GlCallCounter::Total() - calls);
    m_shadowRedraws.push_back(ShadowDraws() != shadowDraws);
    return m_frames.back();
  }
  /// Forgets the frames timed so far.
  void ClearFrames() {
    m_frames.clear();
    m_calls.clear();
    m_shadowRedraws.clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// A tap at the centre of the screen, over two frames.
  void Tap() {
    m_app->Pointer(zv::PointerEvent::Type::Down);
    Frame();
    m_app->Pointer(zv::PointerEvent::Type::Up);
    Frame();
  }
  /// Frames until the run ends (self-played).
  void UntilRunEnds() {
    for (int i = 0; i < kRunFrameLimit && !zv::Data::s_isGameOver; ++i) Frame();
  }
  /// Frames until the main menu shows again (after the payout and any offer, which self-play
  /// takes and declines by itself), then half a second of it.
  void UntilMenu() {
    const nlohmann::json::json_pointer visible("/windows/WndMainMenu/visible");
    for (int i = 0; i < kMenuFrameLimit; ++i) {
      const nlohmann::json windows = m_app->State("windows");
      if (windows.contains(visible) && windows.at(visible) == true) break;
      Frame();
    }
    Frames(30);
  }
  /// Median and 99th percentile of the bare frames of this window: a clear and a swap.
  std::pair<double, double> BareFrames() {
    zv::GameWindow& window = *m_app->window();
    std::vector<double> bare;
    for (int i = 0; i < kBareFrames; ++i) {
      const Clock::time_point t0 = Clock::now();
      window.BeginFrame();
      window.Clear({0.5f, 0.7f, 0.9f, 1.0f});
      window.EndFrame();
      window.Swap();
      bare.push_back(Milliseconds(Clock::now() - t0));
    }
    return {Percentile(bare, 0.5), Percentile(bare, 0.99)};
  }
  /// The figures of `frames` beside the bare frame of the window.
  void Report(benchmark::State& state, const std::vector<double>& frames) {
    const auto [bareMedian, bareP99] = BareFrames();
    const double median = Percentile(frames, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["bare_ms"] = bareMedian;
    state.counters["bare_p99_ms"] = bareP99;
    state.counters["x_bare"] = bareMedian > 0.0 ? median / bareMedian : 0.0;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["peak_MB"] = PeakMegabytes();
  }

 private:
  fs::path m_dir;
  std::unique_ptr<zv::Application> m_app;
  /// The shadow map's drawings so far.
  std::uint64_t ShadowDraws() const {
    return m_app->renderer() ? m_app->renderer()->shadowMapDrawCount() : 0;
  }

  std::vector<double> m_frames;
  std::vector<zv::GlCallCounter::Counts> m_calls;
  std::vector<bool> m_shadowRedraws;
  double m_firstFrame = 0.0;
};

/// Whether the game's window opened; the benchmark is skipped otherwise.
bool Opened(benchmark::State& state, const DrawnGame& game) {
  if (!game.ready()) state.SkipWithError("no game window could be opened");
  return game.ready();
}

/// A first launch: past the loading screen, a tap, then five seconds of the self-played flight.
void BM_DrawnFlightFrame(benchmark::State& state) {
  DrawnGame game(state, nullptr);
  if (!Opened(state, game)) return;
  for (auto _ : state) {
    game.Frames(90);
    game.Tap();
    game.Frames(150);
    game.ClearFrames();
    game.Frames(300);
  }
  game.ReportCalls(state, "");
  game.Report(state, game.frames());
  state.counters["first_frame_ms"] = game.firstFrame();
}
BENCHMARK(BM_DrawnFlightFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

/// A returning player: two seconds of the menu, a self-played run, three seconds of the result
/// screen counting up (self-play off, so that it stays), each phase's median on its own.
void BM_ReturningPlayer(benchmark::State& state) {
  DrawnGame game(state, SeedReturningPlayer);
  if (!Opened(state, game)) return;
  std::vector<double> all;
  for (auto _ : state) {
    const auto phase = [&](const char* name, const std::function<void()>& play) {
      game.ClearFrames();
      play();
      state.counters[std::string(name) + "_ms"] = Percentile(game.frames(), 0.5);
      game.ReportCalls(state, name);
      all.insert(all.end(), game.frames().begin(), game.frames().end());
    };
    phase("menu", [&] { game.Frames(120); });
    phase("run", [&] {
      game.Tap();
      game.UntilRunEnds();
    });
    game.app().SetAutoPlay(false);
    phase("result", [&] { game.Frames(180); });
  }
  game.Report(state, all);
  state.counters["first_frame_ms"] = game.firstFrame();
}
BENCHMARK(BM_ReturningPlayer)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

/// A returning player's whole session: every frame from the first, through the menu, two
/// self-played runs, their result screens (each paid out by itself) and the menu between them.
void BM_WholeSession(benchmark::State& state) {
  DrawnGame game(state, SeedReturningPlayer);
  if (!Opened(state, game)) return;
  game.frames().insert(game.frames().begin(), game.firstFrame());
  for (auto _ : state) {
    game.Frames(90);
    for (int run = 0; run < 2; ++run) {
      game.Tap();
      game.UntilRunEnds();
      game.UntilMenu();
    }
  }
  game.ReportCalls(state, "");
  game.Report(state, game.frames());
}
BENCHMARK(BM_WholeSession)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

/// Processor time of a process (user and system), in seconds.
double ProcessSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  double ticks = 0.0;
  // utime and stime are the 14th and 15th fields; the command name (2nd) holds no spaces here.
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The real game binary idling in the menu of a returning player at its own pace (vertical sync,
/// or the frame clock where the driver has none): the processor cores it keeps busy, all its
/// threads together, over ten seconds once it has settled.
void BM_IdleMenu(benchmark::State& state) {
  UseDisplayOrOffscreen();
  const fs::path dir =
      fs::temp_directory_path() / ("zorvane-idle-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SeedReturningPlayer(dir / "data");
  const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  double cores = 0.0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The game's log stays out of the benchmark's output.
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        _exit(126);
      execl(ZORVANE_BINARY, ZORVANE_BINARY, "--consent", "accept", "--size", size.c_str(),
            "--data-dir", (dir / "data").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double before = ProcessSeconds(pid);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    cores =
        (ProcessSeconds(pid) - before) / std::chrono::duration<double>(Clock::now() - t0).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  fs::remove_all(dir);
  state.counters["cores"] = cores;
}
BENCHMARK(BM_IdleMenu)->Args({540, 960})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
