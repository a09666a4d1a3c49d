/*
 * Carries the rider through a run: waiting on the bicycle, riding, launching, leaving the bicycle,
 * flying and landing, or losing on the way. FixedUpdate is the hub: it turns a tap into a ride, an
 * early jump or a launch, runs the up-fly and flight steps, then publishes velocity and position
 * in Data and clears the tap. Routines and delayed calls handle the timed parts, and contacts
 * arrive through GetCollide. All of them share the jump state and the waiting, up-fly and lost
 * flags, so the order in which these change decides which branch runs.
 */
#include "player/PlayerController.h"

#include <cmath>

#include <fmt/format.h>

#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "player/DynamicTargetController.h"
#include "player/JetpackFxController.h"
#include "player/SkateTramplin.h"
#include "player/SkinChange.h"
#include "player/StaticObjectController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "run/GameScreen.h"
#include "services/Analytics.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"
#include "services/VibroProc.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"
#include "world/LevelController.h"

namespace zv {

namespace {
/// Ride speed along the track once the speed-up is complete, m/s.
constexpr float kRideSpeed = 8.0f;
/// The speed-up starts this long into the start animation, and grows this much per second.
constexpr float kSpeedUpDelay = 0.2f;
constexpr float kSpeedUpRate = 1.25f;
/// Animation speed while the start animation begins.
constexpr float kStartAnimationSpeed = 3.0f;
/// Pitching torque on the rider body where the ramp ends (road state 2), and its angular drag.
constexpr float kTipTorque = 8.0f;
constexpr float kTipAngularDrag = 0.2f;
/// The start tap's block: a tap this soon into the start animation (the start tap's own double)
/// is ignored; every later tap before the start zones is an early jump.
constexpr float kEarlyJumpAfter = 0.5f;
/// The launch tap counts only before this long in the start animation.
constexpr float kLaunchBefore = 3.8f;
constexpr double kEarlyJumpRagdollDelay = 0.65;
/// The ramp boost of the up-fly: from this speed down to the launch velocity's z, over its time.
constexpr float kBoostSpeed = 25.0f;
constexpr float kBoostTime = 0.8f;
constexpr float kTapBlockTime = 1.0f;
constexpr double kThrottleFxDelay = 0.1;
constexpr double kResetAnimatorDelay = 0.3;
constexpr float kDetachPelvisAngularDrag = 100000.0f;
/// Above this height the bike detach keeps the rider's own velocity.
constexpr float kHighDetach = 100.0f;
constexpr float kRagdollVelocityTime = 0.1f;
const std::vector<int> kEarlyJumpPattern{170, 3, 2, 1};
const std::vector<int> kLandingPattern{120, 3, 2, 0, 2, 0, 1};
constexpr double kSplashLifetime = 1.0;

const glm::vec3 kAxisX{1.0f, 0.0f, 0.0f};
// Leaves only the pitch free: the body can tip forward and back but neither turn nor roll.
const RigidbodyConstraints kOnlyAboutX =
    RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;

bool FingerDown() {
  const Game* game = Game::Instance();
  return game && game->m_isPressed;
}

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), kAxisX); }
}  // namespace

PlayerController* PlayerController::Instance = nullptr;

PlayerController::PlayerController() {
  Instance = this;
  m_isWaiting = true;
}

PlayerController::~PlayerController() {
  // A newer rider may have taken over Instance already; clearing it regardless would lose that
  // one.
  if (Instance == this) Instance = nullptr;
}

// ---- set-up ---------------------------------------------------------------------------------

