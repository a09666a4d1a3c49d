/*
 * Fills the developer panel from the run's shared values in Data and serves its buttons. Start
 * sets up a repeating call to UpdateDevInfo, which rewrites the text of each label that is set and
 * skips the others, so a panel may leave some out. The buttons act at once, on the level or on the
 * preference store, and do nothing when that is absent.
 */
#include "player/CanvasController.h"

#include <cstdio>

#include "platform/core/Platform.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Text.h"
#include "run/Data.h"
#include "world/LevelController.h"

namespace zv {

namespace {
std::string TwoDecimals(float v) {
  // The largest float prints 39 digits before the point, so 64 characters hold any value with its
  // sign and decimals.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

void SaveStore() {
  if (PrefStore* prefs = Platform::Services().prefs) prefs->Save();
}
}  // namespace

std::string CanvasController::FormatVector(float x, float y, float z) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(x),
                static_cast<double>(y), static_cast<double>(z));
  return buf;
}

void CanvasController::Start() {
  InvokeRepeating(&CanvasController::UpdateDevInfo, kRefreshSeconds, kRefreshSeconds);
}

void CanvasController::UpdateDevInfo() {
  const glm::vec3& v = Data::s_velocity;
  if (Text* t = _velocityText.get())
    t->text = std::string("velocity = ") + FormatVector(v.x, v.y, v.z);
  if (Text* t = _distanceInAirText.get()) {
    t->text = std::string("distance = ") + TwoDecimals(Data::s_distanceInAir);
  }
  if (Text* t = _jumpFactorText.get()) {
    t->text = std::string("jump factor = ") + TwoDecimals(Data::s_firstJumpFactor);
  }
  if (Text* t = _isGrounded.get()) {
    t->text = std::string("grounded = ") + (Data::s_isGrounded ? "True" : "False");
  }
}

void CanvasController::Restart() {
  if (LevelController* level = LevelController::Instance) {
    // The old level has to go before the new one is generated.
    level->DestroyLevel();
    level->GenerateLevel();
  }
}

void CanvasController::JumpPlus() { SaveStore(); }
void CanvasController::JumpMinus() { SaveStore(); }
void CanvasController::ForwardPlus() { SaveStore(); }
void CanvasController::ForwardMinus() { SaveStore(); }

}  // namespace zv
