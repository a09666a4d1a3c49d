/*
 * Lays out a run along z and then extends it ahead of the rider. GenerateLevel comes first,
 * because SetLevelStart needs its root object and the jump line it stores, as well as the
 * published rider position. In Update the environment cursor chooses the obstacle lists in force
 * before the streaming methods draw from them. Gaps and templates come from the shared Random
 * sequence, so an added or reordered draw changes the course that follows.
 */
#include "world/LevelController.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/AssetsContainer.h"

namespace zv {

LevelController* LevelController::Instance = nullptr;
Ref<AssetsContainer> LevelController::Assets;

namespace {
constexpr float kEnvCursorStart = 250.0f;
/// The best-distance sign stands only for a best beyond this many metres.
constexpr float kMinSignedBest = 10.0f;
constexpr double kRemoveDelay = 1.0;
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

bool RiderWaiting() {
  const PlayerController* rider = PlayerController::Instance;
  return rider && rider->m_isWaiting;
}

float CurrentZ(const Ref<Object>& o) { return o->transform().position().z; }

// A Ref turns empty once its object is gone. The streaming methods dereference entries by
// position, so Update runs this on each list first.
void DropDead(std::deque<Ref<Object>>& list) {
  std::erase_if(list, [](const Ref<Object>& o) { return !o; });
}
}  // namespace

LevelController::LevelController() { Instance = this; }

// A newer controller may already have taken over Instance when an old one dies. The check keeps
// the old one from clearing the pointers the newer one uses.
LevelController::~LevelController() {
  if (Instance == this) {
    Instance = nullptr;
    Assets.reset();
  }
}

void LevelController::Awake() {
  Assets = scene().FindObjectOfType<AssetsContainer>(true);
  if (!Assets) Assets = AssetsContainer::Instance;
}

void LevelController::GenerateLevel() {
  DestroyLevel();
  m_envSpawnElementDist = kEnvCursorStart;
  m_mapIndex = 0;
  if (!Assets) Assets = AssetsContainer::Instance;

  m_game = &scene().CreateObject("Game", &object());
  m_player = &scene().Instantiate(_playerPrefab, m_game.get());
  // Puts in force the lists that GenerateObjects draws from, so it has to run first. The returned
  // step is ignored and the cursor stays put.
  GetRandomEnv(m_envSpawnElementDist);
  GenerateObjects();
  // Measured from z = 0: the rider template is expected to start there.
  Data::s_jumpLinePositionZ = m_jumpZonePositionZ + m_obstaclePositionZ;
}

void LevelController::DestroyLevel() {
  m_bikeDriversList.clear();
  m_jumpersList.clear();
  if (Object* root = m_game.get()) scene().Destroy(*root);
  m_game.reset();
}

void LevelController::SetLevelStart() {
  const float z0 = Data::s_playerPosition.z;
  auto place = [&](const std::optional<Template>& recipe, float z, const char* what) -> Object* {
    if (!recipe) {
      Log::Error("LevelController: no {} template; it is not placed", what);
      return nullptr;
    }
    // The template's own height is kept; x and z are the track's.
    Object& o = scene().Instantiate(*recipe, m_game.get());
    const float y = o.transform().position().y;
    o.transform().SetPosition({0.0f, y, z});
    o.transform().SetRotation(kIdentity);
    return &o;
  };

  m_jumpZone = place(_jumpZonePrefab, z0 + m_jumpZonePositionZ, "jump zone");
  m_obstacle =
      place(_obstaclePrefab, z0 + m_jumpZonePositionZ + m_obstaclePositionZ, "jump-line obstacle");
  const float best = Stats::Instance().MaxFlyDistance();
  if (best > kMinSignedBest) {
    // The best is laid off from the jump line: with the default tuning that is 15 + 2 = 17, so a
    // best of 50 m stands at z = 67.
    m_maxFlySign = place(_maxFlySignPrefab, best + Data::s_jumpLinePositionZ, "best-distance sign");
  }
  m_currentFlySign =
      place(_currentFlySignPrefab, z0 + m_jumpZonePositionZ, "current-distance sign");
}

void LevelController::GenerateObjects() {
  for (auto* list : {&m_jumpersList, &m_bikeDriversList}) {
    for (const Ref<Object>& o : *list) {
      if (o) scene().Destroy(*o);
    }
    list->clear();
  }

  const std::optional<Template>* springboard = Assets ? &Assets->m_skateTramplin : nullptr;
  float z = m_firstJumperPosition;
  for (int i = 0; i < m_firstJumpersAmount; ++i) {
    const float r = Random::Range(0.0f, 1.0f);
    if (r <= m_tramplinChanceFactor && springboard && *springboard) {
      m_jumpersList.emplace_back(Spawn(**springboard, z));
      if (const Template* death = Draw(m_staticDeathPrefabs, "deadly obstacle")) {
        // One springboard placement can thus add two entries. The list stays ascending only while
        // this offset is below the smallest jumper gap (12 against 25 by default), and
        // StreamJumpers takes the last entry as the farthest.
        m_jumpersList.emplace_back(Spawn(*death, z + m_tramplinDeathPrefabOffset));
      }
    } else if (const Template* bounce = Draw(m_staticBouncePrefabs, "static obstacle")) {
      m_jumpersList.emplace_back(Spawn(*bounce, z));
    }
    z += Random::Range(m_jumperMinDistance, m_jumperMaxDistance);
  }

  z = m_firstDynamicTargetPosition;
  for (int i = 0; i < m_dynamicTargetAmount; ++i) {
    if (const Template* bike = GetRandomBike(m_dynamicPrefabs)) {
      m_bikeDriversList.emplace_back(Spawn(*bike, z));
    }
    // From half the minimum up to the minimum, 5 to 10 m by default, so these stand closer
    // together than the streamed ones. The gap is added even if nothing was placed.
    z += Random::Range(m_dynamicTargetMinDistance * 0.5f, m_dynamicTargetMinDistance);
  }
}

// Finds the zone from the cursor's remainder within a level, looking one prefab ahead. With
// connection 100, prefab 50, sector size 4 and 3 grades, a sector is 200 and a level 700. Position
// 250 gives p = 300, the second grade of level 0; position 650 gives p = 700, so the index becomes
// 1 and the remainder 0 falls in the connection. The returned piece points into the catalogue's
// level, not to a copy.
LevelController::EnvStep LevelController::GetRandomEnv(float position) {
  AssetsContainer* c = Assets.get();
  if (!c || c->Levels.empty()) {
    if (!m_envWarned) Log::Error("LevelController: the catalogue has no levels; no level changes");
    m_envWarned = true;
    return {nullptr, c ? c->m_prefabSize : 0.0f};
  }
  const float prefab = c->m_prefabSize;
  const float connection = c->m_connectionSize;
  const float sector = prefab * static_cast<float>(c->xSectorSize);
  const float levelLength = connection + sector * static_cast<float>(c->m_buildingsGrades);
  if (!(levelLength > 0.0f)) {
    if (!m_envWarned) {
      Log::Error("LevelController: level length {} is not positive; no level changes", levelLength);
    }
    m_envWarned = true;
    return {nullptr, prefab};
  }

  const int lastLevel = static_cast<int>(c->Levels.size()) - 1;
  const float p = position + prefab;
  if (p < levelLength) c->temp = c->Levels[0];
  const bool beyondLevel = p >= levelLength * static_cast<float>(m_mapIndex + 1);
  if (beyondLevel && m_mapIndex < lastLevel) ++m_mapIndex;
  if (p >= levelLength * static_cast<float>(m_mapIndex)) c->temp = c->Levels[m_mapIndex];
  const Level& level = c->temp;

  auto putInForce = [&](const TargetPrefabs& lists) {
    m_dynamicPrefabs = lists.dynamic;
    m_staticBouncePrefabs = lists.staticBounce;
    m_staticDeathPrefabs = lists.staticDeath;
  };

  const float e = std::fmod(p, levelLength);
  EnvStep out{nullptr, prefab};
  const std::vector<Template>* pieces = nullptr;
  if (e < connection) {
    putInForce(level.transitionObjects);
    if (m_mapIndex == 0) {
      pieces = &level.building_g1;
    } else {
      out.step = connection;
      if (level.transition) out.piece = &*level.transition;
    }
  }
  if (e >= connection && e < connection + sector) {
    putInForce(level.gradesObjects);
    out.step = prefab;
    pieces = &level.building_g1;
  }
  // This grade and the next put no lists in force, so the ones set last stay.
  if (e >= connection + sector && e < connection + 2.0f * sector) {
    out.step = prefab;
    pieces = &level.building_g2;
  }
  if (e >= connection + 2.0f * sector) {
    out.step = prefab;
    pieces = &level.building_g3;
  }
  // Holds when the index cannot move on from the last level. It overrides the zone found above, so
  // the third grade repeats beyond the catalogue's end.
  if (p >= levelLength * static_cast<float>(m_mapIndex + 1)) {
    out.step = prefab;
    pieces = &level.building_g3;
  }
  if (pieces) {
    out.piece = nullptr;
    if (!pieces->empty()) {
      out.piece =
          &(*pieces)[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pieces->size())))];
    }
  }
  return out;
}