void PlayerController::Start() {
  if (!m_ragdollPelvis || !m_PlayerRigidbody || !m_jetPack) {
    // A rider without its rig (a stand-in) publishes nothing and never moves.
    Log::Warn("PlayerController '{}': no rider body, pelvis or jetpack; the rider stays still",
              object().path());
    SetEnabled(false);
    return;
  }
  scene().time().timeScale = 1.0;
  m_speedUpSpeed = 0.0f;
  Data::s_firstJumpFactor = 0.0f;
  Data::s_isGrounded = false;
  Data::s_playerPosition = m_ragdollPelvis->position();
  m_jumpState = 3;
  SetJumpState(3);
  GameManager* gm = GameManager::Instance;
  if (gm) gm->GetUpgrade();
  OfferParachute();
  if (LevelController::Instance) LevelController::Instance->SetLevelStart();
  if (CameraController::Instance) CameraController::Instance->ResetCam();
  if (m_trailFx) m_trailFx->SetActive(false);
  if (m_superTapFx) m_superTapFx->SetActive(false);

  SetRagdollKinematic(true);
  CharColliderEnable(false);
  SetHeadAngularMotion(true);
  // Stays kinematic until StartRide, so the bicycle cannot roll or fall while the rider waits.
  m_PlayerRigidbody->SetKinematic(true);
  if (m_skins) m_skins->EnableSkinCollider(false);
  if (m_parachuteObj) m_parachuteObj->SetActive(false);

  const float angle = gm ? gm->m_jetFlyAngle : 30.0f;
  // The fly angle becomes a tilt about x measured from 90 degrees: 30 gives a tilt of 60.
  targetQauternion = AboutX(std::fabs(angle - 90.0f));
  m_jetPack->SetConstraints(kOnlyAboutX);
  if (m_parachuteRigidbody) {
    m_parachuteRigidbody->SetKinematic(true);
    m_parachuteRigidbody->SetMass(0.01f);
  }
  ShowParachutePacks();
  // Starts silent; the launch and its end then only move the volume.
  SoundsMan::Play("jetpack");
  SoundsMan::Volume("jetpack", 0.0f);
}

// ---- the physics step -----------------------------------------------------------------------

void PlayerController::FixedUpdate() {
  const float dt = time().fixedDeltaTime();
  if (m_charAnimator) m_animatorState = m_charAnimator->GetCurrentAnimatorStateInfo();
  // StartRide uses up the press, so the tap that starts the ride cannot reach TapDecision in the
  // same step.
  if (Data::s_isButtonPressed && m_isWaiting) StartRide();
  // Waiting ends only when the animator has really entered a start state, not at the tap. The
  // timer runs only in these states, and the tap windows in TapDecision are measured on it.
  if (m_animatorState.IsName("StartBike") || m_animatorState.IsName("StartBike2")) {
    m_isWaiting = false;
    m_readyForJumpTimer += dt;
    ++m_frame;
  }
  // The clamp matters: the last speed-up step can carry the factor slightly past 1.
  if (m_isOnBike && m_jumpState <= 2) Ride(glm::clamp(m_speedUpSpeed, 0.0f, 1.0f));
  // The first start zone readies the launch: the cue shows from the step its factor is set, and
  // a tap the cue invites must launch, not wait for the ready zone's own trigger.
  if (m_isOnBike && m_jumpState == 2 && !m_isWaiting && !IsLost() &&
      Data::s_firstJumpFactor != 0.0f) {
    SetJumpState(1);
  }
  if (Data::s_isButtonPressed) TapDecision();
  if (m_rltInUse) {
    const GameManager* gm = GameManager::Instance;
    if (gm) RocketLaunchThrottle(gm->m_jetFlyUpTime, gm->m_jetFlyUpVector, m_jumpFactor);
  }
  Flight();
  if (m_ragdollPelvis) {
    Data::s_velocity = m_ragdollPelvis->velocity();
    Data::s_playerPosition = m_ragdollPelvis->position();
  }
  // A tap lives for one step at most. SelfPlay has to come after this line, so that the press it
  // makes survives until the next step.
  Data::s_isButtonPressed = false;
  if (GameManager::Instance && GameManager::Instance->m_isAutoPlay) SelfPlay();
  CheckOffTrack();
}

void PlayerController::StartRide() {
  if (m_PlayerRigidbody) m_PlayerRigidbody->SetKinematic(false);
  // Left set, this press would go on to be judged as a jump later in the same step.
  Data::s_isButtonPressed = false;
  SetJumpState(2);
  SetAnimatorsSpeed(kStartAnimationSpeed);
  if (GameManager::Instance) GameManager::Instance->GetUpgrade();
  OfferParachute();
  ShowParachutePacks();
  SoundsMan::Play("bike_moving");
  StartRoutine(SoundsMan::VolumeFade("bike_moving", 0.0f, 0.75f, 1.0f));
}

