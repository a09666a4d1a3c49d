#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef ZORVANE_NO_UNIBREAK
#include "platform/ui/SimpleLineBreaks.h"
#else
#include <linebreak.h>
#endif

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {

namespace {

/// A text set in a box keeps this many screen pixels from each of its edges.
constexpr float kEdgeMarginPixels = 4.0f;
/// Breaking only between words, a text may shrink to this share of its size before a word is cut.
constexpr float kWordsOnlyShrink = 0.7f;

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Returns at least one entry, and empty ones are kept: "a\n" gives "a" and "".
std::vector<std::string_view> Paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t brk = text.find('\n', start);
    out.push_back(
        text.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start));
    if (brk == std::string_view::npos) break;
    start = brk + 1;
  }
  return out;
}

struct Measured {
  std::vector<std::string> lines;
  int widest = 0;
};

/// Greedy filling: each line takes as many pieces as fit in `maxWidth` pixels; a piece wider
/// than a whole line stands on a line of its own. With `wordsOnly` lines break only after spaces.
Measured Fill(std::string_view text, bool wrap, bool wordsOnly, int pixelSize, bool bold,
              float maxWidth, TextMeasure& measure) {
  Measured out;
  const auto push = [&](std::string_view line) {
    std::string s(TrimRight(line));
    out.widest = std::max(out.widest, s.empty() ? 0 : measure.LineWidth(s, pixelSize, bold));
    out.lines.push_back(std::move(s));
  };
  for (std::string_view paragraph : Paragraphs(text)) {
    if (!wrap) {
      push(paragraph);
      continue;
    }
    std::vector<std::size_t> ends = BreakOpportunities(paragraph);
    if (wordsOnly) {
      std::erase_if(ends, [&](std::size_t at) { return paragraph[at - 1] != ' '; });
    }
    ends.push_back(paragraph.size());
    std::size_t start = 0;
    std::size_t lastFit = 0;  // 0: nothing fits yet on this line
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const std::size_t end = ends[i];
      if (end <= start) continue;
      const std::string candidate(TrimRight(paragraph.substr(start, end - start)));
      if (static_cast<float>(measure.LineWidth(candidate, pixelSize, bold)) <= maxWidth) {
        lastFit = end;
        continue;
      }
      if (lastFit > start) {
        push(paragraph.substr(start, lastFit - start));
        start = lastFit;
        --i;  // the piece starts the next line
      } else {
        push(paragraph.substr(start, end - start));
        start = end;
      }
      lastFit = start;
    }
    if (start < paragraph.size() || start == 0) push(paragraph.substr(start));
  }
  return out;
}

}  // namespace

std::vector<std::size_t> BreakOpportunities(std::string_view p) {
#ifdef ZORVANE_NO_UNIBREAK
  return SimpleLineBreaks(p);
#else
  static const bool ready = [] {
    init_linebreak();
    return true;
  }();
  (void)ready;
  std::vector<std::size_t> out;
  if (p.empty()) return out;
  // brks[i] tells whether a line may end after byte i (the text's end is always one).
  std::vector<char> brks(p.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(p.data()), p.size(), nullptr, brks.data());
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    if (brks[i] == LINEBREAK_ALLOWBREAK || brks[i] == LINEBREAK_MUSTBREAK) out.push_back(i + 1);
  }
  return out;
#endif
}

TextLayout LayOutText(const std::string& text, const TextStyle& style, glm::vec2 box,
                      float pixelsPerUnit, TextMeasure& measure) {
  TextLayout out;
  out.fontSize = style.fontSize;
  if (pixelsPerUnit <= 0.0f) return out;
  // The margin on every side, and one pixel of slack: sizes are whole pixels, rectangles are not.
  const glm::vec2 room = box * pixelsPerUnit - glm::vec2(2.0f * kEdgeMarginPixels - 1.0f);
  const auto attempt = [&](int px, bool wordsOnly, TextLayout& into) {
    Measured m = Fill(text, style.wrap, wordsOnly, px, style.bold, room.x, measure);
    const int skip = measure.LineSkip(px);
    const float height =
        static_cast<float>(skip) * static_cast<float>(m.lines.size() - 1) + static_cast<float>(px);
    into.lines = std::move(m.lines);
    into.fontSize = static_cast<float>(px) / pixelsPerUnit;
    into.size = glm::vec2(static_cast<float>(m.widest),
                          static_cast<float>(skip * static_cast<int>(into.lines.size()))) /
                pixelsPerUnit;
    into.fits = static_cast<float>(m.widest) <= room.x && height <= room.y;
    return into.fits;
  };
  // The largest size from lo to hi at which the text fits; none when it fits at none.
  const auto largest = [&](int lo, int hi, bool wordsOnly) -> std::optional<TextLayout> {
    TextLayout best;
    if (lo > hi || !attempt(lo, wordsOnly, best)) return std::nullopt;
    while (lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      TextLayout trial;
      if (attempt(mid, wordsOnly, trial)) {
        lo = mid;
        best = std::move(trial);
      } else {
        hi = mid - 1;
      }
    }
    return best;
  };
  const int maxPx = std::max(1, static_cast<int>(std::lround(style.fontSize * pixelsPerUnit)));
  if (attempt(maxPx, true, out)) {
    out.fontSize = style.fontSize;
    return out;
  }
  if (!style.bestFit) {
    attempt(maxPx, false, out);
    out.fontSize = style.fontSize;
    return out;
  }
  const int minPx =
      std::clamp(static_cast<int>(std::lround(style.minFontSize * pixelsPerUnit)), 1, maxPx);
  // A word that fits a line at a somewhat smaller size is not cut: breaks inside words (between
  // ideographs, say) only once it no longer does.
  const int wordsMinPx = std::clamp(
      static_cast<int>(std::lround(static_cast<float>(maxPx) * kWordsOnlyShrink)), minPx, maxPx);
  if (auto words = largest(wordsMinPx, maxPx - 1, true)) return *words;
  if (attempt(maxPx, false, out)) {
    out.fontSize = style.fontSize;
    return out;
  }
  if (auto any = largest(minPx, maxPx - 1, false)) return *any;
  attempt(minPx, false, out);
  return out;
}

float CanvasScaleOf(const Object& object) {
  const Canvas* root = Canvas::RootOf(object);
  return root ? root->scaleFactor() : 1.0f;
}

const TextLayout& LayoutOf(const Text& label, TextMeasure& measure) {
  const auto* rect = label.object().GetComponent<RectTransform>();
  const glm::vec2 box = rect ? rect->size() : glm::vec2(0.0f);
  const float scale = CanvasScaleOf(label.object());
  const TextStyle style = label.style();
  Text::LayoutCache& cache = label.m_layoutCache;
  if (!cache.valid || cache.measure != &measure || cache.measureRevision != measure.revision() ||
      cache.text != label.text || !(cache.style == style) || cache.box != box ||
      cache.scale != scale) {
    cache.layout = LayOutText(label.text, style, box, scale, measure);
    cache.text = label.text;
    cache.style = style;
    cache.box = box;
    cache.scale = scale;
    cache.measure = &measure;
    cache.measureRevision = measure.revision();
    cache.valid = true;
  }
  return cache.layout;
}

}  // namespace zv
