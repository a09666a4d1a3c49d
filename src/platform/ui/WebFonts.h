#pragma once

#include <string>
#include <string_view>

namespace zv {

class TextRasterizer;

/// The web build's fonts. The page's data holds only a Latin and Cyrillic cut of the game's
/// font; the whole font, with the Chinese, Japanese and Korean glyphs, is a file of its own that
/// the page fetches when one of those languages is shown (before the game starts when the page
/// already knows the language, else on the change) and writes to kFullFontPath. The page also
/// keeps the language shown last, to fetch the font with the game's files next time.
class WebFonts {
 public:
  /// Where the whole font lies in the page's file system; TextRasterizer prefers it.
  static constexpr const char* kFullFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  /// Whether the interface in `language` (a Localizer code) needs the whole font.
  static bool NeedsFullFont(std::string_view language);

  /// Draws with `fonts` (borrowed until Detach).
  static void Attach(TextRasterizer* fonts);
  static void Detach();

  /// The shown language changed: the page remembers it and, when it needs the whole font and
  /// that is not in use, brings it (at once when already in the file system).
  static void OnLanguage(const std::string& language);
  /// The page has written the whole font to kFullFontPath: texts switch to it.
  static void FullFontArrived();
};

}  // namespace zv
