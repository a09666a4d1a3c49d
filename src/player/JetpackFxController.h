#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Material;
class Object;
class ParticleEmitter;

/// The flames of one jetpack model: the throttle flame while it thrusts, the ignition flame from
/// the launch until the bicycle is left behind. Both start hidden. A plume of smoke puffs out
/// behind the throttle flame, its last puffs left to thin in the air when the flame goes out.
/// While the throttle burns, the jetpack also leaves a trail: a ribbon from the nozzle, widest
/// there and narrowing to nothing at its tail as it fades, turned to face the camera; where it
/// comes nearer the camera than the nozzle it narrows further, so that on screen too it is widest
/// at the nozzle.
class JetpackFxController : public Component {
 public:
  /// Seconds a point of the trail lives, the most segments it has, and the metres the nozzle
  /// moves before the trail takes a new point.
  static constexpr float kTrailSeconds = 0.35f;
  static constexpr int kTrailSegments = 24;
  static constexpr float kTrailStep = 0.2f;
  /// The trail never reaches further back than this, in metres: behind a fast jetpack it would
  /// run past the camera.
  static constexpr float kTrailLength = 5.0f;
  /// The trail's width at the nozzle and its opacity there.
  static constexpr float kTrailWidth = 0.24f;
  static constexpr float kTrailOpacity = 0.7f;

  Ref<Object> m_throttleFx;
  Ref<Object> m_ignitionFx;
  /// Emits while the throttle flame burns; optional.
  Ref<ParticleEmitter> m_smokeFx;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Shows or hides the flame; an object already in that state is left alone.
  void SetThrottleFx(bool isEnable);
  void SetIgnitionFx(bool isEnable);

  /// One drawn piece of the trail, from the nozzle end (index 0) to the tail.
  struct TrailSegment {
    float width = 0.0f;
    float opacity = 0.0f;
    float length = 0.0f;
  };
  /// The trail's drawn segments now.
  std::vector<TrailSegment> Trail() const;
  /// How far along the trail a point `age` seconds old and `along` metres behind the nozzle
  /// lies: 0 at the nozzle, 1 at the tail (kTrailSeconds old or kTrailLength back).
  static float TrailShare(float age, float along);
  /// The width and opacity of the trail at share `u` of its length: kTrailWidth and
  /// kTrailOpacity at the nozzle, nothing at the tail.
  static float TrailWidthAt(float u);
  static float TrailOpacityAt(float u);

 private:
  struct TrailPoint {
    glm::vec3 position{0.0f};
    float age = 0.0f;
  };
  struct Piece {
    Ref<Object> object;
    std::shared_ptr<Material> material;
  };

  void UpdateTrail();
  void DrawTrail();
  Object& TrailRoot();
  void ClearTrail();

  std::vector<TrailPoint> m_points;
  Ref<Object> m_trailRoot;
  std::vector<Piece> m_pieces;
};

}  // namespace zv
