/*
 * Flies the launched rider from controller state that it reads and writes but doesn't own. Step
 * runs per physics step: finger and fuel choose between Throttle and gliding, then come the
 * parachute check, the sound and, with the fuel gone, Detach, which queues Kick. CheckParachute
 * starts the Parachute routine, which gets the controller itself because it can outlast the
 * RiderFlight that started it. OfferParachute has to run before ShowParachutePacks, which reads
 * the flag it sets.
 */
#include "player/RiderFlight.h"

#include <cmath>
#include <vector>

#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/FixedJoint.h"
#include "player/PlayerController.h"
#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "run/GameScreen.h"
#include "services/SoundsMan.h"
#include "services/VibroProc.h"

namespace zv {

namespace {
/// Drag of the limbs while gliding and while thrusting.
constexpr float kGlideDrag = 0.1f;
constexpr float kGlideAngularDrag = 6.0f;
constexpr float kThrustDrag = 0.2f;
// Damping this high all but stops the limbs from turning during thrust, while the glide value lets
// them swing.
constexpr float kThrustAngularDrag = 100000.0f;
const std::vector<int> kThrustPattern{80, 1, 1, 1, 1, 1, 2};
/// Parachute opening limits.
constexpr float kParachuteMinFall = -5.0f;
constexpr float kParachuteMinHeight = 8.0f;
constexpr float kParachuteHeightMargin = 30.0f;
constexpr float kParachuteEndHeight = 4.0f;
constexpr float kParachuteMass = 50.0f;
constexpr float kParachuteAngularDrag = 1000000.0f;
constexpr float kCanopyMass = 25.0f;
/// The parachute level from which the parachute flies: the first one bought.
constexpr int kFirstParachuteLevel = 2;

const glm::vec3 kAxisX{1.0f, 0.0f, 0.0f};

bool FingerDown() {
  const Game* game = Game::Instance();
  return game && game->m_isPressed;
}

/// The live fixed joints on one object (not its children).
std::vector<FixedJoint*> FixedJointsOn(const Object& o) {
  std::vector<FixedJoint*> out;
  for (const auto& c : o.components()) {
    if (auto* j = dynamic_cast<FixedJoint*>(c.get()); j && j->alive()) out.push_back(j);
  }
  return out;
}

/// Every fixed joint on `o` breaks at the next physics step.
void BreakJoints(const Object& o) {
  for (FixedJoint* joint : FixedJointsOn(o)) {
    joint->SetBreakForce(0.0f);
    joint->SetBreakTorque(0.0f);
  }
}

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), kAxisX); }
}  // namespace

void RiderFlight::Step() {
  PlayerController& r = m_rider;
  // While one of these holds, the step changes nothing, so drag, flame and volume stay as they
  // were. The distance must be past the line: exactly 2 m is not enough.
  if (Data::s_isGrounded || r.m_isOnBike ||
      !(Data::s_distanceInAir > PlayerController::kFlightStartDistance) || r.m_tapIsBlocked ||
      r.IsLost() || !r.m_isRocketLaunchUsed) {
    return;
  }
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const bool pressed = FingerDown();
  if (pressed && gm->m_jetFlyForwardTimer > 0.0f) {
    // A press during the boost gives no thrust yet: this step uses fuel and clears m_isOnUpFly
    // below, and thrust starts with the next pressed step.
    if (!r.m_isOnUpFly && r.m_jetPack) Throttle(*r.m_jetPack);
    gm->UseJetPackFuel(r.time().fixedDeltaTime());
    if (Stats::Instance().GetRemoteBool("vibration_rocket", false) && VibroProc::Instance) {
      VibroProc::Instance->StartVibro(kThrustPattern, 0, false);
    }
    r.m_isOnUpFly = false;
    if (GameScreen* display = GameScreen::Current()) display->ShowFuelBar(true);
  } else if (!r.m_isOnUpFly) {
    r.SetRagdollDrag(kGlideDrag, kGlideAngularDrag);
    r.SetThrottleFx(false);
    if (VibroProc::Instance) VibroProc::Instance->StopVibro();
  }
  if (gm->m_isCanParachute) CheckParachute();
  if (gm->m_jetFlyForwardTimer > 0.0f) {
    if (!r.m_isOnUpFly) SoundsMan::Volume("jetpack", pressed ? 1.0f : 0.0f);
  } else {
    SoundsMan::Volume("jetpack", 0.0f);
  }
  // Detach moves the pack under m_flyCharacterRoot, so the parent test keeps a finger held on an
  // empty tank from detaching it again each step.
  if (pressed && gm->m_jetFlyForwardTimer <= 0.0f && r.m_jetPack &&
      r.m_jetPack->object().parent() != r.m_flyCharacterRoot.get()) {
    Detach();
  }
  if (!r.m_isOnUpFly && r.m_jetPack) r.m_moveVelocity = r.m_jetPack->velocity();
}

