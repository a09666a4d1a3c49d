#include "world/CameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Animator.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "run/Data.h"
#include "run/GameScreen.h"

namespace zv {

namespace {
/// The follow treats the rider's height as within these bounds, in metres.
constexpr float kMinFollowHeight = 2.0f;
constexpr float kMaxFollowHeight = 1000.0f;
/// Each step moves the rig this fraction of the way toward the rider.
constexpr float kFollowEase = 0.5f;
/// A run lost before the jump line is framed from this far beside and above the rider, eased
/// this fraction of the way on every step.
constexpr glm::vec3 kLostRunView{7.0f, 2.5f, 1.0f};
constexpr float kLostRunEase = 0.08f;
/// A velocity shorter than this has no direction for the wind effect.
constexpr float kDirectionEpsilon = 1e-15f;

// The constructor takes w first, so this is no rotation at all.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

/// The rotation whose forward axis points along `direction`, with its up as close to the world's
/// up as the direction allows.
glm::quat LookRotation(const glm::vec3& direction) {
  // The direction must not be zero, or normalizing gives NaNs: LookAtRider tests for that, and
  // ShopView passes a unit vector.
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
  // Looking straight up or down leaves the cross product without length, so the x axis serves as
  // right.
  if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1.0f, 0.0f, 0.0f);
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(forward, right);
  return glm::quat_cast(glm::mat3(right, up, forward));
}
}  // namespace

CameraController* CameraController::Instance = nullptr;

CameraController::CameraController() { Instance = this; }

CameraController::~CameraController() {
  // A newer controller may have taken over Instance, and clearing it then would drop the live one.
  if (Instance == this) Instance = nullptr;
}

void CameraController::Awake() {
  if (!m_camera) m_camera = Ref<Camera>(object().GetComponentInChildren<Camera>(true));
  if (!m_animation) m_animation = Ref<Animator>(object().GetComponent<Animator>());
}

void CameraController::Start() {
  _cameraOffset = _cameraStartOffset;
  timer = 0.0f;
}

void CameraController::ResetCam() {
  if (Animator* animation = m_animation.get()) animation->Rebind();
  if (Camera* camera = m_camera.get()) {
    Transform& pose = camera->object().transform();
    // A camera on the rig itself has no rest pose of its own: the follow places the rig.
    if (&camera->object() != &object()) pose.SetLocalPosition(glm::vec3(0.0f));
    pose.SetLocalRotation(kIdentity);
  }
  timer = 0.0f;
}

void CameraController::FixedUpdate() {
  StartBlend();
  Follow();
  Wind();
}

void CameraController::StartBlend() {
  const PlayerController* rider = PlayerController::Instance;
  // Leaving once the timer reaches m_changeTime also keeps a zero m_changeTime away from the
  // division below.
  if (!rider || !rider->m_animatorState.IsName("StartBike") || timer >= m_changeTime) return;
  const float t = std::clamp(timer / m_changeTime, 0.0f, 1.0f);
  _cameraOffset = _cameraStartOffset + (_cameraDefaultOffset - _cameraStartOffset) * t;
  // The timer advances after use, so the first step shows exactly the start offset.
  timer += time().deltaTime();
}

void CameraController::Follow() {
  const glm::vec3 c = transform().position();
  if (Data::s_isGameOver && LostOnRamp()) {
    // A run lost on the ramp is seen from beside it: from behind, the view would sit in the
    // start gate or look into the kicker.
    const glm::vec3 view = Data::s_playerPosition + kLostRunView;
    transform().SetPosition(c + (view - c) * kLostRunEase);
    return;
  }
  const float h = std::clamp(Data::s_playerPosition.y, kMinFollowHeight, kMaxFollowHeight);
  const float r = Data::s_playerPosition.z;
  transform().SetPosition({_cameraOffset.x, _cameraOffset.y + c.y + (h - c.y) * kFollowEase,
                           _cameraOffset.z + c.z + (r - c.z) * kFollowEase});
}

