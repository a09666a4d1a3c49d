#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace zv {

/// Draws a lit primitive shape on its object, coloured by its material's "_Color".
class MeshRenderer : public Component {
 public:
  /// A cone has six sides; a pyramid four, its base square with the object's x and z.
  enum class Shape { Box, Sphere, Capsule, Cylinder, Cone, Pyramid };

  Shape shape = Shape::Box;
  /// Extent along x, y and z in object-local metres (a capsule, cylinder or cone runs along y;
  /// its radius is half the larger of x and z; a cone's and a pyramid's apex is at the top).
  glm::vec3 size{1.0f};
  /// Shared with every renderer that uses the same material; null draws in the default grey.
  std::shared_ptr<Material> material;

  /// How much of the colour covers what is behind, on top of the material's own alpha: a model
  /// fades out of the way without a material of its own.
  float opacity = 1.0f;

  /// The colour to draw: the material's "_Color", or grey without one, its alpha times opacity.
  glm::vec4 color() const;
  /// The box the shape fills in its object's own space, centred on the object.
  glm::vec3 extent() const;
};

}  // namespace zv