void PlayerController::Ride(float f) {
  const float dt = time().fixedDeltaTime();
  if (m_readyForJumpTimer > kSpeedUpDelay) {
    // From 0 to 1 takes 0.8 s, so after the 0.2 s delay the full 8 m/s is reached about one second
    // into the start animation. The animators follow the same factor, so they drop from their
    // starting speed and pick up with the bicycle.
    if (m_speedUpSpeed < 1.0f) m_speedUpSpeed += dt * kSpeedUpRate;
    SetAnimatorsSpeed(f);
  }
  if (Data::s_firstJumpFactor != 0.0f) SoundsMan::Stop("bike_moving");
  Rigidbody* body = m_PlayerRigidbody.get();
  if (body && !m_isRocketLaunchUsed && (m_roadState == 0 || m_roadState == 1)) {
    // Replaces the whole velocity each step, so nothing gathers sideways or vertically while the
    // bicycle is on these stretches.
    body->SetVelocity({0.0f, 0.0f, kRideSpeed * f});
  }
  if (m_roadState == 1 && m_frontWheel) m_frontWheel->SetActive(false);
  if (m_roadState == 2 && body) {
    body->AddTorque({kTipTorque, 0.0f, 0.0f});
    body->SetAngularDrag(kTipAngularDrag);
  }
  if (m_roadState == 3 && !IsLost()) {
    m_isOnUpFly = false;
    // The routine runs up to its first wait before the run is lost.
    StartRoutine(BikeDetach(0.1f, false));
    StartRoutine(LoseRun(kMissed));
  }
}

void PlayerController::TapDecision() {
  const GameManager* gm = GameManager::Instance;
  const bool tutorial = gm && gm->m_isTutorial;
  // A tap before the start zones set the factor is an early jump, except in the tutorial: at 0.3 s
  // it is ignored, at 1.2 s it costs the run. EarlyJump clears the press and changes the jump
  // state, so the launch test below cannot also pass.
  if (Data::s_firstJumpFactor == 0.0f && m_jumpState == 2 && !m_isWaiting && !IsLost() &&
      m_readyForJumpTimer > kEarlyJumpAfter && !tutorial) {
    EarlyJump();
    SoundsMan::Stop("bike_moving");
  }
  // Needs jump state 1, which FixedUpdate may have set earlier in this very step; a tap from 3.8 s
  // on no longer launches.
  if (Data::s_isButtonPressed && m_jumpState == 1 && !m_isWaiting && !IsLost() &&
      m_readyForJumpTimer < kLaunchBefore) {
    RocketLaunch(Data::s_firstJumpFactor);
    SoundsMan::Stop("bike_moving");
  }
}

void PlayerController::SelfPlay() {
  // Self-play does not start the ride: while waiting it only keeps the press clear.
  if (m_isWaiting) {
    Data::s_isButtonPressed = false;
    if (Data::s_isGrounded) return;
  } else if (Data::s_firstJumpFactor == 1.0f && !Data::s_isGrounded) {
    Data::s_isButtonPressed = true;
  } else {
    Data::s_isButtonPressed = false;
    if (Data::s_isGrounded) return;
  }
  Game* game = Game::Instance();
  // The finger goes down only once the bicycle is left, the up-fly is over and the rider has flown
  // far enough, so the flight controls take over after the detach.
  if (game && !m_isOnBike && Data::s_distanceInAir > kFlightStartDistance && !m_tapIsBlocked &&
      !IsLost() && m_isRocketLaunchUsed && !m_isOnUpFly && !game->m_isPressed) {
    game->m_isPressed = true;
  }
}

void PlayerController::CheckOffTrack() {
  if (IsChecked || !m_ragdollPelvis) return;
  const glm::vec3 p = m_ragdollPelvis->position();
  // Written as a negation so that a NaN position also returns here instead of being reported.
  if (!(std::fabs(p.x) > kOffTrackX)) return;
  // Set before sending, so the event goes out once however long the rider stays off the track.
  IsChecked = true;
  const glm::vec3 v = m_ragdollPelvis->velocity();
  const Stats& stats = Stats::Instance();
  Analytics::SendEvent(
      "PLAYER_POS_X", "velocity", fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z), "posX",
      static_cast<double>(p.x), "posY", static_cast<double>(p.y), "posZ", static_cast<double>(p.z),
      "upgrade_jump", stats.firstJumpLevel(), "upgrade_jetpack", stats.forwardLevel());
}

// ---- operations of the rig ------------------------------------------------------------------

