#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class CameraController;
class PlayerController;

/// The answers of the run view to the run's big moments, as presentation only. At the launch: a
/// flash and a shake, stronger with a slow motion on a perfect one. At the touchdown: a ring of
/// dust and a bounce of the view, with a shake and a slow motion when it is hard. It reads the
/// run's state and never writes it, draws no number from the engine's generator and adds
/// nothing to the physics, so a run ends the same with it or without it (disabled).
class RunJuice : public Component {
 public:
  /// Shakes of the launch (metres, seconds): a good one, and a perfect one.
  static constexpr float kLaunchShake = 0.1f;
  static constexpr float kPerfectShake = 0.2f;
  static constexpr float kLaunchShakeSeconds = 0.25f;
  static constexpr float kPerfectShakeSeconds = 0.3f;
  /// The launch's flash: peak opacity (good, perfect) and seconds.
  static constexpr float kLaunchFlash = 0.35f;
  static constexpr float kPerfectFlash = 0.6f;
  static constexpr float kFlashSeconds = 0.25f;
  /// Real seconds of the slow motion of a perfect launch and of a hard touchdown.
  static constexpr double kPerfectSlowSeconds = 0.4;
  static constexpr double kHardLandingSlowSeconds = 0.35;
  /// A touchdown at this speed (m/s) or faster is hard.
  static constexpr float kHardLandingSpeed = 20.0f;
  static constexpr float kHardLandingShake = 0.22f;
  static constexpr float kHardLandingShakeSeconds = 0.3f;
  /// The touchdown's bounce: metres of dip per m/s of speed, and at most.
  static constexpr float kBouncePerSpeed = 0.008f;
  static constexpr float kMaxBounce = 0.35f;
  static constexpr float kBounceSeconds = 0.3f;

  void LateUpdate() override;

  /// The moments answered so far, for the tests and the driver's state.
  int launches() const { return m_launches; }
  int perfectLaunches() const { return m_perfectLaunches; }
  int touchdowns() const { return m_touchdowns; }
  int hardTouchdowns() const { return m_hardTouchdowns; }
  /// The speed of the last touchdown, m/s.
  float lastTouchdownSpeed() const { return m_lastTouchdownSpeed; }

 private:
  void OnLaunch(bool perfect);
  void OnTouchdown(const glm::vec3& at, float speed);
  CameraController* Rig() const;

  Ref<PlayerController> m_rider;
  bool m_launched = false;
  bool m_grounded = false;
  /// The pelvis's velocity before the step that grounded it.
  glm::vec3 m_airVelocity{0.0f};
  int m_launches = 0;
  int m_perfectLaunches = 0;
  int m_touchdowns = 0;
  int m_hardTouchdowns = 0;
  float m_lastTouchdownSpeed = 0.0f;
};

}  // namespace zv
