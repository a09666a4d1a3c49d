// One frame of the in-run display with every one of its effects running: the frame's updates and
// effects, the layout of every element (what the renderer computes) and one hit test.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "app/Application.h"
#include "flow/GameManager.h"
#include "fx/EffectProc.h"
#include "fx/FxScaleLoop.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/Data.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"

namespace {

void BM_InRunDisplayFrame(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zorvane-ui-bench-" + std::to_string(::getpid()));
  // A process id can come round again, so a directory left by an earlier run that broke off is
  // removed first and the game starts on an empty save.
  std::filesystem::remove_all(dir);
  zv::AppOptions options;
  // Without a window RunFrame draws nothing, which is why the loop below asks for the layout
  // itself.
  options.headless = true;
  options.dataDir = dir.string();
  options.consent = "accept";
  {
    // The application lives in this inner block because its destructor still saves into the
    // directory, which may be removed only afterwards.
    zv::Application app(options);
    app.Boot();
    app.RunFrames(2);
    zv::UIProc& ui = *zv::UIProc::Instance();
    ui.ShowMainMenu(false);
    zv::GameUI& display = *ui.m_gameUI;
    zv::Data::s_isGrounded = false;
    zv::Data::s_distanceInAir = 250.0f;
    zv::Data::s_playerPosition = {0.0f, 30.0f, 260.0f};
    zv::GameManager::Instance->m_jetFlyForwardTime = 4.0f;
    zv::GameManager::Instance->m_jetFlyForwardTimer = 2.0f;
    display.ShowFuelBar(true);
    display.ShowDiamonds(true, 10);
    display.ShowButtonNext(1, true);
    // Gathered once, outside the timing; elements created later would not be in the sum.
    std::vector<zv::RectTransform*> rects = app.scene().FindObjectsOfType<zv::RectTransform>();
    zv::EventSystem& events = *zv::EventSystem::current;

    // Keeps every effect of the display busy: the texts, the counter, the bar and its warning.
    auto restart = [&] {
      display.AddDiamonds(10, 40, 0.0f);
      zv::Data::s_firstJumpFactor = 1.0f;
      display.StartFxPerfect();
      display.StartFxGood();
      display.StartFxFail();
      display.ShowFuelBar(false);
      display.ShowFuelBar(true);
      zv::EffectProc::GetProc(display.m_txtDistance->object())
          .Add<zv::FxScaleLoop>(0.9f, 1.1f, 6.0f);
    };
    restart();
    int frame = 0;
    for (auto _ : state) {
      // The effects run out, so they are started again at iterations 60, 120 and so on, with the
      // clock stopped to keep the setup out of the figure.
      if (++frame % 60 == 0) {
        state.PauseTiming();
        // The scale loop does not end by itself: the old one is cleared before restart() adds the
        // next.
        zv::EffectProc::GetProc(display.m_txtDistance->object()).ClearEffects();
        restart();
        state.ResumeTiming();
      }
      app.RunFrame();
      glm::vec2 sum{0.0f};
      // Summing the positions and handing the result to DoNotOptimize keeps the compiler from
      // dropping the layout work.
      for (zv::RectTransform* r : rects) sum += r->canvasPosition();
      benchmark::DoNotOptimize(sum);
      benchmark::DoNotOptimize(events.Raycast({270.0f, 480.0f}));
    }
    state.counters["elements"] = static_cast<double>(rects.size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InRunDisplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
