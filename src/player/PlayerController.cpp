#include "player/PlayerController.h"

namespace zv {

PlayerController* PlayerController::Instance = nullptr;

PlayerController::PlayerController() { Instance = this; }

PlayerController::~PlayerController() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace zv
