#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/RiderFlight.h"
#include "player/RiderRagdoll.h"

namespace zv {

class Object;
class SkinChange;

/// The rider of the current run: waits at the top of the ramp, rides down it on the bicycle,
/// is launched by the rocket, flies as a ragdoll under the jetpack while the finger is down, and
/// lands or crashes. It publishes its pelvis into the run state on every physics step. The
/// flight after the launch is RiderFlight's work, the rig's bodies RiderRagdoll's.
class PlayerController : public Component {
 public:
  /// Always the current rider; a new rider registers itself when it is created.
  static PlayerController* Instance;

  // Jetpack thrust: the force is the thrust vector times this, times the step length.
  static constexpr float kThrustScale = 20000.0f;
  /// Attitude torque of the jetpack, newton-metres about x.
  static constexpr float kAttitudeTorque = 8000000.0f;
  /// The fastest the jetpack spins about x, rad/s: the attitude torque saturates at it.
  static constexpr float kMaxAngularSpeed = 7.0f;
  /// Vertical thrust near the ceiling, per the 40 m band below it.
  static constexpr float kCeilingBand = 40.0f;
  /// The climb of the up-fly flattens within this band below the ceiling.
  static constexpr float kClimbBand = 50.0f;
  /// The finger counts for the flight only this far past the jump line, metres.
  static constexpr float kFlightStartDistance = 2.0f;
  /// A bike-driver hit while this far past the jump line turns the character into a ragdoll.
  static constexpr float kBikeHitRagdollDistance = 10.0f;
  /// Off-track: |x| of the pelvis beyond this many metres is reported once.
  static constexpr float kOffTrackX = 3.0f;
  /// Landing speed at which the damping is strongest, m/s.
  static constexpr float kLandingFullSpeed = 250.0f;

  // Parts of the rig, set by the template.
  Ref<SkinChange> m_skins;
  /// Carries rider and bike while riding and during the up-fly; destroyed when the bike is left.
  Ref<Rigidbody> m_PlayerRigidbody;
  /// Pelvis of the ragdoll: its position and velocity are the rider's.
  Ref<Rigidbody> m_ragdollPelvis;
  /// Held on the ragdoll's back by fixed joints.
  Ref<Rigidbody> m_jetPack;
  Ref<Rigidbody> m_parachuteRigidbody;
  /// The flying character; its box collider is switched off when the ragdoll takes over.
  Ref<Object> m_flyCharacter;
  Ref<Object> m_bike;
  /// A trigger on the bike that becomes solid after an early jump.
  Ref<BoxCollider> m_bikeSecondCollider;
  Ref<Object> m_frontWheel;
  /// The head, with a configurable joint whose angular motions are locked or limited.
  Ref<Object> m_flyHeadObj;
  Ref<Object> m_parachuteObj;
  /// Shown only when the parachute is available.
  std::vector<Ref<Object>> m_parachuteBackpack;
  Ref<Animator> m_charAnimator;
  Ref<Animator> m_bikeAnimator;
  /// The ragdoll's limb bodies.
  std::vector<Ref<Rigidbody>> _flyCharacterElements;
  /// Shown after a perfect launch.
  Ref<Object> m_trailFx;
  Ref<Object> m_superTapFx;
  /// Root of the flying character; the jetpack moves under it when it breaks off.
  Ref<Object> m_flyCharacterRoot;

  // Run state.
  /// The character animation's state on layer 0, taken at the start of every physics step.
  AnimatorStateInfo m_animatorState;
  /// 3 waiting at the top, 2 riding down, 1 in the ready zone, -1 crashed.
  int m_jumpState = 3;
  /// Set by the ramp triggers: 0 ride, 1 ride without front wheel, 2 tip, 3 bicycle lost.
  int m_roadState = 0;
  /// Still at the top of the ramp, waiting for the first tap.
  bool m_isWaiting = true;
  /// Still on the bicycle.
  bool m_isOnBike = true;
  /// The run is lost.
  bool m_isCrashed = false;
  /// The run is lost and its verdict shows in slow motion; the loss is reported (`m_isCrashed`)
  /// when the verdict ends.
  bool m_isLosing = false;
  /// Seconds spent in the start animation ("StartBike" or "StartBike2").
  float m_readyForJumpTimer = 0.0f;
  /// The finger is ignored for the flight (the first second after the launch).
  bool m_tapIsBlocked = false;
  /// The launch boost is running.
  bool m_isOnUpFly = false;
  bool m_isRocketLaunchUsed = false;
  bool m_isParachuteUsed = false;
  /// Ride speed-up, grows toward 1.
  float m_speedUpSpeed = 0.0f;
  /// The jetpack's velocity while the launch boost is not running, in m/s.
  glm::vec3 m_moveVelocity{0.0f};
  /// Jetpack attitude target.
  glm::quat targetQauternion{1.0f, 0.0f, 0.0f, 0.0f};
  /// The up-fly runs on every physics step.
  bool m_rltInUse = false;
  bool m_rltFirstRun = true;
  /// Up-fly seconds elapsed.
  float m_rltTimer = 0.0f;
  /// Launch factor taken at the launch.
  float m_jumpFactor = 0.0f;
  /// The first thrust has thrown the hat.
  bool m_hatRandom = false;
  /// Steps of the start animation; only written into log lines.
  int m_frame = 0;
  /// The off-track report was sent.
  bool IsChecked = false;

  PlayerController();
  ~PlayerController() override;

