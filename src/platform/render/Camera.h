#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

class Scene;

/// A view into the world: a perspective camera with a vertical field of view, or an orthographic
/// one that shows `orthographicSize` metres above and below its centre.
class Camera : public Component {
 public:
  /// The camera that draws the scene: its first enabled one; null without any.
  static Camera* Main(const Scene& scene);

  bool orthographic = false;
  /// Vertical field of view in degrees (perspective only).
  float fieldOfView = 60.0f;
  /// Half the height of the view in metres (orthographic only).
  float orthographicSize = 5.0f;
  /// Distances of the clipping planes from the camera, in metres.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  /// The projection for a view of this width / height, in the GL clip-space convention.
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// World to view space: the camera looks along its +z, GL's view space along -z.
  glm::mat4 ViewMatrix() const;
  /// The world point `depth` metres in front of the camera that shows at `screen` (pixels from
  /// the bottom left of a screen of `screenSize`).
  glm::vec3 ScreenToWorldPoint(glm::vec2 screen, float depth, glm::vec2 screenSize) const;
};

}  // namespace zv
