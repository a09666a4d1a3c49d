#include "platform/ui/SimpleLineBreaks.h"

#include <string_view>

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

}  // namespace

std::vector<std::size_t> SimpleLineBreaks(std::string_view p) {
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

}  // namespace zv