void RiderFlight::Throttle(Rigidbody& forcedObj) {
  PlayerController& r = m_rider;
  if (!r.m_hatRandom) {
    r.m_hatRandom = true;
    if (r.m_skins) r.m_skins->HatDetach(true, 0.0f);
  }
  const GameManager* gm = GameManager::Instance;
  const float maxHeight = gm ? gm->m_maxHeight : 100.0f;
  const float angle = gm ? gm->m_jetFlyAngle : 30.0f;
  const glm::vec3 plain = gm ? gm->m_jetFlyForwardVector : glm::vec3(0.0f);
  const float y = forcedObj.position().y;
  const bool rising = !r.m_ragdollPelvis || r.m_ragdollPelvis->velocity().y >= 0.0f;
  if (y > maxHeight - PlayerController::kCeilingBand && rising) {
    const float k = glm::clamp((maxHeight - y) / PlayerController::kCeilingBand, 0.0f, 1.0f);
    // The target turns from 90 - angle degrees at the bottom of the band to 90 at the ceiling.
    // With a ceiling of 100 and an angle of 30, height 80 gives k = 0.5 and |15 - 90| = 75
    // degrees.
    r.targetQauternion = AboutX(std::fabs(k * angle - 90.0f));
  }
  const glm::vec3 thrust = PlayerController::ThrustFor(plain, y, maxHeight, rising);
  forcedObj.AddForce(thrust * PlayerController::kThrustScale * r.time().fixedDeltaTime());
  r.SetThrottleFx(true);
  r.SetRagdollDrag(kThrustDrag, kThrustAngularDrag);
  // Bang-bang attitude hold. The torque is so large that the spin saturates within the step, so
  // it is applied as that saturated spin about x.
  const glm::quat q = forcedObj.rotation();
  const int sign = PlayerController::AttitudeSign(q.x, r.targetQauternion.x);
  if (sign != 0) {
    const float spin = forcedObj.angularVelocity().x;
    // Takes the spin straight to +7 or -7 rad/s, whatever it was: at a spin of 2, sign +1 adds 5
    // and sign -1 adds -9.
    const float change = static_cast<float>(sign) * PlayerController::kMaxAngularSpeed - spin;
    forcedObj.AddTorque({change, 0.0f, 0.0f}, ForceMode::VelocityChange);
  }
}

void RiderFlight::Detach() {
  PlayerController& r = m_rider;
  if (!r.m_jetPack) return;
  BreakJoints(r.m_jetPack->object());
  r.m_jetPack->SetConstraints(RigidbodyConstraints::None);
  if (r.m_flyCharacterRoot) r.m_jetPack->object().SetParent(r.m_flyCharacterRoot.get(), true);
  // The joints are still whole at this point, so the kick is queued instead of being called
  // directly.
  r.Invoke(&PlayerController::JetPackDetachPROC, 0.0);
  r.SetHeadAngularMotion(false);
  // A second chance for a hat that stayed on at the first thrust; if it has already gone, the
  // routine ends without effect.
  if (r.m_skins) r.m_skins->HatDetach(true, Random::Range(1.0f, 3.0f));
}

void RiderFlight::Kick() {
  if (Rigidbody* jetPack = m_rider.m_jetPack.get()) {
    // The spin is replaced but the velocity is added to, so the pack keeps its flight speed and
    // drifts off from there.
    jetPack->SetAngularVelocity({-8.0f, 1.0f, 1.0f});
    jetPack->SetVelocity(jetPack->velocity() + glm::vec3(-1.0f, 2.0f, 0.1f));
  }
  SoundsMan::Play("detouch");
}

