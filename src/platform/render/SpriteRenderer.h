#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace zv {

/// Draws a flat quad in the world (backgrounds, decals) with its material.
class SpriteRenderer : public Component {
 public:
  /// Shared with every renderer that uses the same material; null draws nothing.
  std::shared_ptr<Material> material;
};

}  // namespace zv
