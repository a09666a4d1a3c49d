/*
 * Reads the game's live singletons and statics into JSON, one value for each section of the
 * driver's state. AddSections registers the readers under their section names without calling
 * them, so the values are gathered when a section is asked for. The section name is also the first
 * part of the dotted path in the driver's `until`, so renaming a section or a key breaks scripts
 * that wait on it.
 */
#include "app/DriverState.h"

#include <unistd.h>

#include <fstream>

#include "app/Application.h"
#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "fx/Effect.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/RewardedVideoSdk.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/CameraController.h"
#include "world/LevelController.h"
#include "world/MapController.h"

namespace zv::DriverState {
namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

/// The process's resident memory in kilobytes, from the kernel's account (0 where there is none).
long ResidentKilobytes() {
  // The first two fields are the total and the resident size in pages; the total is read just to
  // reach the second. With 4096-byte pages, 250 resident pages give 250 * 4 = 1000.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// The class is written zv::Data because this function hides the plain name inside the namespace.
nlohmann::json Data() {
  return nlohmann::json{{"s_playerPosition", Vec(zv::Data::s_playerPosition)},
                        {"s_jumpLinePositionZ", zv::Data::s_jumpLinePositionZ},
                        {"s_firstJumpFactor", zv::Data::s_firstJumpFactor},
                        {"s_velocity", Vec(zv::Data::s_velocity)},
                        {"s_distanceInAir", zv::Data::s_distanceInAir},
                        {"s_isGrounded", zv::Data::s_isGrounded},
                        {"s_isGameOver", zv::Data::s_isGameOver},
                        {"s_isButtonPressed", zv::Data::s_isButtonPressed}};
}

// Keys depend on what exists: the pelvis values are left out without a pelvis body, and `fuel`
// without a GameManager. A script waiting on one of them then sees it as absent, not as zero.
nlohmann::json Rider() {
  nlohmann::json out = nlohmann::json::object();
  const PlayerController* rider = PlayerController::Instance;
  if (!rider) return out;
  out["m_jumpState"] = rider->m_jumpState;
  out["m_roadState"] = rider->m_roadState;
  out["m_isWaiting"] = rider->m_isWaiting;
  out["m_isOnBike"] = rider->m_isOnBike;
  out["m_isCrashed"] = rider->m_isCrashed;
  out["m_isRocketLaunchUsed"] = rider->m_isRocketLaunchUsed;
  out["m_isOnUpFly"] = rider->m_isOnUpFly;
  if (const Rigidbody* pelvis = rider->m_ragdollPelvis.get()) {
    out["pelvisPosition"] = Vec(pelvis->position());
    out["pelvisVelocity"] = Vec(pelvis->velocity());
  }
  if (const GameManager* gm = GameManager::Instance) out["fuel"] = gm->m_jetFlyForwardTimer;
  return out;
}

nlohmann::json Camera() {
  nlohmann::json out = nlohmann::json::object();
  const CameraController* rig = CameraController::Instance;
  if (!rig) return out;
  out["position"] = Vec(rig->transform().position());
  // A rig without a camera still reports its position, and the lens fields are left out.
  // zv::Camera is spelled out because the function's own name hides the class here.
  if (const zv::Camera* camera = rig->m_camera.get()) {
    out["farClip"] = camera->farClipPlane;
    out["orthographic"] = camera->orthographic;
    out["fieldOfView"] = camera->fieldOfView;
  }
  return out;
}

nlohmann::json Level() {
  nlohmann::json out = nlohmann::json::object();
  const LevelController* level = LevelController::Instance;
  if (!level) return out;
  // Empty references are skipped, so the array can be shorter than the list, and an index in it
  // need not be the index in the list.
  const auto zs = [](const auto& list) {
    nlohmann::json a = nlohmann::json::array();
    for (const Ref<Object>& o : list) {
      if (o) a.push_back(o->transform().position().z);
    }
    return a;
  };
  out["m_jumpersList"] = zs(level->m_jumpersList);
  out["m_bikeDriversList"] = zs(level->m_bikeDriversList);
  out["m_mapIndex"] = level->m_mapIndex;
  return out;
}

nlohmann::json Map() {
  nlohmann::json out = nlohmann::json::object();
  if (const MapController* map = MapController::Instance) {
    out["m_index"] = map->m_index;
    out["tiles"] = map->m_levelPrefabs.size();
  }
  return out;
}

// The two counts have different sources: `impressions` comes from the SDK object,
// `ad_impr_rewarded` from the stored properties.
nlohmann::json Ads(const RewardedVideoSdk& ads) {
  return nlohmann::json{{"ready", ads.isReady()},
                        {"showing", ads.isShowing()},
                        {"impressions", ads.impressions()},
                        {"ad_impr_rewarded", Stats::Instance().GetParamInt("ad_impr_rewarded", 0)}};
}

nlohmann::json Process(const Scene& scene) {
  return nlohmann::json{{"rss_kb", ResidentKilobytes()},
                        {"objects", scene.objectCount()},
                        {"components", scene.componentCount()},
                        {"effects", Effect::LiveCount()}};
}

// The lambdas keep a plain pointer to the application, so it must outlive its sections.
// `time_scale` is a bare number rather than an object, so its path has no dot.
void AddSections(Application& app) {
  Application* a = &app;
  app.AddStateSection("time_scale", [a] { return nlohmann::json(a->scene().time().timeScale); });
  app.AddStateSection("data", &Data);
  app.AddStateSection("rider", &Rider);
  app.AddStateSection("camera", &Camera);
  app.AddStateSection("level", &Level);
  app.AddStateSection("map", &Map);
  app.AddStateSection("windows", [a] { return UiAutomation::WindowsState(a->scene()); });
  app.AddStateSection("ads", [a] { return Ads(a->ads()); });
  app.AddStateSection("process", [a] { return Process(a->scene()); });
}

}  // namespace zv::DriverState
