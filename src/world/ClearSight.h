#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;

/// Keeps the rider, and a record's chest, in sight of the run camera: an obstacle of the level
/// that stands across the line from the camera to either fades until it is out of the way, then
/// comes back. Only the drawing changes; the obstacle's body and its part in the run do not.
class ClearSight : public Component {
 public:
  /// How much of an obstacle in the way still shows.
  static constexpr float kFadedOpacity = 0.22f;
  /// How fast an obstacle fades out and back, in opacity a real second.
  static constexpr float kFadeRate = 6.0f;
  /// Metres the line of sight keeps clear on every side.
  static constexpr float kMargin = 0.35f;

  void LateUpdate() override;

  /// Whether the segment from `a` to `b` passes within `margin` of the box from `lo` to `hi`.
  static bool Crosses(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi, float margin);
  /// The world box around an object's drawn parts, lowest corner first; empty (the first corner
  /// above the second) for one with none.
  static std::pair<glm::vec3, glm::vec3> DrawnBox(const Object& object);
  /// The opacity of an obstacle now, 1 for one never faded.
  float OpacityOf(const Object& obstacle) const;

 private:
  struct Faded {
    Ref<Object> object;
    float opacity = 1.0f;
  };
  /// The points that must stay in sight, in the world.
  std::vector<glm::vec3> Targets() const;
  /// Whether `obstacle`'s drawn box stands across a line from `eye` to one of `targets`.
  static bool InTheWay(Object& obstacle, glm::vec3 eye, const std::vector<glm::vec3>& targets);
  /// Moves an obstacle's opacity toward its aim and paints its parts with it; false once it is
  /// whole again.
  static bool Fade(Faded& faded, bool inTheWay, float dt);

  std::vector<Faded> m_faded;
};

}  // namespace zv
