// One frame of a window-like scene: 40 objects, each pulsing (scale loop) beside a count-up, a
// fade and then a move, queued again as soon as they are over.
#include <benchmark/benchmark.h>

#include "fx/EffectProc.h"
#include "fx/FxMoveTo.h"
#include "fx/FxOpacity.h"
#include "fx/FxScaleLoop.h"
#include "fx/FxScore.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace {

/// Queues the count-up, the fade and the move again whenever only the pulse is left.
struct Replay : zv::Component {
  zv::EffectProc* proc = nullptr;
  float x = 0.0f;
  void Queue() {
    proc->Add<zv::FxScore>(0, 1000, "+{0}", 0.5f);
    proc->Add<zv::FxOpacity>(0.0f, 1.0f, 0.5f, false);
    x = x > 0.0f ? 0.0f : 100.0f;
    proc->Add<zv::FxMoveTo>(glm::vec3(x, 0.0f, 0.0f), true, 0.3f, false);
  }
  void Update() override {
    if (proc->effects().size() <= 1) Queue();
  }
};

void BM_EffectsFrame40Objects(benchmark::State& state) {
  zv::Scene scene;
  zv::Input input;
  zv::MainLoop loop(scene, input);
  zv::Object& canvas = scene.CreateObject("canvas");
  for (int i = 0; i < 40; ++i) {
    zv::Object& o = scene.CreateObject("item" + std::to_string(i), &canvas);
    o.AddComponent<zv::Text>();
    zv::EffectProc& proc = zv::EffectProc::GetProc(o);
    proc.Add<zv::FxScaleLoop>(0.95f, 1.05f, 4.0f);
    Replay& replay = o.AddComponent<Replay>();
    replay.proc = &proc;
    replay.Queue();
  }
  loop.RunFrame(1.0 / 60.0);  // starts
  for (auto _ : state) loop.RunFrame(1.0 / 60.0);
  if (canvas.child(0)->GetComponent<zv::Text>()->text.empty()) {
    state.SkipWithError("the effects did not run");
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_EffectsFrame40Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
