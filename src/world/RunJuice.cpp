/*
 * Answers the rider's launch and touchdown with camera movement, a screen flash and dust.
 * LateUpdate compares the current flags with those remembered from the frame before and calls
 * OnLaunch or OnTouchdown on a change, so each is answered once. The remembered state is taken
 * afresh when the rider object changes. Camera, screen and level are each looked up at the moment
 * of use, and the effects of a missing one are left out.
 */
#include "world/RunJuice.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "player/PlayerController.h"
#include "run/Data.h"
#include "run/GameScreen.h"
#include "world/CameraController.h"
#include "world/LevelController.h"
#include "world/PuffBurst.h"

namespace zv {

namespace {
constexpr glm::vec4 kGoodLight{1.0f, 0.95f, 0.8f, RunJuice::kLaunchFlash};
constexpr glm::vec4 kPerfectLight{1.0f, 0.97f, 0.75f, RunJuice::kPerfectFlash};

/// Dust kicked up in a low ring where the rider meets the ground, swelling and fading; as many
/// puffs and as fast as the touchdown is hard.
PuffBurst::Look Dust(float speed) {
  PuffBurst::Look look;
  look.shape = MeshRenderer::Shape::Sphere;
  // The floor of 0.3 keeps a soft touchdown visible: it gives 8 puffs at 2.9 m/s, a hard one 14 at
  // 5 m/s.
  const float hard = std::clamp(speed / RunJuice::kHardLandingSpeed, 0.3f, 1.0f);
  look.count = static_cast<int>(6.0f + 8.0f * hard);
  look.colours = {
      {0.78f, 0.72f, 0.60f, 1.0f}, {0.70f, 0.66f, 0.58f, 1.0f}, {0.86f, 0.82f, 0.74f, 1.0f}};
  look.startSize = 0.18f;
  look.endSize = 0.42f;
  look.startAlpha = 0.6f;
  look.endAlpha = 0.0f;
  look.lifetime = 0.7f;
  look.lifetimeSpread = 0.35f;
  look.startSpeed = 2.0f + 3.0f * hard;
  look.speedSpread = 0.4f;
  // Nearly flat along the ground, a little up.
  look.spreadDegrees = 78.0f;
  look.ring = true;
  look.startRadius = 0.25f;
  look.drag = 3.5f;
  look.gravity = -0.3f;
  look.salt = 0x0D057;
  return look;
}
}  // namespace

CameraController* RunJuice::Rig() const {
  // A camera controller on this same object goes before the global one.
  if (auto* own = object().GetComponent<CameraController>()) return own;
  return CameraController::Instance;
}

void RunJuice::LateUpdate() {
  PlayerController* rider = PlayerController::Instance;
  if (rider != m_rider.get()) {
    // A new run's rider: what it has done already was never seen here, so it is not answered.
    m_rider = Ref<PlayerController>(rider);
    m_launched = rider && rider->m_isRocketLaunchUsed;
    m_grounded = Data::s_isGrounded;
    m_airVelocity = Data::s_velocity;
  }
  if (!rider) return;
  if (!m_launched && rider->m_isRocketLaunchUsed) {
    m_launched = true;
    OnLaunch(rider->m_jumpFactor >= 1.0f);
  }
  const bool grounded = Data::s_isGrounded;
  // Contact before the launch, or by a rider already lost, raises no dust.
  if (!m_grounded && grounded && m_launched && !rider->IsLost()) {
    const Rigidbody* pelvis = rider->m_ragdollPelvis.get();
    const glm::vec3 at = pelvis ? pelvis->position() : Data::s_playerPosition;
    OnTouchdown({at.x, 0.05f, at.z}, glm::length(m_airVelocity));
  }
  m_grounded = grounded;
  // Stored only in the air and after the check above, so a touchdown is measured by the last
  // airborne velocity and not by one the contact has already changed.
  if (!grounded) m_airVelocity = Data::s_velocity;
}

void RunJuice::OnLaunch(bool perfect) {
  ++m_launches;
  if (perfect) ++m_perfectLaunches;
  if (CameraController* camera = Rig()) {
    camera->Shake(perfect ? kPerfectShake : kLaunchShake,
                  perfect ? kPerfectShakeSeconds : kLaunchShakeSeconds);
    if (perfect) camera->SlowDown(kPerfectSlowSeconds);
  }
  if (GameScreen* screen = GameScreen::Current()) {
    screen->Flash(perfect ? kPerfectLight : kGoodLight, kFlashSeconds);
  }
}

void RunJuice::OnTouchdown(const glm::vec3& at, float speed) {
  ++m_touchdowns;
  m_lastTouchdownSpeed = speed;
  const bool hard = speed >= kHardLandingSpeed;
  if (hard) ++m_hardTouchdowns;
  Log::Info("touchdown at {:.1f} m/s{}", speed, hard ? ", hard" : "");
  if (CameraController* camera = Rig()) {
    camera->Bounce(std::min(kMaxBounce, speed * kBouncePerSpeed), kBounceSeconds);
    if (hard) {
      camera->Shake(kHardLandingShake, kHardLandingShakeSeconds);
      camera->SlowDown(kHardLandingSlowSeconds);
    }
  }
  // Parented to the level root, the dust is removed together with the run's world.
  Object* level = LevelController::Instance ? LevelController::Instance->m_game.get() : nullptr;
  if (level) PuffBurst::Spawn(*level, at, Dust(speed));
}

}  // namespace zv
