#include "content/BootScene.h"

#include "content/OutToTemplate.h"
#include "content/SoundsContent.h"
#include "content/UiScene.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "services/DeviceAnalyticsActivation.h"
#include "services/NativeRateInApp.h"
#include "services/SoundsMan.h"
#include "services/TimerCall.h"
#include "services/VibroProc.h"
#include "ui/BGColor.h"
#include "ui/CameraScaler.h"
#include "ui/UIProc.h"
#include "world/CameraController.h"
#include "world/MapController.h"

namespace zv {

namespace {
/// The camera's vertical field of view on screens that are not tall.
constexpr float kContentFieldOfView = 60.0f;
}  // namespace

void BuildBootScene(Scene& scene) {
  Object& services = scene.CreateObject("Services");
  services.AddComponent<TimerCall>();
  services.AddComponent<NativeRateInApp>();
  services.AddComponent<VibroProc>();
  services.AddComponent<DeviceAnalyticsActivation>();

  scene.Instantiate(Template{"SoundsMan", [](Object& root) {
                               BuildSounds(root);
                               root.AddComponent<SoundsMan>();
                             }});

  Object& camera = scene.CreateObject("Main Camera");
  camera.transform().SetLocalPosition({0.0f, 6.0f, -12.0f});
  camera.AddComponent<Camera>().fieldOfView = kContentFieldOfView;
  camera.AddComponent<CameraScaler>();
  camera.AddComponent<CameraController>();

  // The sky: a gradient behind the world.
  Object& background = scene.CreateObject("Background", &camera);
  background.AddComponent<SpriteRenderer>().material = std::make_shared<Material>();
  background.AddComponent<BGColor>();

  scene.CreateObject("Map").AddComponent<MapController>();

  Object& game = scene.CreateObject("Game");
  game.AddComponent<Data>();
  game.AddComponent<GameManager>();
  Game& gameComponent = game.AddComponent<Game>();

  UIProc& ui = BuildUserInterface(scene, OutToTemplate());
  gameComponent.m_ui = Ref<UIProc>(&ui);
}

}  // namespace zv
