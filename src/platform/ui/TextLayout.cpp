#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {

namespace {

/// One code point of UTF-8 at `at`, and its length in bytes (1 for a malformed byte).
char32_t Decode(std::string_view s, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t n = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 1;
  if (at + n > s.size()) n = 1;
  char32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1Fu) : n == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      length = 1;
      return lead;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3Fu);
  }
  length = n;
  return cp;
}

/// Ideographs, kana and their full-width punctuation: each is a word of its own.
bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFF60);
}

/// Marks that stay on the line of the character before them.
bool IsClosing(char32_t c) {
  constexpr std::u32string_view kClosing =
      U"、。，．！？：；）」』】〕〉》ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ.,!?:;)]}%'\"";
  return kClosing.find(c) != std::u32string_view::npos;
}

/// Marks that stay on the line of the character after them.
bool IsOpening(char32_t c) {
  constexpr std::u32string_view kOpening = U"（「『【〔〈《([{'\"";
  return kOpening.find(c) != std::u32string_view::npos;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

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
/// than a whole line stands on a line of its own.
Measured Fill(std::string_view text, bool wrap, int pixelSize, bool bold, float maxWidth,
              TextMeasure& measure) {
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
  std::vector<std::size_t> out;
  std::size_t at = 0;
  char32_t previous = 0;
  bool afterSpace = false;
  while (at < p.size()) {
    std::size_t length = 1;
    const char32_t c = Decode(p, at, length);
    if (c == U' ') {
      afterSpace = true;
    } else {
      if (at > 0) {
        const bool cjkSeam = (IsCjk(c) || IsCjk(previous)) && previous != U' ';
        if ((afterSpace || cjkSeam) && !IsClosing(c) && !IsOpening(previous)) out.push_back(at);
      }
      afterSpace = false;
    }
    previous = c;
    at += length;
  }
  return out;
}

TextLayout LayOutText(const std::string& text, const TextStyle& style, glm::vec2 box,
                      float pixelsPerUnit, TextMeasure& measure) {
  TextLayout out;
  out.fontSize = style.fontSize;
  if (pixelsPerUnit <= 0.0f) return out;
  // One pixel of slack: sizes are whole pixels, rectangles are not.
  const glm::vec2 room = box * pixelsPerUnit + glm::vec2(1.0f);
  const auto attempt = [&](int px, TextLayout& into) {
    Measured m = Fill(text, style.wrap, px, style.bold, room.x, measure);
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
  const int maxPx = std::max(1, static_cast<int>(std::lround(style.fontSize * pixelsPerUnit)));
  if (attempt(maxPx, out) || !style.bestFit) {
    out.fontSize = style.fontSize;
    return out;
  }
  const int minPx =
      std::clamp(static_cast<int>(std::lround(style.minFontSize * pixelsPerUnit)), 1, maxPx);
  // The largest size that fits, searched between the minimum (taken when nothing fits) and the
  // size that did not.
  int lo = minPx;
  int hi = maxPx - 1;
  TextLayout best;
  if (!attempt(minPx, best)) return best;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    TextLayout trial;
    if (attempt(mid, trial)) {
      lo = mid;
      best = std::move(trial);
    } else {
      hi = mid - 1;
    }
  }
  return best;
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