void CameraController::Wind() {
  Object* wind = m_windFx.get();
  if (!wind) return;
  const PlayerController* rider = PlayerController::Instance;
  const glm::vec3 v = rider ? rider->m_moveVelocity : glm::vec3(0.0f);
  // Without a rider the velocity is zero, so this test hides the effect then too.
  if (glm::length(v) < kWindMinSpeed || Data::s_isGrounded) {
    wind->SetActive(false);
    return;
  }
  wind->SetActive(true);
  wind->transform().SetEulerAngles({WindPitch(v), 0.0f, 0.0f});
}

float CameraController::WindPitch(const glm::vec3& velocity) {
  const float length = glm::length(velocity);
  if (length < kDirectionEpsilon) return 90.0f;
  // Rounding could push the quotient just past 1, where acos gives NaN. Flight straight up yields
  // 90, level flight 180 and straight down 270.
  const float cosine = std::clamp(velocity.y / length, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine)) + 90.0f;
}

void CameraController::LateUpdate() {
  if (Data::s_isGameOver) {
    if (!m_isPlay) {
      m_isPlay = true;
      if (Animator* animation = m_animation.get()) animation->Play(kEndState);
    }
    if (LostOnRamp()) LookAtRider();
  }
  Camera* camera = CameraComponent();
  if (camera && !camera->orthographic) camera->farClipPlane = FarClipFor(Data::s_playerPosition.y);
  if (camera && camera->orthographic) ShopView();
  m_shake.Advance(time().unscaledDeltaTime());
  ApplyJolts();
}

void CameraController::ApplyJolts() {
  Camera* camera = CameraComponent();
  // A camera on the rig itself belongs to the follow, and the shop view places its own.
  const bool canMove = camera && &camera->object() != &object() && !camera->orthographic;
  if (!canMove) {
    m_joltOn = false;
    return;
  }
  // On the frame a shake ends, m_joltOn is still set, so one more write replaces the old offset
  // before this goes idle.
  if (!m_joltOn && !m_shake.active()) return;
  Transform& pose = camera->object().transform();
  // A position other than the one last written means someone else moved the camera, and that
  // becomes the new rest. If it is unchanged the old rest stays, so offsets of 0.1 and then 0.2
  // put the camera at 0.2 and do not add up to 0.3.
  if (!m_joltOn || pose.localPosition() != m_joltWritten) m_joltRest = pose.localPosition();
  m_joltWritten = m_joltRest + m_shake.Offset();
  pose.SetLocalPosition(m_joltWritten);
  m_joltOn = m_shake.active();
}

void CameraController::Shake(float amplitude, float seconds) { m_shake.Shake(amplitude, seconds); }

void CameraController::Bounce(float depth, float seconds) { m_shake.Bounce(depth, seconds); }

void CameraController::SlowDown(double realSeconds) {
  // Start and PlayDelta must read the same unscaled clock, since game time is what the slow motion
  // stretches.
  m_slowMotion.Start(time().unscaledTime, realSeconds);
}

double CameraController::PlayDelta(double realDelta) const {
  return m_slowMotion.Pace(time().unscaledTime, realDelta);
}

void CameraController::ShopView() {
  Camera* camera = CameraComponent();
  // A camera on the rig itself belongs to the follow.
  if (!camera || &camera->object() == &object()) return;
  // Wrapping keeps the angle small however long the shop stays open; at 15 degrees a second a full
  // turn takes 24 s.
  m_shopYaw = std::fmod(m_shopYaw + m_shopTurnSpeed * time().unscaledDeltaTime(), 360.0f);
  const float yaw = glm::radians(m_shopYaw);
  const float pitch = glm::radians(kShopPitch);
  const glm::vec3 toCamera{std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                           std::cos(yaw) * std::cos(pitch)};
  const glm::quat turn = LookRotation(-toCamera);
  const glm::vec3 up = turn * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 target = Data::s_playerPosition;
  Transform& pose = camera->object().transform();
  // Lowering the camera along its own up axis raises the rider on screen without tilting the view:
  // 0.3 × 3.1 = 0.93 m with the defaults.
  pose.SetPosition(target + toCamera * kShopDistance -
                   up * (m_shopRaise * camera->orthographicSize));
  pose.SetRotation(turn);
}

