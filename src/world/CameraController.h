#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/ScreenShake.h"
#include "world/SlowMotion.h"

namespace zv {

class Animator;
class Camera;
class Object;

/// Moves the run camera's rig after the rider: eases halfway toward the rider's height and track
/// position on every physics step, blends from the start framing to the ride framing while the
/// start animation plays, aligns a wind effect with the flight, frames a run lost on the ramp
/// from beside it, looking at the rider, plays a camera animation when the first run ends, and
/// stretches the far clipping distance as the rider climbs. The shop switches the same camera to
/// orthographic. It also holds the run view's jolts (shakes and bounces of the camera) and its slow
/// motion, which the run's big moments start: both change only the picture, never the run.
class CameraController : public Component {
 public:
  static CameraController* Instance;

  /// The camera, normally a child of the rig; found below the rig's object when not set.
  Ref<Camera> m_camera;
  /// The rig's camera animation; found on the rig's object when not set. Optional.
  Ref<Animator> m_animation;
  /// Offset the follow adds on every step, in metres.
  glm::vec3 _cameraOffset{0.0f};
  /// Offset at the start of a ride, and during the ride and flight.
  glm::vec3 _cameraStartOffset{0.0f};
  glm::vec3 _cameraDefaultOffset{0.0f};
  /// Seconds of the start-to-ride blend.
  float m_changeTime = 1.0f;
  /// Far clipping distance at low and at great height, in metres.
  int m_camRendMinDistance = 200;
  int m_camRendMaxDistance = 550;
  /// Heights where the far distance starts to grow and where it reaches its maximum.
  float m_camRendStartHeight = 50.0f;
  float m_camRendFinishHeight = 150.0f;
  Ref<Object> m_windFx;
  /// Seconds into the start blend.
  float timer = 0.0f;
  /// The end-of-run camera animation has been played; it plays once in the application's life.
  bool m_isPlay = false;

  /// The shop view: the rider seen from a three-quarter front, turning at this many degrees a
  /// second, this many metres above and below the view's centre, raised on screen by this share
  /// of the view's half height so that the whole rider stands above the shop's item panel.
  float m_shopTurnSpeed = 15.0f;
  static constexpr float kShopViewSize = 3.1f;
  static constexpr float kShopRaise = 0.3f;
  float m_shopViewSize = kShopViewSize;
  float m_shopRaise = kShopRaise;
  /// Degrees the shop view starts turned from straight in front, and looks down from.
  static constexpr float kShopStartYaw = 35.0f;
  static constexpr float kShopPitch = 10.0f;
  static constexpr float kShopDistance = 15.0f;
  /// What stands nearer the shop camera than this many metres before the rider (the railings)
  /// is cut away, so that nothing hides the rider.
  static constexpr float kShopClearance = 1.2f;

  /// The far clipping distance of the shop view.
  static constexpr float kShopFarClip = 400.0f;
  /// Below this rider speed (m/s) the wind effect is hidden.
  static constexpr float kWindMinSpeed = 2.0f;
  /// The camera animation state played when the first run ends.
  static constexpr const char* kEndState = "1";

  CameraController();
  ~CameraController() override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  /// Back to the default animation state and the camera's rest pose; the start blend restarts.
  void ResetCam();
  /// The shop view: orthographic, with the interface in camera space; `raise` and `size` frame
  /// the rider above a taller or shorter item panel (the defaults: the shop's).
  void SetCamOrtographic();
  void SetCamOrtographic(float raise, float size);
  /// The run view: perspective, with the interface as an overlay.
  void SetCamPerspective();
  bool orthographic() const;

  /// Shakes the run view by `amplitude` metres for `seconds` (real time, at most
  /// ScreenShake::kMaxSeconds).
  void Shake(float amplitude, float seconds);
  /// Dips the run view by `depth` metres and lets it spring back within `seconds`.
  void Bounce(float depth, float seconds);
  /// Slows real-time play down for `realSeconds` (at most SlowMotion::kMaxRealSeconds).
  void SlowDown(double realSeconds);
  /// The game seconds to hand the game for a frame of `realDelta` real seconds: shorter while a
  /// slow motion runs. Only the frame loop of real-time play asks.
  double PlayDelta(double realDelta) const;
  const ScreenShake& shake() const { return m_shake; }
  const SlowMotion& slowMotion() const { return m_slowMotion; }

  /// The far clipping distance for a rider at `height` metres.
  float FarClipFor(float height) const;
  /// The wind effect's pitch in degrees for a rider moving at `velocity`: 90 plus the angle
  /// between the velocity and up, or 90 for a velocity too small to have a direction.
  static float WindPitch(const glm::vec3& velocity);

 private:
  Camera* CameraComponent() const;
  void StartBlend();
  void Follow();
  void Wind();
  void LookAtRider();
  /// The run was lost before the jump line or with a verdict (an early tap, a missed zone).
  static bool LostOnRamp();
  /// Places the camera for the shop view of the rider.
  void ShopView();
  /// Moves the camera off its rest by the jolts' offset; the rest is whatever another writer
  /// (the resets, the end-of-run animation) last put there.
  void ApplyJolts();

  float m_shopYaw = kShopStartYaw;
  float m_runViewSize = 5.0f;
  float m_runNearClip = 0.3f;
  ScreenShake m_shake;
  SlowMotion m_slowMotion;
  /// The camera's local position without the jolts, and what was last written over it.
  glm::vec3 m_joltRest{0.0f};
  glm::vec3 m_joltWritten{0.0f};
  bool m_joltOn = false;
};

}  // namespace zv
