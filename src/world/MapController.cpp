/*
 * Switches ground tiles on ahead of the rider and off behind, one step per frame. Start records
 * the authored tiles and their z; Update advances the index and appends a place whenever the last
 * tile comes into use. A place and its tile are separate things: the place keeps its z in m_placeZ
 * while its tile may be moved elsewhere, so both vectors must grow together.
 */
#include "world/MapController.h"

#include <cstdlib>

#include "run/Data.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

MapController* MapController::Instance = nullptr;

MapController::MapController() { Instance = this; }

MapController::~MapController() {
  if (Instance == this) Instance = nullptr;
}

void MapController::Start() {
  m_levelPrefabs.clear();
  m_placeZ.clear();
  for (Object* tile : object().children()) {
    m_levelPrefabs.emplace_back(tile);
    m_placeZ.push_back(tile->transform().position().z);
  }
  m_authored = static_cast<int>(m_levelPrefabs.size());
  m_builtFinals = 0;
  if (m_levelPrefabs.size() < 3) {
    Log::Error("MapController: {} ground tiles under \"{}\", at least 3 are needed; the map will "
               "not advance past them", m_levelPrefabs.size(), object().name());
  }
  for (int i = 1; i < static_cast<int>(m_levelPrefabs.size()); ++i) SetTileActive(i, false);
}

void MapController::ResetMap() {
  ++m_resets;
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
  // With the next tile at 1448 and the default offset of 350, this passes once the rider is beyond
  // z = 1098.
  if (!(TileZ(m_index + 1) < zr + m_mapOffset)) return;

  if (m_index < n - 2) {
    ++m_index;
    SetTileActive(m_index, true);
    if (m_index >= 2) SetTileActive(m_index - 2, false);
    return;
  }

  // The next tile is the last one: switch it on and prepare the one after it, switched off.
  SetTileActive(m_index + 1, true);
  // The index stays put here. With 5 tiles and index 3, tile 4 goes on and place 5 is appended;
  // the next call then finds a longer list and moves the index to 4 through the branch above.
  SetTileActive(m_index - 1, false);
  AppendFinalTile();
}

void MapController::AppendFinalTile() {
  if (!m_finalPrefabs) {
    Log::Error("MapController: no final tile template; the ground ends after tile {}",
               m_levelPrefabs.size() - 1);
    m_finalPrefabs.emplace();  // an empty tile, so the error is logged once
  }
  const float z = TileZ(static_cast<int>(m_levelPrefabs.size()) - 1) + m_finalPrefabLenght;
  m_levelPrefabs.emplace_back();
  m_placeZ.push_back(z);
  if (Object* tile = TileAt(static_cast<int>(m_levelPrefabs.size()) - 1)) tile->SetActive(false);
}

Object* MapController::TileAt(int index) {
  Ref<Object>& place = m_levelPrefabs[static_cast<std::size_t>(index)];
  if (place || index < m_authored || !m_finalPrefabs) return place.get();
  const glm::vec3 at{0.0f, 0.0f, m_placeZ[static_cast<std::size_t>(index)]};
  // Every copy of the final tile is the same: one standing far away serves here as well.
  if (const int donor = DonorFor(index); donor >= 0) {
    Ref<Object>& from = m_levelPrefabs[static_cast<std::size_t>(donor)];
    place = from;
    // The vacated place keeps its recorded z, so TileAt can fill it again in a later run.
    from.reset();
    place->SetActive(false);
    place->transform().SetPosition(at);
    return place.get();
  }
  Object& tile = scene().Instantiate(*m_finalPrefabs, &object(), at, glm::quat(1, 0, 0, 0));
  ++m_builtFinals;
  place = Ref<Object>(&tile);
  return &tile;
}

int MapController::DonorFor(int index) const {
  if (m_builtFinals < kKeptFinalTiles) return -1;
  // Picks the copy farthest from the place to fill. With 3 authored tiles, copies at 3 to 8 and
  // index 7, filling place 9 rules out 6 to 9 and moves the copy from 3.
  int donor = -1;
  for (int i = m_authored; i < static_cast<int>(m_levelPrefabs.size()); ++i) {
    // Never a tile that is on or about to be.
    if (!m_levelPrefabs[static_cast<std::size_t>(i)] || (i >= m_index - 1 && i <= m_index + 2)) continue;
    if (donor < 0 || std::abs(i - index) > std::abs(donor - index)) donor = i;
  }
  return donor;
}

void MapController::SetTileActive(int index, bool active) {
  if (index < 0 || index >= static_cast<int>(m_levelPrefabs.size())) return;
  // Switching off must not build or move a tile, so an empty place is left empty.
  Object* tile = active ? TileAt(index) : m_levelPrefabs[static_cast<std::size_t>(index)].get();
  if (tile) tile->SetActive(active);
}

float MapController::TileZ(int index) const {
  const Object* tile = m_levelPrefabs[static_cast<std::size_t>(index)].get();
  if (tile) return tile->transform().position().z;
  return static_cast<std::size_t>(index) < m_placeZ.size() ? m_placeZ[static_cast<std::size_t>(index)] : 0.0f;
}

}  // namespace zv
