// Drawn frames of a self-played flight in a real window: the whole frame (events, game update,
// 3D and interface drawing, buffer swap) at two window sizes, with the median and 99th
// percentile frame times, the time from start to the first drawn frame and the peak memory of
// the process. Runs in an X window when DISPLAY is set (Xvfb in CI), else with SDL's offscreen
// driver.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/Application.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double PeakMegabytes() {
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

void BM_DrawnFlightFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dir =
      std::filesystem::temp_directory_path() / ("zorvane-draw-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  zv::AppOptions options;
  options.dataDir = dir.string();
  options.consent = "accept";
  options.autoplay = true;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  std::vector<double> frames;
  double firstFrame = 0.0;
  {
    const Clock::time_point start = Clock::now();
    zv::Application app(options);
    if (!app.Boot() || !app.hasWindow()) {
      state.SkipWithError("no game window could be opened");
      return;
    }
    app.RunFrame();
    firstFrame = Milliseconds(Clock::now() - start);
    // Past the loading screen, then a tap: self-play rides, launches and flies.
    app.RunFor(1.5);
    app.Pointer(zv::PointerEvent::Type::Down);
    app.Pointer(zv::PointerEvent::Type::Up);
    app.RunFor(2.5);
    for (auto _ : state) {
      const Clock::time_point t0 = Clock::now();
      app.RunFrame();
      frames.push_back(Milliseconds(Clock::now() - t0));
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["first_frame_ms"] = firstFrame;
  state.counters["peak_MB"] = PeakMegabytes();
}

// Five seconds of flight at 60 frames a second.
BENCHMARK(BM_DrawnFlightFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
