#include "world/MapController.h"

namespace zv {

MapController* MapController::Instance = nullptr;

MapController::MapController() { Instance = this; }

MapController::~MapController() {
  if (Instance == this) Instance = nullptr;
}

void MapController::ResetMap() { ++m_resets; }

}  // namespace zv