void CameraController::LookAtRider() {
  Camera* camera = CameraComponent();
  if (!camera) return;
  const PlayerController* rider = PlayerController::Instance;
  const Rigidbody* pelvis = rider ? rider->m_ragdollPelvis.get() : nullptr;
  // After a crash the ragdoll's pelvis is the better target; the shared position serves when there
  // is no rider or pelvis.
  const glm::vec3 target = pelvis ? pelvis->position() : Data::s_playerPosition;
  Transform& pose = camera->object().transform();
  const glm::vec3 direction = target - pose.position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  pose.SetRotation(LookRotation(direction));
}

bool CameraController::LostOnRamp() {
  const PlayerController* rider = PlayerController::Instance;
  return Data::s_distanceInAir < 0.0f || (rider && rider->lostVerdict());
}

float CameraController::FarClipFor(float height) const {
  const float range = m_camRendFinishHeight - m_camRendStartHeight;
  // With the default heights of 50 and 150, a rider at 100 m gives k = 0.5 and a distance of 200 +
  // 350 × 0.5 = 375. An empty or reversed range becomes a jump at the start height, which avoids
  // dividing by zero.
  const float k = range > 0.0f ? std::clamp((height - m_camRendStartHeight) / range, 0.0f, 1.0f)
                               : (height >= m_camRendStartHeight ? 1.0f : 0.0f);
  const float low = static_cast<float>(m_camRendMinDistance);
  const float high = static_cast<float>(m_camRendMaxDistance);
  return low + (high - low) * k;
}

Camera* CameraController::CameraComponent() const {
  if (Camera* camera = m_camera.get()) return camera;
  return object().GetComponentInChildren<Camera>(true);
}

bool CameraController::orthographic() const {
  const Camera* camera = CameraComponent();
  return camera && camera->orthographic;
}

void CameraController::SetCamOrtographic() { SetCamOrtographic(kShopRaise, kShopViewSize); }

void CameraController::SetCamOrtographic(float raise, float size) {
  m_shopRaise = raise;
  m_shopViewSize = size;
  if (Camera* camera = CameraComponent()) {
    // Save only when coming from the run view: a second call that just reframes the shop would
    // otherwise store the shop's own values as the run's.
    if (!camera->orthographic) {
      m_runViewSize = camera->orthographicSize;
      m_runNearClip = camera->nearClipPlane;
    }
    camera->orthographic = true;
    camera->farClipPlane = kShopFarClip;
    camera->orthographicSize = m_shopViewSize;
    // 15 - 1.2 = 13.8 m. This suits only a camera that ShopView places at kShopDistance, so one on
    // the rig keeps its near plane.
    if (&camera->object() != &object()) camera->nearClipPlane = kShopDistance - kShopClearance;
    m_shopYaw = kShopStartYaw;
  }
  if (GameScreen* screen = GameScreen::Current()) screen->SetCanvasForStore(false);
}

void CameraController::SetCamPerspective() {
  if (Camera* camera = CameraComponent()) {
    // Without a preceding shop view the saved values are not this camera's, so they are left
    // unused.
    if (camera->orthographic) {
      camera->orthographicSize = m_runViewSize;
      camera->nearClipPlane = m_runNearClip;
      // Back to the run's framing: the camera rests on its rig.
      if (&camera->object() != &object()) {
        camera->object().transform().SetLocalPosition(glm::vec3(0.0f));
        camera->object().transform().SetLocalRotation(kIdentity);
      }
    }
    camera->orthographic = false;
  }
  if (GameScreen* screen = GameScreen::Current()) screen->SetCanvasForStore(true);
}

}  // namespace zv
