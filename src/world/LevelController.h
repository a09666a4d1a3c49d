#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "world/LevelTuning.h"

namespace zv {

class AssetsContainer;
class Object;

/// Builds the world of one run under a fresh level root and keeps it filled while the rider
/// flies: jumpers and bike drivers are streamed ahead and the oldest removed, so the number of
/// live obstacles stays constant. An environment cursor walks the catalogue's levels and puts
/// the current level's obstacle lists in force. Its designer values are the level tuning it
/// derives from.
class LevelController : public Component, public LevelTuning {
 public:
  static LevelController* Instance;
  /// The catalogue, looked up when the controller is created; empty if the scene has none.
  static Ref<AssetsContainer> Assets;

  /// One environment step: the piece drawn for the zone (null when its list is empty) and the
  /// distance the cursor advances.
  struct EnvStep {
    const Template* piece = nullptr;
    float step = 0.0f;
  };

  LevelController();
  ~LevelController() override;

  void Awake() override;
  void Update() override;

  /// Drops the previous run's world and builds a new one: root, rider, first obstacles, jump line.
  void GenerateLevel();
  /// Drops the current world with everything parented to the level root.
  void DestroyLevel();
  /// Places the jump zone, the jump-line obstacle and the distance signs around the rider's
  /// start; the rider calls it once it has published its position.
  void SetLevelStart();
  /// Places the first jumpers and bike drivers.
  void GenerateObjects();
  /// Moves the level index on at `position` and puts the zone's obstacle lists in force.
  EnvStep GetRandomEnv(float position);
  /// A bike-driver template, never the same index twice in a row when there are two or more;
  /// null for an empty list.
  const Template* GetRandomBike(const std::vector<Template>& list);

  // Templates.
  /// The rider rig; its own position is the rider's start.
  Template _playerPrefab;
  std::optional<Template> _jumpZonePrefab;
  std::optional<Template> _obstaclePrefab;
  std::optional<Template> _currentFlySignPrefab;
  std::optional<Template> _maxFlySignPrefab;

  // Run state.
  /// The environment cursor.
  float m_envSpawnElementDist = 250.0f;
  /// Index of the current level in the catalogue's levels.
  int m_mapIndex = 0;
  /// Index of the bike-driver template drawn last; never reset.
  int m_bikeRandomIndex = 0;
  /// The obstacle lists in force.
  std::vector<Template> m_dynamicPrefabs;
  std::vector<Template> m_staticBouncePrefabs;
  std::vector<Template> m_staticDeathPrefabs;
  /// The level root "Game": parent of everything spawned for one run.
  Ref<Object> m_game;
  Ref<Object> m_player;
  Ref<Object> m_jumpZone;
  Ref<Object> m_obstacle;
  Ref<Object> m_currentFlySign;
  Ref<Object> m_maxFlySign;
  /// Springboards and static obstacles in placement order (ascending z).
  std::deque<Ref<Object>> m_jumpersList;
  /// Bike drivers in placement order.
  std::deque<Ref<Object>> m_bikeDriversList;

 private:
  Object* Spawn(const Template& recipe, float z);
  const Template* Draw(const std::vector<Template>& list, const char* what);
  void StreamJumpers(float zr);
  void StreamBikeDrivers(float zr);

  bool m_envWarned = false;
};

}  // namespace zv
