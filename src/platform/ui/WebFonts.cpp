/*
 * Matches the font in use to the interface language. OnLanguage switches to the whole font when
 * the language needs it and its file exists, then reports to the page, or to the log in other
 * builds, whether it is still missing; FullFontArrived makes the switch when the file comes later.
 * Both work through one borrowed pointer, and while it is null no switch happens.
 */
#include "platform/ui/WebFonts.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/ui/TextRasterizer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, zorvane_page_language, (const char* code, int needsFullFont), {
  if (Module.onLanguage) Module.onLanguage(UTF8ToString(code), needsFullFont !== 0);
});
// clang-format on
#endif

namespace zv {
namespace {

TextRasterizer* g_fonts = nullptr;

}  // namespace

bool WebFonts::NeedsFullFont(std::string_view language) {
  return language == "ZH" || language == "JA" || language == "KO";
}

void WebFonts::Attach(TextRasterizer* fonts) { g_fonts = fonts; }

void WebFonts::Detach() { g_fonts = nullptr; }

void WebFonts::OnLanguage(const std::string& language) {
  const bool needsFullFont = NeedsFullFont(language);
  std::error_code ec;
  // Switching before the check below lets it see the new path, so a font just taken into use is
  // not reported missing.
  if (needsFullFont && std::filesystem::exists(kFullFontPath, ec)) FullFontArrived();
  // The whole font, once in use, draws every language: it stays.
  const bool missing = needsFullFont && !(g_fonts && g_fonts->fontPath() == kFullFontPath);
#ifdef __EMSCRIPTEN__
  zorvane_page_language(language.c_str(), missing ? 1 : 0);
#else
  if (missing)
    Log::Info("the font for {} is not here; texts keep {}", language,
              g_fonts ? g_fonts->fontPath() : std::string("no font"));
#endif
}

void WebFonts::FullFontArrived() {
  if (!g_fonts || g_fonts->fontPath() == kFullFontPath) return;
  g_fonts->SwitchFont(kFullFontPath);
}

}  // namespace zv
