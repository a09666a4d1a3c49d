#pragma once

#include <string>

#include "content/MarkerContent.h"
#include "content/TileContent.h"
#include "platform/core/Scene.h"
#include "world/CameraTuning.h"
#include "world/LevelTuning.h"

namespace zv {

class AssetsContainer;
class LevelController;
class Object;

/// Everything assets/level.json tunes: the level controller, the ground map, the ground circle.
struct LevelContentSettings {
  LevelTuning level;
  CameraTuning camera;
  MapSettings map;
  CircleSettings circle;
};

/// The designers' level file, assets/level.json.
std::string LevelPath();
/// The built-in values with those of `path` over them. A missing or malformed file logs one line
/// and gives the built-in values; a faulty value logs one line and keeps its built-in one.
LevelContentSettings LoadLevelContent(const std::string& path);

/// Stands in for the rider rig until it is built: an object tagged "Player" with the rider's
/// controller, at z = 0.
Template PlaceholderRiderTemplate();
/// The jump zone ahead of the rider (tag "ReadyZone").
Template JumpZoneTemplate();
/// The obstacle standing at the jump line (tag "Obstacle").
Template JumpLineObstacleTemplate();

/// Adds the level controller to `root` with `tuning`, the start and sign templates, the rider
/// recipe, and the first level's grade lists of `catalogue` as the lists in force until the
/// first environment step.
LevelController& BuildLevelController(Object& root, const LevelTuning& tuning,
                                      const AssetsContainer& catalogue,
                                      Template rider = PlaceholderRiderTemplate());

}  // namespace zv
