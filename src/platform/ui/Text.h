#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace zv {

/// A text label in UTF-8, set into its rectangle: "\n" breaks the line, long lines wrap, and
/// with best fit the font shrinks until the text fits. Sizes are reference pixels.
class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 48.0f;
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;
  /// Lines longer than the rectangle break at spaces and between CJK characters.
  bool wrap = true;
  /// The font shrinks, down to the minimum size, until the text fits its rectangle.
  bool bestFit = true;
  /// The smallest size best fit may take; 0: 60% of fontSize.
  float minFontSize = 0.0f;
  /// An outline drawn behind the glyphs for reading over the 3D world (alpha 0: none).
  glm::vec4 outline{0.0f, 0.0f, 0.0f, 0.0f};

  /// The text split at its line breaks.
  std::vector<std::string> lines() const;
  /// The layout settings of this label.
  TextStyle style() const;

 private:
  friend const TextLayout& LayoutOf(const Text& label, TextMeasure& measure);
  struct LayoutCache {
    bool valid = false;
    std::string text;
    TextStyle style;
    glm::vec2 box{0.0f};
    float scale = 0.0f;
    const TextMeasure* measure = nullptr;
    std::uint64_t measureRevision = 0;
    TextLayout layout;
  };
  mutable LayoutCache m_layoutCache;
};

}  // namespace zv
