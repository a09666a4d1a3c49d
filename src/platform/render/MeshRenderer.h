#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace zv {

/// Draws a lit primitive shape on its object, coloured by its material's "_Color".
class MeshRenderer : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Cylinder };

  Shape shape = Shape::Box;
  /// Extent along x, y and z in object-local metres (a capsule or cylinder runs along y; its
  /// radius is half the larger of x and z).
  glm::vec3 size{1.0f};
  /// Shared with every renderer that uses the same material; null draws in the default grey.
  std::shared_ptr<Material> material;

  /// The colour to draw: the material's "_Color", or grey without one.
  glm::vec4 color() const;
};

}  // namespace zv
