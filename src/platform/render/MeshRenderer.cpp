/*
 * Falls back to a fixed opaque grey without a material or its colour.
 */
#include "platform/render/MeshRenderer.h"

namespace zv {

glm::vec4 MeshRenderer::color() const {
  if (material && material->HasColor("_Color")) return material->GetColor("_Color");
  return {0.7f, 0.7f, 0.7f, 1.0f};
}

}  // namespace zv