void PlayerController::SetJumpState(int jumpState) {
  // Values used here: 3 waiting, 2 riding, 1 ready to launch, -1 off by an early jump or an
  // obstacle. Both animators must get the same number, or rider and bicycle would play different
  // parts of the ride.
  m_jumpState = jumpState;
  if (m_charAnimator) m_charAnimator->SetInteger("JumpState", jumpState);
  if (m_bikeAnimator) m_bikeAnimator->SetInteger("JumpState", jumpState);
}

void PlayerController::SetAnimatorsSpeed(float speed) {
  if (m_charAnimator) m_charAnimator->speed = speed;
  if (m_bikeAnimator) m_bikeAnimator->speed = speed;
}

void PlayerController::ResetAnimator() {
  SetJumpState(3);
  Invoke(&PlayerController::ResetAnimatorStates, kResetAnimatorDelay);
}

void PlayerController::ResetAnimatorStates() {
  // A ride that started in the meantime keeps its state: waiting again would stop the bicycle.
  if (m_jumpState == 3) SetJumpState(3);
}

void PlayerController::EnableJetPackCharFx() { SetThrottleFx(true); }

void PlayerController::EnableBikeCollider() {
  if (m_skins) m_skins->EnableSkinCollider(true);
}

void PlayerController::SetThrottleFx(bool on) {
  SkinChange* skins = SkinChange::Instance;
  if (skins && skins->m_flyFx) skins->m_flyFx->SetThrottleFx(on);
}

void PlayerController::SetIgnitionFx(bool on) {
  SkinChange* skins = SkinChange::Instance;
  if (skins && skins->m_flyFx) skins->m_flyFx->SetIgnitionFx(on);
}

Object* PlayerController::LevelRoot() const {
  return LevelController::Instance ? LevelController::Instance->m_game.get() : nullptr;
}

// ---- early jump and launch ------------------------------------------------------------------

void PlayerController::EarlyJump() {
  if (m_frontWheel) {
    // Handed over to the level, the wheel no longer follows the bicycle.
    if (Object* root = LevelRoot()) m_frontWheel->SetParent(root, true);
  }
  Data::s_isButtonPressed = false;
  m_isOnBike = false;
  // Runs up to its first wait at once, so the run already counts as lost when the lines below
  // execute.
  StartRoutine(LoseRun(kTooEarly));
  SetJumpState(-1);
  Invoke(&PlayerController::EarlyJumpToRagdoll, kEarlyJumpRagdollDelay);
  SoundsMan::Play("stick");
  Vibro::Medium();
  Log::Info("Early Jump - {}", GameManager::Instance ? GameManager::Instance->m_frame : 0);
}

// Releases the rider without BikeDetach, which returns at once for a lost run. No launch velocity
// is given.
void PlayerController::EarlyJumpToRagdoll() {
  SetThrottleFx(false);
  SetIgnitionFx(false);
  if (m_jetPack) m_jetPack->SetConstraints(kOnlyAboutX);
  for (const Ref<Rigidbody>& e : _flyCharacterElements) {
    if (e) e->SetConstraints(RigidbodyConstraints::None);
  }
  DestroyRiderBody();
  if (m_bikeSecondCollider) m_bikeSecondCollider->SetTrigger(false);
  if (VibroProc::Instance) VibroProc::Instance->StartVibro(kEarlyJumpPattern, 1, false);
  // The rider falls off as a ragdoll: the animation lets go of the bones, the bodies drop and
  // their colliders, off since the set-up, come on so that they land on the ramp or the ground.
  if (m_charAnimator) m_charAnimator->SetEnabled(false);
  EnableRagdoll();
  CharColliderEnable(true);
  Log::Info("EarlyJumpToRagdoll");
}

void PlayerController::RocketLaunch(float jumpFactor) {
  // The launch leaves the jump state at 1, so a later tap can arrive here again; only the first
  // counts.
  if (m_isRocketLaunchUsed) return;
  Data::s_isButtonPressed = false;
  if (m_frontWheel) {
    if (Object* root = LevelRoot()) m_frontWheel->SetParent(root, true);
  }
  if (GameScreen* display = GameScreen::Current()) display->ShowJumpText();
  Vibro::Medium();
  m_isOnBike = false;
  // Only arms the up-fly; RocketLaunchThrottle does the moving, beginning later in the same
  // physics step.
  m_rltInUse = true;
  m_isRocketLaunchUsed = true;
  m_jumpFactor = jumpFactor;
  if (jumpFactor == 1.0f) {
    if (SkateTramplin::Instance) SkateTramplin::Instance->EnableFX();
    if (m_trailFx) m_trailFx->SetActive(true);
  }
  SoundsMan::Play("jetpack_start");
}

