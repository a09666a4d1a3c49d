#include "content/BootScene.h"

#include "platform/Scene.h"
#include "services/NativeRateInApp.h"
#include "services/TimerCall.h"
#include "ui/OutTo.h"

namespace zv {

void BuildBootScene(Scene& scene, bool developmentBuild) {
  Object& services = scene.CreateObject("Services");
  services.AddComponent<TimerCall>();
  services.AddComponent<NativeRateInApp>();
  if (developmentBuild) {
    Object& console = scene.CreateObject("OutTo");
    auto& outTo = console.AddComponent<OutTo>();
    outTo.SetInstancedObj(&outTo);
  }
}

}  // namespace zv
