/*
 * Works out a renderer's drawing colour, with a grey fallback, and the box its shape fills.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace zv {

glm::vec4 MeshRenderer::color() const {
  glm::vec4 c = material && material->HasColor("_Color") ? material->GetColor("_Color")
                                                         : glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
  c.a *= std::clamp(opacity, 0.0f, 1.0f);
  return c;
}

glm::vec3 MeshRenderer::extent() const {
  const glm::vec3 s = size;
  switch (shape) {
    case Shape::Box:
    case Shape::Pyramid:
      return s;
    case Shape::Sphere:
      return glm::vec3(std::max({s.x, s.y, s.z}));
    case Shape::Capsule:
    case Shape::Cylinder:
    case Shape::Cone: {
      // The larger side is the diameter, so a cylinder of size (1, 3, 2) fills (2, 3, 2).
      const float d = std::max(s.x, s.z);
      return {d, s.y, d};
    }
  }
  return s;
}

}  // namespace zv
