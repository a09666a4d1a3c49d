/*
 * Builds the projection from the camera's fields and the viewport's width-to-height ratio.
 */
#include "platform/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zv {

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // The size is half the visible height: size 5 at aspect 2 shows 20 units across and 10 up.
    const float halfWidth = orthographicSize * aspect;
    return glm::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                      farClipPlane);
  }
  // The field of view is vertical and held in degrees, while glm expects radians.
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace zv