// One physics step of the up-fly: set-up on the first call, then a forward boost, then a climb at
// the given velocity, and the release once jetTime has passed. The factor scales both speeds, so a
// weaker launch is slower throughout.
void PlayerController::RocketLaunchThrottle(float jetTime, const glm::vec3& velocity,
                                            float jumpFactor) {
  if (IsLost()) return;
  if (m_rltFirstRun) {
    m_rltFirstRun = false;
    Log::Info("PREWARM / FRAME = {}", m_frame);
    SetIgnitionFx(true);
    Invoke(&PlayerController::EnableJetPackCharFx, kThrottleFxDelay);
    m_isOnUpFly = true;
    // While taps are blocked GetCollide also ignores the ground, so brushing the ramp during the
    // first second does not count as a landing.
    StartRoutine(TapBlock(kTapBlockTime));
    SoundsMan::Volume("jetpack", 1.0f);
  }
  float t = m_rltTimer;
  if (t >= jetTime) {
    m_rltInUse = false;
    if (!FingerDown() && GameManager::Instance) GameManager::Instance->m_tutorialState = 2;
    // Must be cleared before BikeDetach starts, which refuses to run during the up-fly.
    m_isOnUpFly = false;
    StartRoutine(BikeDetach(1.0f, true));
    Log::Info("END PREWARM m_frame = {}", m_frame);
    SoundsMan::Volume("jetpack", 0.0f);
    if (GameScreen* display = GameScreen::Current()) display->ShowFuelBar(true);
    return;
  }
  t += time().fixedDeltaTime();
  m_rltTimer = t;
  Rigidbody* body = m_PlayerRigidbody.get();
  if (t < kBoostTime && m_roadState <= 1) {
    // Falls in a straight line from 25 to the launch z: with a z of 10, it is 21.25 at 0.2 s and
    // 10 at 0.8 s.
    const float s = velocity.z + (kBoostSpeed - velocity.z) *
                                     glm::min(std::fabs(t - kBoostTime) / kBoostTime, 1.0f);
    if (body) body->SetVelocity(s * jumpFactor * transform().forward());
  } else {
    glm::vec3 v = velocity;
    const float maxHeight = GameManager::Instance ? GameManager::Instance->m_maxHeight : 100.0f;
    if (body) {
      const float y = body->position().y;
      // Near the height limit the climb fades: full at the bottom of the band, half midway, none
      // at the limit or above. Sideways motion is dropped there as well.
      if (y > maxHeight - kClimbBand) {
        const float k = glm::clamp((maxHeight - y) / kClimbBand, 0.0f, 1.0f);
        v.y *= k;
        v.x = 0.0f;
      }
      body->SetVelocity(v * jumpFactor);
      body->SetConstraints(kOnlyAboutX);
    }
    m_moveVelocity = v * jumpFactor;
  }
  if (!m_isOnUpFly) {
    // With the up-fly flag cleared early, the timer jumps to its end, so the next step takes the
    // finishing branch and detaches the bicycle.
    m_rltTimer = jetTime;
    Log::Info("SKIP UP FLY");
  }
}

Routine PlayerController::LoseRun(const char* verdict) {
  // The first verdict stands; a second cause of loss changes neither the text nor the timing.
  if (IsLost()) co_return;
  m_isLosing = true;
  m_lostVerdict = verdict;
  if (GameScreen* display = GameScreen::Current()) display->ShowVerdict(verdict);
  GameTime& clock = scene().time();
  // A pause meanwhile keeps its own time scale; only the slow motion is undone.
  clock.timeScale = kVerdictTimeScale;
  // Real seconds, because scaled ones would be stretched by the slow motion just set. The crash
  // flag follows only after this wait.
  co_await WaitRealSeconds(kVerdictSeconds);
  if (clock.timeScale == kVerdictTimeScale) clock.timeScale = 1.0;
  m_isCrashed = true;
}

Routine PlayerController::TapBlock(float waitTime) {
  m_tapIsBlocked = true;
  co_await WaitSeconds(waitTime);
  m_tapIsBlocked = false;
}

