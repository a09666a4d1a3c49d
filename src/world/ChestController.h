#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace zv {

class Object;
class Text;

/// The reward chest of a record run: swings its lid open, throws a burst of confetti and raises
/// the prize out of it: the hat the record has won, or a large diamond while a fountain of
/// diamonds shoots out and then flies to the in-run diamond counter as it counts up. The balance
/// is already paid when a show starts; the show is presentation only.
class ChestController : public Component {
 public:
  /// Seconds over which the diamonds leave the chest, and the pause before the first.
  static constexpr float kShotTime = 0.4f;
  static constexpr float kShotDelay = 0.5f;
  /// No more diamonds than this leave the chest, whatever the prize.
  static constexpr int kMaxShotDiamonds = 50;
  /// When the diamonds set off for the counter, and when the counter starts counting.
  static constexpr double kFlyAfter = 1.85;
  static constexpr float kCountAfter = 2.2f;
  /// Upward speed of a shot diamond, and the spread of its sideways speeds.
  static constexpr float kShotSpeed = 10.0f;
  static constexpr float kShotSpread = 2.5f;
  /// Metres in front of the camera where the flying diamonds meet the counter.
  static constexpr float kCounterDepth = 4.0f;
  /// The lid starts to open this long after a show starts, is open after kOpenSeconds more, and
  /// stands at kOpenAngle degrees from closed (swinging a little past it on the way).
  static constexpr float kOpenDelay = 0.1f;
  static constexpr float kOpenSeconds = 0.35f;
  static constexpr float kOpenAngle = 105.0f;
  /// The prize rises from inside the chest to above it while the lid opens.
  static constexpr glm::vec3 kPrizeLow{0.0f, 0.4f, 0.0f};
  static constexpr glm::vec3 kPrizeHigh{0.0f, 1.2f, 0.0f};
  /// The confetti leaves when the lid is this far open.
  static constexpr float kConfettiAt = 0.6f;

  Ref<Object> m_hatRoot;
  Ref<Object> m_diamond;
  /// One flying diamond: a rigidbody, a constant force, a mesh collider and an effect runner.
  std::optional<Template> m_diamondMoved;
  Ref<Object> m_spawnPoint;
  Ref<Text> m_txtDiamonds;
  /// The flying diamonds of the current show, in creation order.
  std::vector<Ref<Object>> m_spawnedDiamonds;
  Ref<Object> m_hat;
  /// The lid's hinge: turning it about x opens the lid.
  Ref<Object> m_lidHinge;

  /// Shows ordinary hat `hatNum` in the chest ("MISSING HAT CONFIG" when the catalogue has none).
  void ShowHat(int hatNum);
  /// Shoots `diamonds` diamonds that fly to `target` (the in-run counter) and labels the chest
  /// with `addedDiamonds`, already part of the stored balance.
  void ShowDiamond(int diamonds, Object* target, int addedDiamonds);
  /// Shoots `diamonds` diamonds over `time` seconds after `delay` seconds.
  Routine DiamondShot(float time, int diamonds, float delay);
  /// Sends every shot diamond to the counter.
  void DiamondsFly(Object* target, int addedDiamonds);

  void Update() override;
  /// Starts opening the lid and raising the prize; a chest already opening goes on.
  void Open();
  /// Degrees the lid stands open `seconds` after the show started: closed before kOpenDelay,
  /// kOpenAngle from kOpenDelay + kOpenSeconds on.
  static float LidAngleAt(float seconds);
  /// The lid's angle now, in degrees from closed.
  float lidAngle() const { return LidAngleAt(m_openAge); }
  bool confettiThrown() const { return m_confettiThrown; }

 private:
  void FlyToCounter();
  /// Shoots diamond `k`; false when the spawn point is gone.
  bool Shoot(int k);

  Ref<Object> m_flyTarget;
  int m_flyAdded = 0;
  bool m_opening = false;
  float m_openAge = 0.0f;
  bool m_confettiThrown = false;
};

}  // namespace zv
