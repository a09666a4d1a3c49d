#include "content/LevelContent.h"

#include <utility>

#include "content/CatalogueContent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "player/PlayerController.h"
#include "world/AssetsContainer.h"
#include "world/LevelController.h"

namespace zv {
namespace {

/// One tunable value of the file: its key and where it goes.
struct Field {
  const char* key;
  float* real = nullptr;
  int* whole = nullptr;
  /// Values below this are refused.
  double min = 0.0;
};

/// Applies the fields of `section` (an object under `name` in the file) over their built-in
/// values, logging one line per faulty value.
void ApplySection(const nlohmann::json& root, const std::string& path, const char* name,
                  std::initializer_list<Field> fields) {
  const auto section = root.find(name);
  if (section == root.end()) return;
  if (!section->is_object()) {
    Log::Warn("Level {}: \"{}\" is not an object; using its built-in values", path, name);
    return;
  }
  for (const Field& f : fields) {
    const auto it = section->find(f.key);
    if (it == section->end()) continue;
    const char* fault = nullptr;
    if (!it->is_number()) {
      fault = "is not a number";
    } else if (f.whole && !it->is_number_integer()) {
      fault = "is not a whole number";
    } else if (it->get<double>() < f.min || it->get<double>() > 100000.0) {
      fault = "is out of range";
    }
    if (fault) {
      Log::Warn("Level {}: \"{}.{}\" {}; using its built-in value", path, name, f.key, fault);
    } else if (f.whole) {
      *f.whole = it->get<int>();
    } else {
      *f.real = it->get<float>();
    }
  }
}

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
  ApplySection(*root, path, "LevelController",
               {{"m_jumpZonePositionZ", &t.m_jumpZonePositionZ},
                {"m_obstaclePositionZ", &t.m_obstaclePositionZ},
                {"m_firstJumperPosition", &t.m_firstJumperPosition},
                // Streaming needs two jumpers and three bike drivers to start from.
                {"m_firstJumpersAmount", nullptr, &t.m_firstJumpersAmount, 2.0},
                {"m_jumperMinDistance", &t.m_jumperMinDistance, nullptr, 0.1},
                {"m_jumperMaxDistance", &t.m_jumperMaxDistance, nullptr, 0.1},
                {"m_firstDynamicTargetPosition", &t.m_firstDynamicTargetPosition},
                {"m_dynamicTargetAmount", nullptr, &t.m_dynamicTargetAmount, 3.0},
                {"m_dynamicTargetMinDistance", &t.m_dynamicTargetMinDistance, nullptr, 0.1},
                {"m_dynamicTargetMaxDistance", &t.m_dynamicTargetMaxDistance, nullptr, 0.1},
                {"m_tramplinChanceFactor", &t.m_tramplinChanceFactor},
                {"m_tramplinDeathPrefabOffset", &t.m_tramplinDeathPrefabOffset}});
  const LevelTuning builtIn;
  KeepOrdered(path, "jumper gap", t.m_jumperMinDistance, t.m_jumperMaxDistance,
              builtIn.m_jumperMinDistance, builtIn.m_jumperMaxDistance);
  KeepOrdered(path, "bike-driver gap", t.m_dynamicTargetMinDistance, t.m_dynamicTargetMaxDistance,
              builtIn.m_dynamicTargetMinDistance, builtIn.m_dynamicTargetMaxDistance);
  MapSettings& m = s.map;
  ApplySection(*root, path, "MapController",
               {{"m_mapOffset", &m.m_mapOffset},
                {"m_finalPrefabLenght", &m.m_finalPrefabLenght, nullptr, 1.0},
                // The map's advance reads three tiles at a time.
                {"tiles", nullptr, &m.tiles, 3.0}});
  CircleSettings& c = s.circle;
  ApplySection(*root, path, "DownCircle",
               {{"m_minScale", &c.m_minScale},
                {"m_maxScale", &c.m_maxScale},
                {"m_maxScaleHeight", &c.m_maxScaleHeight, nullptr, 0.1}});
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
  return Template{"JumpZone", [](Object& root) {
                    root.SetTag("ReadyZone");
                    Object& zone = AddShape(root, "BoxZone", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f});
                    zone.SetTag("ReadyZone");
                    zone.AddComponent<BoxCollider>().SetTrigger(true);
                  }};
}

Template JumpLineObstacleTemplate() {
  return Template{"JumpLineObstacle", [](Object& root) {
                    root.SetTag("Obstacle");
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
    c.m_jumpZonePositionZ = t.m_jumpZonePositionZ;
    c.m_obstaclePositionZ = t.m_obstaclePositionZ;
    c.m_firstJumperPosition = t.m_firstJumperPosition;
    c.m_firstJumpersAmount = t.m_firstJumpersAmount;
    c.m_jumperMinDistance = t.m_jumperMinDistance;
    c.m_jumperMaxDistance = t.m_jumperMaxDistance;
    c.m_firstDynamicTargetPosition = t.m_firstDynamicTargetPosition;
    c.m_dynamicTargetAmount = t.m_dynamicTargetAmount;
    c.m_dynamicTargetMinDistance = t.m_dynamicTargetMinDistance;
    c.m_dynamicTargetMaxDistance = t.m_dynamicTargetMaxDistance;
    c.m_tramplinChanceFactor = t.m_tramplinChanceFactor;
    c.m_tramplinDeathPrefabOffset = t.m_tramplinDeathPrefabOffset;
    if (!catalogue.Levels.empty()) {
      const TargetPrefabs& first = catalogue.Levels.front().gradesObjects;
      c.m_dynamicPrefabs = first.dynamic;
      c.m_staticBouncePrefabs = first.staticBounce;
      c.m_staticDeathPrefabs = first.staticDeath;
    }
  });
}

}  // namespace zv
