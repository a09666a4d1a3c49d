#pragma once

#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace zv {

class Object;
class Text;

/// The reward chest of a record run: shows the hat the record has won, or shoots a fountain of
/// diamonds that then fly to the in-run diamond counter while it counts up. The balance is
/// already paid when a show starts; the show is presentation only.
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

  Ref<Object> m_hatRoot;
  Ref<Object> m_diamond;
  /// One flying diamond: a rigidbody, a constant force, a mesh collider and an effect runner.
  std::optional<Template> m_diamondMoved;
  Ref<Object> m_spawnPoint;
  Ref<Text> m_txtDiamonds;
  /// The flying diamonds of the current show, in creation order.
  std::vector<Ref<Object>> m_spawnedDiamonds;
  Ref<Object> m_hat;

  /// Shows ordinary hat `hatNum` in the chest ("MISSING HAT CONFIG" when the catalogue has none).
  void ShowHat(int hatNum);
  /// Shoots `diamonds` diamonds that fly to `target` (the in-run counter) and labels the chest
  /// with `addedDiamonds`, already part of the stored balance.
  void ShowDiamond(int diamonds, Object* target, int addedDiamonds);
  /// Shoots `diamonds` diamonds over `time` seconds after `delay` seconds.
  Routine DiamondShot(float time, int diamonds, float delay);
  /// Sends every shot diamond to the counter.
  void DiamondsFly(Object* target, int addedDiamonds);

 private:
  void FlyToCounter();
  /// Shoots diamond `k`; false when the spawn point is gone.
  bool Shoot(int k);

  Ref<Object> m_flyTarget;
  int m_flyAdded = 0;
};

}  // namespace zv