  void Start() override;
  void FixedUpdate() override;

  // Operations of the rig.
  void SetJumpState(int jumpState);
  void SetAnimatorsSpeed(float speed);
  /// The ragdoll, jetpack and bicycle become kinematic (no gravity) or dynamic; the rider body,
  /// while it exists, the opposite.
  void SetRagdollKinematic(bool isKinematic) { RiderRagdoll(*this).SetKinematic(isKinematic); }
  /// Every box, sphere and capsule collider below the pelvis.
  void CharColliderEnable(bool isEnable) { RiderRagdoll(*this).EnableColliders(isEnable); }
  /// The head joint's angular motions: locked (true) or limited (false).
  void SetHeadAngularMotion(bool isLocked) { RiderRagdoll(*this).LockHead(isLocked); }
  void SetRagdollDrag(float drag, float angulalDrag) {
    RiderRagdoll(*this).SetDrag(drag, angulalDrag);
  }
  /// The pelvis and every limb get this velocity.
  void SetRagdollVelocity(const glm::vec3& velocity) { RiderRagdoll(*this).SetVelocity(velocity); }
  /// The flying character's box collider off, then the ragdoll becomes dynamic.
  void EnableRagdoll() { RiderRagdoll(*this).Release(); }
  /// Jump state 3 now and again 0.3 s later.
  void ResetAnimator();
  void ResetAnimatorStates();
  /// Shows the mounted jetpack's throttle flame.
  void EnableJetPackCharFx();
  void SetRoadState(int state) { m_roadState = state; }
  /// The skin colliders of the chosen bike come on.
  void EnableBikeCollider();

  // Ride, early jump and launch.
  void EarlyJump();
  void EarlyJumpToRagdoll();
  void RocketLaunch(float jumpFactor);
  /// One physics step of the up-fly.
  void RocketLaunchThrottle(float jetTime, const glm::vec3& velocity, float jumpFactor);

  // Flight.
  /// One physics step of thrust on `forcedObj` (the jetpack).
  void JetPackThrottle(Rigidbody& forcedObj) { RiderFlight(*this).Throttle(forcedObj); }
  void JetPackDetach() { RiderFlight(*this).Detach(); }
  void JetPackDetachPROC() { RiderFlight(*this).Kick(); }
  /// Whether the parachute may open now; opens it when it may.
  void CheckParachute() { RiderFlight(*this).CheckParachute(); }
  /// The parachute is available in flight once its upgrade is bought (from level 2). Called
  /// after every flight-value computation, which clears the flag.
  void OfferParachute() { RiderFlight(*this).OfferParachute(); }
  /// The parachute packs show exactly while the parachute is available.
  void ShowParachutePacks() { RiderFlight(*this).ShowParachutePacks(); }
  /// Lost, or losing with the verdict on screen.
  bool IsLost() const { return m_isCrashed || m_isLosing; }
  /// Why this rider's run was lost (the English key of its verdict), or null: not lost, or lost
  /// to an obstacle, which needs no explaining.
  const char* lostVerdict() const { return m_lostVerdict; }

  /// The verdicts of a lost ride, English text keys.
  static constexpr const char* kTooEarly = "TOO EARLY!";
  static constexpr const char* kMissed = "MISSED!";

  /// How long a lost run's verdict shows before the run ends, in seconds of real time, and the
  /// time scale of the slow motion meanwhile.
  static constexpr double kVerdictSeconds = 1.0;
  static constexpr double kVerdictTimeScale = 0.3;

  // Contacts and landing.
  /// The decision routine for every contact of the rig; `Main` is the rig part that touched.
  void GetCollide(Object& Touched, bool isEnter, Object& Main, const std::string& coliderType);
  void OnGround();
  /// The landing damping.
  void SetRagdollVelocityStab(float factor, float speedFactor) {
    RiderRagdoll(*this).DampLanding(factor, speedFactor);
  }

  /// Thrust vector for a jetpack at height `y` below the ceiling `maxHeight`, with the plain
  /// thrust `thrust` and the pelvis rising or not.
  static glm::vec3 ThrustFor(const glm::vec3& thrust, float y, float maxHeight, bool rising);
  /// Attitude torque about x for the jetpack's rotation x component `qx` against target `g`:
  /// -1, +1 or 0.
  static int AttitudeSign(float qx, float g);
  /// The landing's drag factor for a pelvis speed.
  static float LandingFactor(float speed) { return glm::min(speed / kLandingFullSpeed, 1.0f); }

 private:
  friend class RiderFlight;

  void StartRide();
  void Ride(float f);
  void TapDecision();
  void Flight() { RiderFlight(*this).Step(); }
  void SelfPlay();
  void CheckOffTrack();
  void SetThrottleFx(bool on);
  void SetIgnitionFx(bool on);
  Object* LevelRoot() const;
  /// The rider body's Rigidbody goes; its colliders, which only carried the bike, go off.
  void DestroyRiderBody() { RiderRagdoll(*this).DestroyRiderBody(); }

  Routine BikeDetach(float time, bool isAddVelocity);
  Routine RagdollVelocity(glm::vec3 velocity, float jetTime);
  Routine TapBlock(float waitTime);
  Routine Bike(float waitTime);
  /// Shows `verdict` (an English text key) in slow motion, then reports the loss.
  Routine LoseRun(const char* verdict);

  const char* m_lostVerdict = nullptr;
};

}  // namespace zv
