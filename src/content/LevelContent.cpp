/*
 * Turns the level's JSON file into settings, and builds the templates and the controller that run
 * on such settings. LoadLevelContent starts from the built-in values, lays the file's sections
 * over them one after another, and puts a reversed gap range back. BuildLevelController then gives
 * the controller its rider, start and sign templates, the tuning, and the first level's target
 * lists. Nothing here is kept between calls.
 */
#include "content/LevelContent.h"

#include <utility>

#include "content/DesignerFile.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilders.h"
#include "player/PlayerController.h"
#include "world/AssetsContainer.h"
#include "world/LevelController.h"

namespace zv {
namespace {

// Restores both ends when they cross, even if the file set only one of them. With built-in ends of
// 10 and 20, a file that gives only a minimum of 30 makes 30 > 20, and the pair returns to 10 and
// 20. Equal ends pass.
template <typename T>
void KeepOrdered(const std::string& path, const char* what, T& lo, T& hi, T builtInLo,
                 T builtInHi) {
  if (lo <= hi) return;
  Log::Warn("Level {}: the {} range is reversed; using its built-in values", path, what);
  lo = builtInLo;
  hi = builtInHi;
}

}  // namespace

std::string LevelPath() { return std::string(ZORVANE_ASSETS_DIR) + "/level.json"; }

LevelContentSettings LoadLevelContent(const std::string& path) {
  LevelContentSettings s;
  const std::optional<nlohmann::json> root = ReadDesignerFile(path, "Level");
  if (!root) return s;
  LevelTuning& t = s.level;
  ZV_READ_TUNABLES(ZV_LEVEL_TUNING, TuningSection(*root, path, "Level", "LevelController"), t);
  // By now `t` may hold the file's values, so the fallbacks come from a fresh LevelTuning.
  const LevelTuning builtIn;
  KeepOrdered(path, "jumper gap", t.m_jumperMinDistance, t.m_jumperMaxDistance,
              builtIn.m_jumperMinDistance, builtIn.m_jumperMaxDistance);
  KeepOrdered(path, "bike-driver gap", t.m_dynamicTargetMinDistance, t.m_dynamicTargetMaxDistance,
              builtIn.m_dynamicTargetMinDistance, builtIn.m_dynamicTargetMaxDistance);
  ZV_READ_TUNABLES(ZV_CAMERA_TUNING, TuningSection(*root, path, "Level", "CameraController"),
                   s.camera);
  MapSettings& m = s.map;
  const TuningSection map(*root, path, "Level", "MapController");
  map.Read("m_mapOffset", m.m_mapOffset, 0.0, kTunableMax);
  map.Read("m_finalPrefabLenght", m.m_finalPrefabLenght, 1.0, kTunableMax);
  // The map's advance reads three tiles at a time.
  map.Read("tiles", m.tiles, 3.0, kTunableMax);
  CircleSettings& c = s.circle;
  const TuningSection circle(*root, path, "Level", "DownCircle");
  circle.Read("m_minScale", c.m_minScale, 0.0, kTunableMax);
  circle.Read("m_maxScale", c.m_maxScale, 0.0, kTunableMax);
  circle.Read("m_maxScaleHeight", c.m_maxScaleHeight, 0.1, kTunableMax);
  return s;
}

Template PlaceholderRiderTemplate() {
  return Template{"Player", [](Object& root) {
                    root.SetTag("Player");
                    AddShape(root, "CylinderRider", {0.0f, 1.0f, 0.0f}, {0.5f, 1.8f, 0.5f});
                    root.AddComponent<PlayerController>();
                  }};
}

Template JumpZoneTemplate() {
  return Template{
      "JumpZone", [](Object& root) {
        root.SetTag("ReadyZone");
        Object& zone = AddShape(root, "BoxZone", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f});
        // The collider sits on this child rather than on the root, so the child carries the tag
        // too and a test on the collider's own object finds it.
        zone.SetTag("ReadyZone");
        zone.AddComponent<BoxCollider>().SetTrigger(true);
      }};
}

Template JumpLineObstacleTemplate() {
  return Template{"JumpLineObstacle", [](Object& root) {
                    root.SetTag("Obstacle");
                    // Centred at y = 0.05 and 0.1 tall, the bar spans 0 to 0.1 and so rests on the
                    // ground plane.
                    AddSolid(root, "BoxLine", {0.0f, 0.05f, 0.0f}, {8.0f, 0.1f, 0.4f});
                  }};
}

LevelController& BuildLevelController(Object& root, const LevelTuning& t,
                                      const AssetsContainer& catalogue, Template rider) {
  return root.AddComponentWith<LevelController>([&](LevelController& c) {
    c._playerPrefab = std::move(rider);
    c._jumpZonePrefab = JumpZoneTemplate();
    c._obstaclePrefab = JumpLineObstacleTemplate();
    c._currentFlySignPrefab = CurrentFlySignTemplate();
    c._maxFlySignPrefab = MaxFlySignTemplate();
    // The cast assigns only the LevelTuning part of the controller, so the templates set above
    // stay as they are.
    static_cast<LevelTuning&>(c) = t;
    // front() needs a non-empty list. With no levels, the three lists keep what the controller was
    // constructed with.
    if (!catalogue.Levels.empty()) {
      const TargetPrefabs& first = catalogue.Levels.front().gradesObjects;
      c.m_dynamicPrefabs = first.dynamic;
      c.m_staticBouncePrefabs = first.staticBounce;
      c.m_staticDeathPrefabs = first.staticDeath;
    }
  });
}

}  // namespace zv