const Template* LevelController::GetRandomBike(const std::vector<Template>& list) {
  const int n = static_cast<int>(list.size());
  if (n == 0) {
    Log::Error("LevelController: the bike-driver list is empty; no bike driver is placed");
    return nullptr;
  }
  int i = Random::Range(0, n);
  // With a single entry the redraw loop could never find a different index, so it is skipped. With
  // three entries and 1 drawn last, the result is 0 or 2. The index is remembered across changes
  // of list.
  if (n >= 2) {
    while (i == m_bikeRandomIndex) i = Random::Range(0, n);
    m_bikeRandomIndex = i;
  }
  return &list[static_cast<std::size_t>(i)];
}

void LevelController::Update() {
  const float zr = Data::s_playerPosition.z;
  const bool waiting = RiderWaiting();
  if (zr > 0.0f) {
    const float step = GetRandomEnv(m_envSpawnElementDist).step;
    if (!waiting) m_envSpawnElementDist += step;
  }
  if (waiting) return;
  DropDead(m_jumpersList);
  if (m_jumpersList.empty()) return;
  StreamJumpers(zr);
  DropDead(m_bikeDriversList);
  StreamBikeDrivers(zr);
}

// Waits until the rider passes the second-last jumper. With the last ones at 110 and 150 it acts
// once z exceeds 110 and places the next 25 to 50 m beyond 150 by default. Each call adds at most
// one and retires one.
void LevelController::StreamJumpers(float zr) {
  const std::size_t n = m_jumpersList.size();
  if (n < 2 || !(zr > CurrentZ(m_jumpersList[n - 2]))) return;
  const float zl = CurrentZ(m_jumpersList.back());
  const float d = Random::Range(m_jumperMinDistance, m_jumperMaxDistance);
  const float r = Random::Range(0.0f, 1.0f);
  const Template* recipe = nullptr;
  if (r < m_tramplinChanceFactor && Assets && Assets->m_skateTramplin) {
    recipe = &*Assets->m_skateTramplin;
  } else {
    recipe = Draw(m_staticBouncePrefabs, "static obstacle");
  }
  // Leaves before the front entry is removed, so a failed draw does not shrink the list and the
  // next frame tries again.
  if (!recipe) return;
  Object* placed = Spawn(*recipe, zl + d);
  scene().Destroy(*m_jumpersList.front(), kRemoveDelay);
  m_jumpersList.pop_front();
  m_jumpersList.emplace_back(placed);
}

