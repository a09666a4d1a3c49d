#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/TextLayout.h"

namespace zv {

/// Pixels of one rendered line: RGBA, 8 bits a channel, rows top first, white glyphs whose
/// coverage is the alpha.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Turns a line of UTF-8 text into pixels with a CJK-capable TrueType font (SDL2_ttf), and
/// measures it. Needs no window, so headless runs measure as drawn ones do. Without a usable
/// font it logs one line, renders nothing and measures every line as empty.
class TextRasterizer : public TextMeasure {
 public:
  /// Opens the game's font, or the first TrueType font found under /usr/share/fonts.
  TextRasterizer();
  /// Opens this font file only (tests).
  explicit TextRasterizer(std::string fontPath);
  ~TextRasterizer() override;
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  bool available() const { return !m_fontPath.empty(); }
  const std::string& fontPath() const { return m_fontPath; }
  /// One line at a pixel size; empty for an empty line or without a font.
  TextBitmap Render(const std::string& line, int pixelSize, bool bold);
  /// The distance between two baselines at this pixel size.
  int LineSkip(int pixelSize) override;
  /// The width of one line at a pixel size, as Render would draw it.
  int LineWidth(const std::string& line, int pixelSize, bool bold) override;
  /// Raised by every SwitchFont that took.
  std::uint64_t revision() const override { return m_revision; }
  /// Measures and draws with another font file from now on (the web build's whole font, once
  /// the page has fetched it); keeps the current one, logged, when `path` cannot be opened.
  bool SwitchFont(const std::string& path);

  static constexpr const char* kPreferredFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

 private:
  void* FontFor(int pixelSize, bool bold);  // TTF_Font
  void CloseAll();
  void Open(std::string path);

  std::string m_fontPath;
  bool m_ttfStarted = false;
  struct OpenFont {
    void* font = nullptr;  // TTF_Font
    std::uint64_t lastUse = 0;
  };
  /// Fonts by (pixel size, bold); the least recently used is closed beyond kMaxOpenFonts.
  std::map<std::pair<int, bool>, OpenFont> m_fonts;
  std::uint64_t m_uses = 0;
  std::uint64_t m_revision = 0;
  static constexpr std::size_t kMaxOpenFonts = 24;
};

}  // namespace zv
