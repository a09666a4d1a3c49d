/*
 * Finds the camera to draw with and turns its settings and transform into GL matrices, or a screen
 * point back into a world point. ViewMatrix and ScreenToWorldPoint both take +z as forward and
 * must keep agreeing on it.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace zv {

Camera* Camera::Main(const Scene& scene) {
  for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
    if (camera->enabled()) return camera;
  }
  return nullptr;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    const float halfWidth = orthographicSize * aspect;
    return glm::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                      farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& eye = transform();
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
  // The inverse pose leaves forward on +z and the flip then negates it: a point 5 m ahead goes
  // from z = 5 to z = -5.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 screen, float depth, glm::vec2 screenSize) const {
  // At least one pixel a side, so an empty screen does not divide by zero.
  const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
  const glm::vec2 ndc = screen / size * 2.0f - 1.0f;
  const float aspect = size.x / size.y;
  // Only perspective widens with depth: 60 degrees at 10 m gives about 5.77 m.
  const float halfHeight =
      orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec3 local{ndc.x * halfHeight * aspect, ndc.y * halfHeight, depth};
  return transform().TransformPoint(local);
}

}  // namespace zv
