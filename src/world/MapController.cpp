#include "world/MapController.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "run/Data.h"

namespace zv {

MapController* MapController::Instance = nullptr;

MapController::MapController() { Instance = this; }

MapController::~MapController() {
  if (Instance == this) Instance = nullptr;
}

void MapController::Start() {
  m_levelPrefabs.clear();
  for (Object* tile : object().children()) m_levelPrefabs.emplace_back(tile);
  if (m_levelPrefabs.size() < 3) {
    Log::Error(
        "MapController: {} ground tiles under \"{}\", at least 3 are needed; the map will "
        "not advance past them",
        m_levelPrefabs.size(), object().name());
  }
  for (int i = 1; i < static_cast<int>(m_levelPrefabs.size()); ++i) SetTileActive(i, false);
}

void MapController::ResetMap() {
  ++m_resets;
  // The final tiles stay where they were made, switched off, for later runs to reach again.
  SetTileActive(0, true);
  for (int i = 1; i < static_cast<int>(m_levelPrefabs.size()); ++i) SetTileActive(i, false);
  m_index = 0;
}

void MapController::DisableMap() { SetTileActive(0, false); }

void MapController::Update() {
  const int n = static_cast<int>(m_levelPrefabs.size());
  // The advance reads tiles m_index - 1 .. m_index + 1.
  if (n < 3 || m_index >= n - 1) return;
  const float zr = Data::s_playerPosition.z;
  if (!(TileZ(m_index + 1) < zr + m_mapOffset)) return;

  if (m_index < n - 2) {
    ++m_index;
    SetTileActive(m_index, true);
    if (m_index >= 2) SetTileActive(m_index - 2, false);
    return;
  }

  // The next tile is the last one: switch it on and prepare the one after it, switched off.
  SetTileActive(m_index + 1, true);
  SetTileActive(m_index - 1, false);
  if (!m_finalPrefabs) {
    Log::Error("MapController: no final tile template; the ground ends after tile {}", n - 1);
    m_finalPrefabs.emplace();  // an empty tile, so the error is logged once
  }
  const glm::vec3 at{0.0f, 0.0f, TileZ(n - 1) + m_finalPrefabLenght};
  Object& tile = scene().Instantiate(*m_finalPrefabs, &object(), at, glm::quat(1, 0, 0, 0));
  tile.SetActive(false);
  m_levelPrefabs.emplace_back(&tile);
}

void MapController::SetTileActive(int index, bool active) {
  if (index < 0 || index >= static_cast<int>(m_levelPrefabs.size())) return;
  if (Object* tile = m_levelPrefabs[static_cast<std::size_t>(index)].get()) tile->SetActive(active);
}

float MapController::TileZ(int index) const {
  const Object* tile = m_levelPrefabs[static_cast<std::size_t>(index)].get();
  return tile ? tile->transform().position().z : 0.0f;
}

}  // namespace zv
