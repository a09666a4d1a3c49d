/*
 * Runs a reward show on two separate time lines. ShowHat and ShowDiamond set up the prize and end
 * in Open, which restarts m_openAge; Update then derives the lid angle, the prize height and the
 * confetti from that age alone. For diamonds, the routine DiamondShot fills m_spawnedDiamonds, and
 * a delayed FlyToCounter later reads the same list. The shots therefore have to end before the
 * flight starts: with the present constants they end about 0.5 + 0.4 = 0.9 s into the show,
 * against 1.85 s.
 */
#include "world/ChestController.h"

#include <algorithm>
#include <string>

#include "fx/EffectProc.h"
#include "fx/FxMoveTo.h"
#include "fx/FxPlaySound.h"
#include "fx/FxScale.h"
#include "fx/FxScaleTo.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "run/GameScreen.h"
#include "world/AssetsContainer.h"
#include "world/PuffBurst.h"

namespace zv {

namespace {
/// Confetti cards thrown up out of the opening chest, tumbling down as they fall.
PuffBurst::Look Confetti() {
  PuffBurst::Look look;
  look.shape = MeshRenderer::Shape::Box;
  look.count = 36;
  look.colours = {{0.95f, 0.25f, 0.30f, 1.0f},
                  {0.25f, 0.65f, 0.98f, 1.0f},
                  {0.98f, 0.85f, 0.20f, 1.0f},
                  {0.35f, 0.85f, 0.40f, 1.0f},
                  {0.80f, 0.40f, 0.95f, 1.0f}};
  look.proportions = {1.0f, 0.06f, 0.6f};
  look.startSize = 0.12f;
  look.endSize = 0.1f;
  // Equal alphas at both ends: the cards stay opaque for their whole life instead of fading.
  look.startAlpha = 1.0f;
  look.endAlpha = 1.0f;
  look.lifetime = 1.8f;
  look.lifetimeSpread = 0.35f;
  look.startSpeed = 7.0f;
  look.speedSpread = 0.45f;
  look.spreadDegrees = 32.0f;
  look.startRadius = 0.3f;
  look.gravity = 6.0f;
  look.drag = 1.2f;
  look.spin = 720.0f;
  look.salt = 0xC0F377u;
  return look;
}
}  // namespace

float ChestController::LidAngleAt(float seconds) {
  const float u = std::clamp((seconds - kOpenDelay) / kOpenSeconds, 0.0f, 1.0f);
  // Flung up fast, a little past open, and settling back: an ease-out with a small overshoot.
  const float back = 1.7f;
  // v runs from -1 to 0, so the curve is exactly 0 at the start (1 + 1 × (-2.7 + 1.7)) and exactly
  // 1 at the end. In between it peaks near u = 0.58 at about 1.1, which swings the lid to roughly
  // 115 degrees before it settles at 105.
  const float v = u - 1.0f;
  return kOpenAngle * (1.0f + v * v * ((back + 1.0f) * v + back));
}

void ChestController::Open() {
  // Resetting the age during an opening would snap the lid shut and throw the confetti again.
  if (m_opening) return;
  m_opening = true;
  m_openAge = 0.0f;
  m_confettiThrown = false;
}

void ChestController::Update() {
  if (!m_opening) return;
  m_openAge += time().deltaTime();
  if (Object* hinge = m_lidHinge.get())
    hinge->transform().SetLocalEulerAngles({LidAngleAt(m_openAge), 0.0f, 0.0f});
  const float u = std::clamp((m_openAge - kOpenDelay) / kOpenSeconds, 0.0f, 1.0f);
  // Quadratic ease-out: halfway through the opening (u = 0.5) rise is already 0.75, which puts the
  // prize at a height of 0.4 + 0.8 × 0.75 = 1.0 m.
  const float rise = 1.0f - (1.0f - u) * (1.0f - u);
  const glm::vec3 prize = kPrizeLow + (kPrizeHigh - kPrizeLow) * rise;
  // Both possible prizes are moved; which of them shows is decided by ShowHat and ShowDiamond.
  if (Object* diamond = m_diamond.get()) diamond->transform().SetLocalPosition(prize);
  if (Object* hatRoot = m_hatRoot.get()) hatRoot->transform().SetLocalPosition(prize);
  // Tested with >= and a flag, since a frame seldom lands on the mark itself: 0.6 of the opening
  // is 0.1 + 0.6 × 0.35 = 0.31 s. One long frame past the whole opening still throws the burst,
  // once.
  if (!m_confettiThrown && u >= kConfettiAt) {
    m_confettiThrown = true;
    PuffBurst::Spawn(object(), transform().TransformPoint({0.0f, 0.7f, 0.0f}), Confetti());
  }
  // From here Update does nothing, and m_openAge keeps its last value, so lidAngle() goes on
  // reporting the open angle.
  if (u >= 1.0f && m_confettiThrown) m_opening = false;
}

void ChestController::ShowHat(int hatNum) {
  const AssetsContainer* assets = AssetsContainer::Instance;
  // The index is checked against both ends of the catalogue before it is used, and an entry
  // without a prefab counts as missing. In either case the chest still opens, with an error in the
  // log.
  const bool known = assets && hatNum >= 0 &&
                     hatNum < static_cast<int>(assets->m_hatSkins.size()) &&
                     assets->m_hatSkins[static_cast<std::size_t>(hatNum)].hatPrefab;
  if (known) {
    // Removes the hat of an earlier show, so that hats do not pile up under the same root.
    if (Object* old = m_hat.get()) scene().Destroy(*old);
    Object* root = m_hatRoot.get();
    Object& hat =
        scene().Instantiate(*assets->m_hatSkins[static_cast<std::size_t>(hatNum)].hatPrefab, root);
    hat.transform().SetLocalPosition(glm::vec3(0.0f));
    hat.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_hat = Ref<Object>(&hat);
  } else {
    Log::Error("MISSING HAT CONFIG");
  }
  if (Object* diamond = m_diamond.get()) diamond->SetActive(false);
  if (Text* label = m_txtDiamonds.get()) label->text.clear();
  Open();
}

void ChestController::ShowDiamond(int diamonds, Object* target, int addedDiamonds) {
  const int balance = Stats::Instance().Diamonds();
  GameScreen* display = GameScreen::Current();
  // The stored balance already holds the prize, so the counter is first set back by it. With a
  // balance of 130 and 30 added, it shows 100 and later counts up to 130.
  if (display) display->ShowDiamonds(true, balance - addedDiamonds);
  if (Object* diamond = m_diamond.get()) diamond->SetActive(true);
  if (Object* hatRoot = m_hatRoot.get()) hatRoot->SetActive(false);
  if (Text* label = m_txtDiamonds.get()) label->text = "+ " + std::to_string(addedDiamonds);
  StartRoutine(DiamondShot(kShotTime, diamonds, kShotDelay));
  // Invoke takes a method without arguments, so the target and the amount wait in fields until
  // FlyToCounter runs.
  m_flyTarget = Ref<Object>(target);
  m_flyAdded = addedDiamonds;
  Invoke(&ChestController::FlyToCounter, kFlyAfter);
  if (display) display->AddDiamonds(balance - addedDiamonds, balance, kCountAfter);
  Open();
}

Routine ChestController::DiamondShot(float time, int diamonds, float delay) {
  // Each diamond shot is a body: a large prize shoots a fountain of at most kMaxShotDiamonds,
  // and the counter still counts up to the whole prize.
  const int count = std::clamp(diamonds, 0, kMaxShotDiamonds);
  // Sized before the first wait: Shoot writes to slot k directly, and references from an earlier
  // show are dropped here. Slots not yet shot stay empty.
  m_spawnedDiamonds.assign(static_cast<std::size_t>(count), Ref<Object>());
  co_await WaitSeconds(delay);
  // Leaving on a count of 0 also keeps the division below from dividing by zero.
  if (count == 0 || !m_diamondMoved) co_return;
  // Diamond k leaves k × spawnDelay after the first; when that is shorter than a frame, a frame
  // shoots every diamond that is due.
  const double spawnDelay = static_cast<double>(time) / static_cast<double>(count);
  // Read after the pause, so that the delay does not count as shooting time. The parameter `time`
  // hides the component's time(), hence `this->`.
  const double start = this->time().time;
  int k = 0;
  while (k < count) {
    const double elapsed = this->time().time - start;
    // With 50 diamonds the spacing is 0.4 / 50 = 0.008 s. At 60 frames a second the first frame
    // shoots diamond 0, and the next, at about 0.0167 s, shoots diamonds 1 and 2 (due at 0.008 and
    // 0.016).
    while (k < count && static_cast<double>(k) * spawnDelay <= elapsed + GameTime::kSlack) {
      if (!Shoot(k)) co_return;
      ++k;
    }
    if (k < count) co_await WaitFrames(1);
  }
}

// Relies on DiamondShot having checked m_diamondMoved and sized the list beyond k. A false result
// ends the whole routine, not just this shot.
bool ChestController::Shoot(int k) {
  Object* spawn = m_spawnPoint.get();
  if (!spawn) return false;
  Object& diamond = scene().Instantiate(*m_diamondMoved, spawn, spawn->transform().position(),
                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  m_spawnedDiamonds[static_cast<std::size_t>(k)] = Ref<Object>(&diamond);
  if (auto* body = diamond.GetComponent<Rigidbody>()) {
    body->SetVelocity({Random::Range(-kShotSpread, kShotSpread), kShotSpeed,
                       Random::Range(-kShotSpread, kShotSpread)});
  }
  // Queued on the chest's own effect runner, not on the diamond's.
  EffectProc::GetProc(object()).Add<FxPlaySound>("jewel_shot", 0.02f, false);
  return true;
}

void ChestController::FlyToCounter() { DiamondsFly(m_flyTarget.get(), m_flyAdded); }

void ChestController::DiamondsFly(Object* target, int /*addedDiamonds*/) {
  // Where the counter shows on screen, 4 m in front of the camera.
  glm::vec3 goal = transform().position();
  Camera* camera = Camera::Main(scene());
  const auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
  if (camera && rect) {
    const Canvas* canvas = nullptr;
    // The nearest canvas at or above the target gives the scale from canvas units to screen units:
    // at a scale of 2, canvas position (100, 50) becomes (200, 100).
    for (const Object* o = target; o && !canvas; o = o->parent())
      canvas = o->GetComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const glm::vec2 screen = rect->canvasPosition() * scale;
    goal = camera->ScreenToWorldPoint(screen, kCounterDepth, Canvas::ScreenSize());
  }
  Object* first = m_spawnedDiamonds.empty() ? nullptr : m_spawnedDiamonds.front().get();
  if (!first) return;
  // The first diamond's scale serves as the starting scale for all of them.
  const glm::vec3 startScale = first->transform().localScale();
  // Counts only diamonds that still exist, so a lost one leaves no gap: if slots 0 and 2 are
  // alive, their first effects get 0 and 0.05 s.
  int i = 0;
  for (const Ref<Object>& ref : m_spawnedDiamonds) {
    Object* diamond = ref.get();
    if (!diamond) continue;
    // It stops falling and colliding: from now on the effects move it.
    if (auto* force = diamond->GetComponent<ConstantForce>()) scene().Destroy(*force);
    if (auto* body = diamond->GetComponent<Rigidbody>()) scene().Destroy(*body);
    if (auto* hull = diamond->GetComponent<MeshCollider>()) scene().Destroy(*hull);
    EffectProc& fx = EffectProc::GetProc(*diamond);
    fx.Add<Effect>(0.05f * static_cast<float>(i));
    fx.Add<FxMoveTo>(goal, false, 0.4f, true);
    fx.Add<FxPlaySound>("jewel_fly", 0.02f, true);
    fx.Add<FxScale>(startScale, glm::vec3(0.25f), 0.4f, false);
    fx.Add<FxScaleTo>(glm::vec3(0.0f), 0.01f, false);
    // Asked for after the last effect is queued, so that the removal time covers the whole queue.
    scene().Destroy(*diamond, fx.TotalTimeToEnd());
    ++i;
  }
}

}  // namespace zv
