#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

/// Something a canvas draws: an image or a text. Its colour's alpha is its own opacity; the
/// canvas groups above it multiply in. Only graphics that are raycast targets receive touches.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  /// Own alpha times the alpha of every canvas group above it.
  float EffectiveAlpha() const;
};

}  // namespace zv
