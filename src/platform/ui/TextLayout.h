#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Object;
class Text;

/// A font's measures at a pixel size, as the font library reports them: the layout and the
/// drawing ask the same object, so a headless run lays out exactly as a window does.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  /// The advance width of one line in pixels.
  virtual int LineWidth(const std::string& line, int pixelSize, bool bold) = 0;
  /// The distance between two baselines in pixels.
  virtual int LineSkip(int pixelSize) = 0;
  /// Raised whenever the measures change (another font): layouts made before are made again.
  virtual std::uint64_t revision() const { return 0; }
};

/// How a text is set into its rectangle.
struct TextStyle {
  float fontSize = 48.0f;
  bool bold = false;
  /// Lines longer than the rectangle break at spaces and between CJK characters.
  bool wrap = true;
  /// The font shrinks, down to minFontSize, until the text fits.
  bool bestFit = true;
  float minFontSize = 24.0f;

  bool operator==(const TextStyle&) const = default;
};

/// A text broken into lines at one font size.
struct TextLayout {
  std::vector<std::string> lines;
  /// The font size in reference units after best fit.
  float fontSize = 0.0f;
  /// The block's size in reference units: the widest line, and the line skip times the lines.
  glm::vec2 size{0.0f};
  /// Whether the block lies inside the rectangle it was laid out for.
  bool fits = true;
};

/// Breaks `text` into lines that fit `box` (reference units) with a font drawn at
/// `pixelsPerUnit` screen pixels a unit; explicit "\n" always break. With best fit the largest
/// size from style.fontSize down to style.minFontSize that fits is taken (the minimum when none
/// does), breaking only between words while a size of at least 70 % lets every word fit a line.
/// A block fits when it keeps 4 screen pixels from each edge of the box: its widest line and
/// its lines' height, the last counted by its em height.
TextLayout LayOutText(const std::string& text, const TextStyle& style, glm::vec2 box,
                      float pixelsPerUnit, TextMeasure& measure);

/// The places where `paragraph` (no line breaks) may break, as byte offsets where a new line may
/// begin, by the Unicode line-breaking rules (libunibreak): after a run of spaces, between
/// ideographs and kana, never before closing punctuation nor after opening.
std::vector<std::size_t> BreakOpportunities(std::string_view paragraph);

/// The layout of a text label in its rectangle at its root canvas's scale, cached on the label
/// until its text, style, size or scale change. The label must have a RectTransform.
const TextLayout& LayoutOf(const Text& label, TextMeasure& measure);

/// The screen pixels per reference unit of the root canvas above `object` (1 without one).
float CanvasScaleOf(const Object& object);

}  // namespace zv