Routine PlayerController::BikeDetach(float time, bool isAddVelocity) {
  // A routine runs up to its first wait when started, so callers must clear the up-fly flag
  // before, and may mark the run lost only after, starting this one.
  if (m_isOnUpFly || Data::s_isGrounded || IsLost()) co_return;
  if (m_charAnimator) m_charAnimator->SetEnabled(false);
  SetThrottleFx(false);
  SetIgnitionFx(false);
  // Read before the rider body is destroyed further down; both the bicycle's push and the high
  // release are built on it.
  const glm::vec3 v = m_PlayerRigidbody ? m_PlayerRigidbody->velocity() : glm::vec3(0.0f);
  if (m_bike) {
    if (auto* bike = m_bike->GetComponent<Rigidbody>()) {
      bike->SetVelocity(v + glm::vec3(0.0f, -3.0f, 10.0f));
      bike->SetAngularVelocity({Random::Range(-2.0f, 3.0f), Random::Range(-0.4f, 0.4f), 0.0f});
    }
  }
  if (m_ragdollPelvis) m_ragdollPelvis->SetAngularDrag(kDetachPelvisAngularDrag);
  if (m_jetPack) m_jetPack->SetConstraints(kOnlyAboutX);
  for (const Ref<Rigidbody>& e : _flyCharacterElements) {
    if (e) e->SetConstraints(RigidbodyConstraints::None);
  }
  EnableRagdoll();
  if (isAddVelocity) {
    const glm::vec3 upFly =
        GameManager::Instance ? GameManager::Instance->m_jetFlyUpVector : glm::vec3(0.0f);
    // Up to a height of 100 the rider gets the configured fly-up velocity; above it, the current
    // one plus 2 m/s upward.
    const glm::vec3 w =
        Data::s_playerPosition.y > kHighDetach ? v + glm::vec3(0.0f, 2.0f, 0.0f) : upFly;
    SetRagdollVelocity(w);
    StartRoutine(RagdollVelocity(w, kRagdollVelocityTime));
  }
  // With a time of 1 the rider's colliders come on after 0.2 s and the bicycle's about 1 s later,
  // so the two can draw apart before they are able to touch.
  co_await WaitSeconds(time / 5.0f);
  CharColliderEnable(true);
  DestroyRiderBody();
  Log::Info("BikeDetach");
  // About half of the detaches ring a bell, at a random volume.
  if (Random::Range(0, 100) < 50) {
    const char* ring = Random::Range(0, 100) >= 50 ? "bicycle_ring2" : "bicycle_ring1";
    SoundsMan::Play(ring, Random::Range(0.07f, 0.25f));
  }
  co_await WaitSeconds(time);
  EnableBikeCollider();
}

Routine PlayerController::RagdollVelocity(glm::vec3 velocity, float jetTime) {
  float timer = 0.0f;
  // Sets the velocity again every frame, so joints and gravity cannot eat up the launch at once;
  // at 0.02 s a frame that is about five times for 0.1 s.
  while (timer < jetTime) {
    timer += time().deltaTime();
    SetRagdollVelocity(velocity);
    co_await WaitFrames(1);
  }
}

// ---- the flight's rules (the flight itself is RiderFlight's) --------------------------------

glm::vec3 PlayerController::ThrustFor(const glm::vec3& thrust, float y, float maxHeight,
                                      bool rising) {
  // Below the band the thrust passes unchanged. Inside it the sideways part is dropped and the
  // vertical part depends on the height: when rising it goes from 5 at the bottom of the band
  // through 0 midway to -5 at the limit, otherwise from 10 down to 5.
  if (!(y > maxHeight - kCeilingBand)) return thrust;
  const float k = glm::clamp((maxHeight - y) / kCeilingBand, 0.0f, 1.0f);
  return rising ? glm::vec3(0.0f, 10.0f * k - 5.0f, thrust.z)
                : glm::vec3(0.0f, 5.0f * k + 5.0f, thrust.z);
}

int PlayerController::AttitudeSign(float qx, float g) {
  // A dead band of 0.1 below g keeps the sign from flickering. With g at 0.5, a qx of 0.6 gives
  // -1, 0.45 gives 0 and 0.3 gives 1; the quaternion's sign does not matter.
  const float a = std::fabs(qx);
  if (a > g && a < 1.0f) return -1;
  if (a < g - 0.1f && !std::isnan(qx)) return 1;
  return 0;
}