void RiderFlight::OfferParachute() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // Every player starts at level 1; the parachute flies from the first level bought.
  gm->m_isCanParachute = Stats::Instance().parachuteLevel() >= kFirstParachuteLevel;
}

void RiderFlight::ShowParachutePacks() {
  const bool canParachute = GameManager::Instance && GameManager::Instance->m_isCanParachute;
  for (const Ref<Object>& pack : m_rider.m_parachuteBackpack) {
    if (pack) pack->SetActive(canParachute);
  }
}

void RiderFlight::CheckParachute() {
  PlayerController& r = m_rider;
  const GameManager* gm = GameManager::Instance;
  if (!r.m_ragdollPelvis || !gm || r.m_isParachuteUsed || gm->m_fuelBarFactor > 0.0f) return;
  const float vy = r.m_ragdollPelvis->velocity().y;
  const float y = Data::s_playerPosition.y;
  // The fall must be faster than 5 m/s and the height above 8 but within a limit that grows with
  // the fall speed. At vy = -20 the limit is 10 + 30, so the parachute opens above 8 and up to 40.
  if (vy >= kParachuteMinFall || y <= kParachuteMinHeight ||
      y > std::fabs(0.5f * vy) + kParachuteHeightMargin) {
    return;
  }
  // Set before the routine starts, so the following steps can't open a second parachute.
  r.m_isParachuteUsed = true;
  r.StartRoutine(Parachute(r));
}

Routine RiderFlight::Parachute(PlayerController& r) {
  if (r.m_parachuteObj) r.m_parachuteObj->SetActive(true);
  if (r.m_skins) r.m_skins->StartHatDetach(true, 0.0f);
  co_await WaitSeconds(0.1);
  r.SetHeadAngularMotion(true);
  Rigidbody* chute = r.m_parachuteRigidbody.get();
  if (!chute || !r.m_ragdollPelvis) co_return;
  chute->SetKinematic(false);
  chute->SetUseGravity(true);
  chute->SetMass(kParachuteMass);
  chute->SetAngularDrag(kParachuteAngularDrag);
  auto& joint = chute->object().AddComponent<FixedJoint>();
  joint.SetConnectedBody(r.m_ragdollPelvis.get());
  // Dropping the vertical part stops the fall: (0, -20, 40) becomes a level glide at (0, 0, 40).
  glm::vec3 glide = r.m_ragdollPelvis->velocity();
  glide.y = 0.0f;
  r.SetRagdollVelocity(glide);
  // The glide holds for the run's parachute time, or until the rider is down near the ground.
  const float holdFor = GameManager::Instance ? GameManager::Instance->m_parachuteFlyTime : 0.0f;
  float held = 0.0f;
  while (Data::s_playerPosition.y > kParachuteEndHeight && held < holdFor) {
    // Renewed each frame, or gravity would build up a fall again. The fixed joint carries the
    // pelvis along.
    if (r.m_parachuteRigidbody) r.m_parachuteRigidbody->SetVelocity(glide);
    co_await WaitFrames(1);
    held += r.time().deltaTime();
  }
  if (r.m_parachuteObj) {
    if (auto* canopy = r.m_parachuteObj->GetComponent<Animator>()) canopy->SetBool("isEnd", true);
  }
  // The body is fetched again because it may have gone during the waits; the earlier pointer can't
  // be relied on here.
  if (Rigidbody* body = r.m_parachuteRigidbody.get()) {
    if (Object* root = r.LevelRoot()) body->object().SetParent(root, true);
    BreakJoints(body->object());
  }
  co_await WaitSeconds(0.05);
  r.SetHeadAngularMotion(false);
  // The canopy gets a body of its own only now, after the pause has given the joints time to
  // break, and only if it has none.
  if (r.m_parachuteObj && !r.m_parachuteObj->GetComponent<Rigidbody>()) {
    auto& body = r.m_parachuteObj->AddComponent<Rigidbody>();
    body.SetMass(kCanopyMass);
    body.SetDrag(0.0f);
  }
}

}  // namespace zv
