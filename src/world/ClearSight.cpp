/*
 * Fades the level's obstacles that block the camera's view. Each LateUpdate tests the drawn boxes
 * of jumpers and bike drivers against the lines from the camera to the points of Targets, and
 * enters new blockers in m_faded. Every entry then moves one step toward its aim, and leaves the
 * list once it is fully opaque. The list thus holds only obstacles that block now or are still
 * coming back.
 */
#include "world/ClearSight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "run/Data.h"
#include "world/ChestController.h"
#include "world/LevelController.h"

namespace zv {

namespace {
/// The rider's middle and head above the pelvis, in metres: both must show.
constexpr float kHeadAbovePelvis = 0.7f;
/// The chest's middle above its base.
constexpr float kChestMiddle = 0.5f;
}  // namespace

std::pair<glm::vec3, glm::vec3> ClearSight::DrawnBox(const Object& object) {
  // Starts inside out, so the first part's box replaces both corners, and an object without parts
  // returns a first corner above the second.
  glm::vec3 lo(1e30f);
  glm::vec3 hi(-1e30f);
  for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
    const glm::mat4 m = r->transform().localToWorld();
    const glm::vec3 half = 0.5f * r->extent();
    const glm::vec3 centre(m[3]);
    // The half extents of the turned, scaled box along the world's axes.
    glm::vec3 reach(0.0f);
    // Each matrix column is a box axis with its scale; absolute values add up the furthest reach.
    // A 2 × 1 × 1 box turned 45 degrees about y reaches 0.707 × 1 + 0.707 × 0.5 = 1.06 along both
    // x and z.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(glm::vec3(m[axis])) * half[axis];
    lo = glm::min(lo, centre - reach);
    hi = glm::max(hi, centre + reach);
  }
  return {lo, hi};
}

bool ClearSight::Crosses(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi, float margin) {
  lo -= glm::vec3(margin);
  hi += glm::vec3(margin);
  // Slabs: the part of the segment inside each pair of planes must overlap.
  float from = 0.0f;
  // The segment runs from 0 at a to 1 at b, so a box behind the camera or beyond the target does
  // not count.
  float to = 1.0f;
  const glm::vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to these planes is between them all the way or not at all; dividing by
    // its near-zero length would give useless numbers.
    if (std::abs(d[i]) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - a[i]) / d[i];
    float t1 = (hi[i] - a[i]) / d[i];
    // When the segment runs toward lower coordinates it meets the upper plane first.
    if (t0 > t1) std::swap(t0, t1);
    from = std::max(from, t0);
    to = std::min(to, t1);
    // For example, being inside in x for 0.37 to 0.54 and in y only from 0.77 leaves no common
    // part, so the box is missed. A bare touch, with both ends equal, counts as crossing.
    if (from > to) return false;
  }
  return true;
}

std::vector<glm::vec3> ClearSight::Targets() const {
  std::vector<glm::vec3> out;
  const PlayerController* rider = PlayerController::Instance;
  const Rigidbody* pelvis = rider ? rider->m_ragdollPelvis.get() : nullptr;
  // Without a rider or a pelvis body, the published position stands in.
  const glm::vec3 at = pelvis ? pelvis->position() : Data::s_playerPosition;
  out.push_back(at);
  out.push_back(at + glm::vec3(0.0f, kHeadAbovePelvis, 0.0f));
  // A record's chest opens in front of the rider once the run is over.
  if (Data::s_isGameOver) {
    if (const auto* chest = scene().FindObjectOfType<ChestController>()) {
      out.push_back(chest->transform().position() + glm::vec3(0.0f, kChestMiddle, 0.0f));
    }
  }
  return out;
}

bool ClearSight::InTheWay(Object& obstacle, glm::vec3 eye, const std::vector<glm::vec3>& targets) {
  // Named copies: a lambda may not capture structured bindings in every compiler we build with.
  const auto box = DrawnBox(obstacle);
  const glm::vec3 lo = box.first, hi = box.second;
  // An empty box has to be turned away here: the swap in Crosses would turn its reversed corners
  // into a box that holds nearly everything.
  if (lo.x > hi.x) return false;
  return std::any_of(targets.begin(), targets.end(),
                     [&](glm::vec3 t) { return Crosses(eye, t, lo, hi, kMargin); });
}

bool ClearSight::Fade(Faded& faded, bool inTheWay, float dt) {
  const float aim = inTheWay ? kFadedOpacity : 1.0f;
  const float step = kFadeRate * dt;
  // Clamping to the aim prevents overshoot and lands on exactly 1, which the return test relies
  // on. A full fade takes (1 - 0.22) / 6 = 0.13 s.
  faded.opacity = faded.opacity < aim ? std::min(aim, faded.opacity + step)
                                      : std::max(aim, faded.opacity - step);
  if (Object* o = faded.object.get()) {
    for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true))
      r->opacity = faded.opacity;
  }
  return faded.opacity < 1.0f;
}

void ClearSight::LateUpdate() {
  std::erase_if(m_faded, [](const Faded& f) { return !f.object; });
  const Camera* camera = Camera::Main(scene());
  const LevelController* level = LevelController::Instance;
  // When this is false no obstacle counts as blocking, so those already faded still come back.
  const bool watching = camera && !camera->orthographic && level;
  // Unscaled time keeps the fade at its real speed when game time is slowed or stopped.
  const float dt = time().unscaledDeltaTime();
  std::vector<Object*> inTheWay;
  if (watching) {
    const glm::vec3 eye = camera->transform().position();
    const std::vector<glm::vec3> targets = Targets();
    for (const auto* list : {&level->m_jumpersList, &level->m_bikeDriversList}) {
      for (const Ref<Object>& o : *list) {
        if (o && o->activeInHierarchy() && InTheWay(*o, eye, targets)) inTheWay.push_back(o.get());
      }
    }
  }
  for (Object* o : inTheWay) {
    const bool known = std::any_of(m_faded.begin(), m_faded.end(),
                                   [&](const Faded& f) { return f.object.get() == o; });
    // A new entry starts at full opacity; a known one keeps its value, so blocking again halfway
    // through its return causes no jump.
    if (!known) m_faded.push_back({Ref<Object>(o), 1.0f});
  }
  std::erase_if(m_faded, [&](Faded& f) {
    const bool blocking =
        std::find(inTheWay.begin(), inTheWay.end(), f.object.get()) != inTheWay.end();
    // An entry is dropped only after Fade has painted its parts with 1, so no obstacle is left
    // half faded.
    return !Fade(f, blocking, dt);
  });
}

float ClearSight::OpacityOf(const Object& obstacle) const {
  for (const Faded& f : m_faded) {
    if (f.object.get() == &obstacle) return f.opacity;
  }
  return 1.0f;
}

}  // namespace zv
