#include "content/BootScene.h"

#include "content/CameraRigContent.h"
#include "content/CatalogueContent.h"
#include "content/LevelContent.h"
#include "content/MarkerContent.h"
#include "content/OutToTemplate.h"
#include "content/RampContent.h"
#include "content/RiderRig.h"
#include "content/SoundsContent.h"
#include "content/TileContent.h"
#include "content/UiScene.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/RemoteSettings.h"
#include "progress/RemoteRanges.h"
#include "run/Data.h"
#include "services/AutoQuality.h"
#include "services/DeviceAnalyticsActivation.h"
#include "services/MusicPlayer.h"
#include "services/NativeRateInApp.h"
#include "services/QualitySwitcher.h"
#include "services/ResolutionTuner.h"
#include "services/SoundsMan.h"
#include "services/TimerCall.h"
#include "services/VibroProc.h"
#include "ui/BGColor.h"
#include "ui/CameraScaler.h"
#include "ui/UIProc.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"
#include "world/ClearSight.h"
#include "world/DownCircle.h"
#include "world/LevelController.h"
#include "world/MapController.h"
#include "world/RunGhost.h"
#include "world/RunJuice.h"

namespace zv {

namespace {
/// The camera's vertical field of view on screens that are not tall.
constexpr float kContentFieldOfView = 60.0f;
/// Degrees the camera looks down.
constexpr float kCameraTilt = 12.0f;
constexpr glm::vec4 kSkyTop{0.24f, 0.52f, 0.92f, 1.0f};
constexpr glm::vec4 kSkyHorizon{0.80f, 0.90f, 0.98f, 1.0f};

/// The services' components and the sounds, which everything after them may use.
void BuildServices(Scene& scene) {
  // Tuning values from outside are held to their designed ranges before anything reads them.
  if (RemoteSettings* remote = Platform::Services().remote) remote->SetRanges(RemoteRanges());
  Object& services = scene.CreateObject("Services");
  services.AddComponent<TimerCall>();
  services.AddComponent<NativeRateInApp>();
  services.AddComponent<VibroProc>();
  services.AddComponent<DeviceAnalyticsActivation>();
  services.AddComponent<ResolutionTuner>();
  services.AddComponent<AutoQuality>();
  services.AddComponent<QualitySwitcher>();

  scene.Instantiate(Template{"SoundsMan", [](Object& root) {
                               BuildSounds(root);
                               root.AddComponent<SoundsMan>();
                               if (Object* music = root.Find(MusicPlayer::kClipName)) {
                                 root.AddComponent<MusicPlayer>().m_music =
                                     Ref<AudioSource>(music->GetComponent<AudioSource>());
                               }
                             }});
}

/// White streaks rushing past the camera, shown by the rig while the rider is fast; the rig turns
/// the object so that they run along its z against the rider's flight.
Object& BuildWind(Scene& scene, Object& rig) {
  Object& wind = scene.CreateObject("Wind", &rig);
  wind.AddComponentWith<ParticleEmitter>([](ParticleEmitter& e) {
    e.ratePerSecond = 150.0f;
    e.lifetime = 0.35f;
    e.startSpeed = 18.0f;
    e.direction = {0.0f, 0.0f, 1.0f};
    e.startRadius = 6.0f;
    e.worldSpace = false;
    e.stretch = 0.05f;
    e.startSize = 0.05f;
    e.endSize = 0.05f;
    e.startColor = {1.0f, 1.0f, 1.0f, 0.7f};
    e.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    e.maxParticles = 80;
  });
  wind.SetActive(false);
  return wind;
}

/// The camera rig that follows the rider, tilted down at the track; returns the camera, which
/// hangs under it at rest because every reset puts the camera's own pose back to the rig's.
Object& BuildCameraRig(Scene& scene, const CameraTuning& tuning) {
  Object& rig = scene.CreateObject("CameraRig");
  rig.transform().SetLocalEulerAngles({kCameraTilt, 0.0f, 0.0f});
  Object& camera = scene.CreateObject("Main Camera", &rig);
  auto& lens = camera.AddComponent<Camera>();
  lens.fieldOfView = kContentFieldOfView;
  camera.AddComponent<CameraScaler>();
  Object& wind = BuildWind(scene, rig);
  AddCameraRigAnimation(rig, camera.name());
  rig.AddComponentWith<CameraController>([&](CameraController& c) {
    c.m_camera = Ref<Camera>(&lens);
    c.m_windFx = Ref<Object>(&wind);
    c._cameraStartOffset = tuning._cameraStartOffset;
    c._cameraDefaultOffset = tuning._cameraDefaultOffset;
  });
  rig.AddComponent<RunJuice>();
  rig.AddComponent<ClearSight>();
  return camera;
}

/// What the camera draws behind the world: the sky, and the backdrop whose two colours BGColor
/// sets (the shop's view draws it).
void BuildBackdrop(Scene& scene, Object& camera) {
  // A gradient, deep blue overhead to a pale horizon.
  Object& sky = scene.CreateObject("Sky", &camera);
  auto skyMaterial = std::make_shared<Material>();
  skyMaterial->SetColor(BGColor::kColor0, kSkyTop);
  skyMaterial->SetColor(BGColor::kColor1, kSkyHorizon);
  sky.AddComponent<SpriteRenderer>().material = skyMaterial;

  Object& background = scene.CreateObject("Background", &camera);
  background.AddComponent<SpriteRenderer>().material = std::make_shared<Material>();
  background.AddComponent<BGColor>();
}

/// The catalogue, the ramp, the level with its rider and the ground, from their content files;
/// returns the rider's settings, whose flight tuning the game manager takes.
RiderSettings BuildWorld(Scene& scene, const LevelContentSettings& level) {
  // The catalogue first: the level controller looks it up when it is created.
  BuildCatalogue(scene.CreateObject("Catalogue"));
  // The ramp is the scene's, built once; every run's rider starts at its top.
  const RampSettings ramp = LoadRamp(RampPath());
  BuildRamp(scene.CreateObject("Ramp"), ramp,
            level.level.m_jumpZonePositionZ + level.level.m_obstaclePositionZ);
  RiderSettings rider = LoadRiderSettings(RiderPath());
  rider.start = RiderStartPosition(ramp);
  BuildLevelController(scene.CreateObject("Level"), level.level, *AssetsContainer::Instance,
                       RiderTemplate(rider));
  BuildGroundMap(scene.CreateObject("Map"), level.map);
  BuildGroundCircle(scene.CreateObject("DownCircle"), level.circle);
  return rider;
}

}  // namespace

void BuildBootScene(Scene& scene) {
  BuildServices(scene);
  const LevelContentSettings level = LoadLevelContent(LevelPath());
  BuildBackdrop(scene, BuildCameraRig(scene, level.camera));
  const RiderSettings rider = BuildWorld(scene, level);

  Object& game = scene.CreateObject("Game");
  game.AddComponent<Data>();
  ApplyFlightTuning(game.AddComponent<GameManager>(), rider.flight);
  Game& gameComponent = game.AddComponent<Game>();
  game.AddComponent<RunGhost>();

  UIProc& ui = BuildUserInterface(scene, OutToTemplate());
  gameComponent.m_ui = Ref<UIProc>(&ui);
}

}  // namespace zv
