#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace zv {

/// How the 3D pass sees and shades what it draws: the camera, the sun, the fog, the world bend
/// and the cube that gets sun shadows.
struct WorldView {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  /// Where the light travels; empty for the sun.
  std::optional<glm::vec3> light;
  bool fog = false;
  glm::vec3 fogColor{0.0f};
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  /// The world bend: the z where it starts and the height change per square metre beyond it.
  float bendStart = 0.0f;
  float bendPerSquareMetre = 0.0f;
  /// Hard sun shadows over the cube of half-size `shadowRadius` around `shadowCenter`; none
  /// when the radius is not positive.
  glm::vec3 shadowCenter{0.0f};
  float shadowRadius = 0.0f;
  /// The camera's right and up in world space: particles face the camera along them.
  glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
  glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};

  /// The bend as the shaders take it: (start z, height change per square metre).
  glm::vec2 bend() const { return {bendStart, bendPerSquareMetre}; }
};

}  // namespace zv
