#pragma once

#include <string>

#include "content/MarkerContent.h"
#include "content/TileContent.h"
#include "platform/core/Scene.h"

namespace zv {

class AssetsContainer;
class LevelController;
class Object;

/// The designers' tuning of the level controller.
struct LevelTuning {
  float m_jumpZonePositionZ = 15.0f;
  float m_obstaclePositionZ = 2.0f;
  float m_firstJumperPosition = 75.0f;
  int m_firstJumpersAmount = 6;
  float m_jumperMinDistance = 25.0f;
  float m_jumperMaxDistance = 50.0f;
  float m_firstDynamicTargetPosition = 75.0f;
  int m_dynamicTargetAmount = 5;
  float m_dynamicTargetMinDistance = 10.0f;
  float m_dynamicTargetMaxDistance = 16.0f;
  float m_tramplinChanceFactor = 0.1f;
  float m_tramplinDeathPrefabOffset = 12.0f;
};

/// Everything assets/level.json tunes: the level controller, the ground map, the ground circle.
struct LevelContentSettings {
  LevelTuning level;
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
