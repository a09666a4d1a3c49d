#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Material.h"

namespace zv {

/// Draws a flat quad in the world (backgrounds, decals) with its material.
class SpriteRenderer : public Component {
 public:
  /// Shared with every renderer that uses the same material; null draws nothing.
  std::shared_ptr<Material> material;
};

}  // namespace zv