// Makes the same exchange as StreamJumpers, but is triggered by the third entry from the end
// instead of the second.
void LevelController::StreamBikeDrivers(float zr) {
  const std::size_t n = m_bikeDriversList.size();
  if (n < 3 || !(zr > CurrentZ(m_bikeDriversList[n - 3]))) return;
  const float zl = CurrentZ(m_bikeDriversList.back());
  const float d = Random::Range(m_dynamicTargetMinDistance, m_dynamicTargetMaxDistance);
  const Template* recipe = GetRandomBike(m_dynamicPrefabs);
  if (!recipe) return;
  Object* placed = Spawn(*recipe, zl + d);
  scene().Destroy(*m_bikeDriversList.front(), kRemoveDelay);
  m_bikeDriversList.pop_front();
  m_bikeDriversList.emplace_back(placed);
}

Object* LevelController::Spawn(const Template& recipe, float z) {
  return &scene().Instantiate(recipe, m_game.get(), {0.0f, 0.0f, z}, kIdentity);
}

// The pointer leads into the list itself, so it must be used before GetRandomEnv replaces the
// lists in force.
const Template* LevelController::Draw(const std::vector<Template>& list, const char* what) {
  if (list.empty()) {
    Log::Error("LevelController: the {} list is empty; nothing is placed", what);
    return nullptr;
  }
  return &list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace zv
