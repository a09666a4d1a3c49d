// One frame of the engine with 1,000 objects, each with a per-frame and a per-step component.
#include <benchmark/benchmark.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"

namespace {

// Times whole calls to MainLoop::RunFrame on a scene whose objects each pair a Spinner, turning in
// Update, with a Mover, falling in FixedUpdate; neither touches another object, so the cost is
// that of dispatch and transform writes.
struct Spinner : zv::Component {
  float angle = 0.0f;
  void Update() override {
    angle += 90.0f * time().deltaTime();
    transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
  }
};

struct Mover : zv::Component {
  glm::vec3 velocity{0.0f, 0.0f, 5.0f};
  void FixedUpdate() override {
    velocity.y -= 9.81f * time().deltaTime();
    transform().SetLocalPosition(transform().localPosition() + velocity * time().deltaTime());
  }
};

void BM_Frame1000Objects(benchmark::State& state) {
  zv::Scene scene;
  zv::Input input;
  zv::MainLoop loop(scene, input);
  for (int i = 0; i < 1000; ++i) {
    zv::Object& o = scene.CreateObject("o" + std::to_string(i));
    o.AddComponent<Spinner>();
    o.AddComponent<Mover>();
  }
  loop.RunFrame(1.0 / 60.0);  // starts
  // The scene carries over between iterations, and the untimed frame above keeps the components'
  // start-up out of the figure.
  for (auto _ : state) loop.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