// ---- contacts and landing -------------------------------------------------------------------

void PlayerController::GetCollide(Object& Touched, bool isEnter, Object& Main,
                                  const std::string& /*coliderType*/) {
  const bool grounded = Data::s_isGrounded;
  // Only a part of the rider lands the run; the bicycle touching the ground does not.
  if (Touched.CompareTag("Ground") && isEnter && !grounded && !m_tapIsBlocked &&
      !Main.CompareTag("Bike") && m_ragdollPelvis) {
    const glm::vec3 v = m_ragdollPelvis->velocity();
    // A factor of 0.5 would give a drag of 1 and a velocity stabilisation of 0.6: the higher the
    // factor, the more the ragdoll is braked.
    const float f = LandingFactor(glm::length(v));
    Invoke(&PlayerController::OnGround, 0.0);
    SetRagdollDrag(f + 0.5f, 1.0f);
    SetRagdollVelocityStab(f, 1.0f - 0.8f * f);
    if (m_jetPack && m_jetPack->object().parent() != m_flyCharacterRoot.get()) JetPackDetach();
  }
  if (Touched.CompareTag("Jumper") && isEnter && !grounded) {
    if (auto* obstacle = Touched.GetComponent<StaticObjectController>()) {
      obstacle->Crash();
    } else {
      Log::Error("'{}' is tagged Jumper but has no StaticObjectController", Touched.path());
    }
  }
  // A bicycle the rider has left behind rolls on alone: it knocks no one over.
  const bool leftBicycle = Main.CompareTag("Bike") && !m_isOnBike;
  if (Touched.CompareTag("Bike") && isEnter && !grounded && !leftBicycle) {
    auto* driver = Touched.GetComponent<DynamicTargetController>();
    // A driver can be knocked over once, after its first frame, and not while it is inside an
    // obstacle zone.
    if (driver && !driver->m_isInObstacleZone && !driver->m_isTouched && driver->m_isCanJump) {
      StartRoutine(Bike(0.025f));
      driver->Crash();
    }
  }
  // Once the bicycle comes down its collider is switched on at once, without waiting for the end
  // of BikeDetach.
  if (Touched.CompareTag("Ground") && isEnter && !m_isOnUpFly && Main.CompareTag("Bike")) {
    EnableBikeCollider();
  }
  if (Main.name() == "Character" && Touched.CompareTag("Bike") && isEnter && !grounded &&
      Data::s_distanceInAir > kBikeHitRagdollDistance) {
    EnableRagdoll();
  }
  if (!isEnter) return;
  // Without the cue's factor the zone does nothing, so reaching it cannot open the launch on its
  // own.
  if (Touched.CompareTag("ReadyZone") && Data::s_firstJumpFactor != 0.0f && !m_isWaiting) {
    SetJumpState(1);
  }
  if (Touched.CompareTag("Obstacle") && m_isOnBike && m_jumpState == 1) {
    m_isOnBike = false;
    // Ends the run directly: no verdict is shown and no slow motion runs, unlike LoseRun.
    m_isCrashed = true;
    SetJumpState(-1);
  }
}

void PlayerController::OnGround() {
  // Tested before the flag is set below, so the fall sound plays only for the first landing and
  // not after the game is over.
  if (!Data::s_isGameOver && !Data::s_isGrounded) {
    SoundsMan::Play("fall");
    SoundsMan::Stop("jetpack");
  }
  if (m_skins) m_skins->HatDetach(false, 0.0f);
  Data::s_isGrounded = true;
  if (!IsLost() && VibroProc::Instance) VibroProc::Instance->StartVibro(kLandingPattern, 1, true);
}

Routine PlayerController::Bike(float waitTime) {
  co_await WaitSeconds(waitTime);
  if (!Data::s_isGrounded) co_return;
  const AssetsContainer* assets = AssetsContainer::Instance;
  Object* root = LevelRoot();
  if (assets && assets->m_fx.splash && root && m_ragdollPelvis) {
    Object& splash = scene().Instantiate(*assets->m_fx.splash, root, m_ragdollPelvis->position(),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    scene().Destroy(splash, kSplashLifetime);
  }
  CancelInvoke(&PlayerController::OnGround);
}

}  // namespace zv
