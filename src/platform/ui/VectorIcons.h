#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace zv {

/// One filled part of a built-in picture: triangles (three points each) and the colour that
/// the image's own colour multiplies.
struct IconShape {
  std::vector<glm::vec2> triangles;
  glm::vec4 colour{1.0f};
};

/// The interface's built-in pictures, drawn from vector shapes: a star, a diamond, a gear, a
/// coin, and every hat's icon ("hat_" and the hat's name).
class VectorIcons {
 public:
  /// The shapes of `picture` fitted into `r`, back to front; empty for a picture without art.
  static std::vector<IconShape> Shapes(const std::string& picture, const Rect& r);
  /// Whether `picture` has built-in art.
  static bool Has(const std::string& picture);
};

}  // namespace zv
