#pragma once

#include <string>
#include <vector>

#include "platform/Graphic.h"

namespace zv {

/// A text label in UTF-8; "\n" breaks the line. Sizes are reference pixels.
class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
  };

  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 48.0f;
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;
  /// An outline drawn behind the glyphs for reading over the 3D world (alpha 0: none).
  glm::vec4 outline{0.0f, 0.0f, 0.0f, 0.0f};

  /// The text split at its line breaks.
  std::vector<std::string> lines() const;
};

}  // namespace zv
