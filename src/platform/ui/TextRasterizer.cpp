/*
 * Opens one font file at many pixel sizes through SDL2_ttf and answers measuring and drawing from
 * the same open fonts, so that widths and pixels agree. Each request goes through FontFor, which
 * opens a size on first use and keeps it in a small cache. An empty m_fontPath stands for having
 * no usable font: FontFor then returns null and its callers fall back to empty or plain results.
 * SwitchFont drops the cache and raises the revision, by which holders of older layouts and
 * textures know to remake them.
 */
#include "platform/ui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace zv {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 400;

std::string FindAnyFont() {
  std::error_code ec;
  std::vector<std::string> found;
  // A missing directory gives the end iterator at once; an error on the way ends the search with
  // what was found so far.
  for (std::filesystem::recursive_directory_iterator it("/usr/share/fonts", ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") found.push_back(it->path().string());
  }
  // The same font on every run.
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.front();
}

}  // namespace

TextRasterizer::TextRasterizer() {
  std::error_code ec;
  std::string path = kPreferredFont;
  if (!std::filesystem::exists(path, ec)) path = FindAnyFont();
  Open(std::move(path));
}

TextRasterizer::TextRasterizer(std::string fontPath) { Open(std::move(fontPath)); }

void TextRasterizer::Open(std::string path) {
  if (path.empty()) {
    Log::Warn("no TrueType font under /usr/share/fonts; labels are not drawn");
    return;
  }
  if (TTF_Init() != 0) {
    Log::Warn("the font library does not start ({}); labels are not drawn", TTF_GetError());
    return;
  }
  m_ttfStarted = true;
  m_fontPath = std::move(path);
  if (!FontFor(32, false)) {
    Log::Warn("cannot open the font {} ({}); labels are not drawn", m_fontPath, TTF_GetError());
    // m_ttfStarted stays true, so a later SwitchFont can still bring in a working font.
    m_fontPath.clear();
  }
}

TextRasterizer::~TextRasterizer() {
  // Fonts must be closed while the library still runs, hence before TTF_Quit.
  CloseAll();
  if (m_ttfStarted) TTF_Quit();
}

void TextRasterizer::CloseAll() {
  for (auto& [key, open] : m_fonts) {
    if (open.font) TTF_CloseFont(static_cast<TTF_Font*>(open.font));
  }
  m_fonts.clear();
}

bool TextRasterizer::SwitchFont(const std::string& path) {
  if (!m_ttfStarted || path.empty()) return false;
  // Trying the new file first leaves the current font and its open sizes untouched on failure.
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 32);
  if (!probe) {
    Log::Warn("cannot open the font {} ({}); texts stay in {}", path, TTF_GetError(), m_fontPath);
    return false;
  }
  TTF_CloseFont(probe);
  // The cache key holds no path, so entries left here would go on serving the old font.
  CloseAll();
  m_fontPath = path;
  ++m_revision;
  Log::Info("texts are drawn with {}", m_fontPath);
  return true;
}

void* TextRasterizer::FontFor(int pixelSize, bool bold) {
  if (m_fontPath.empty()) return nullptr;
  // Clamped before the key is made: sizes 2 and 3 both share the entry for 4.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const auto key = std::make_pair(pixelSize, bold);
  ++m_uses;
  if (auto it = m_fonts.find(key); it != m_fonts.end()) {
    it->second.lastUse = m_uses;
    // May be null: a failed open is cached too, and not tried again while its entry lasts.
    return it->second.font;
  }
  // Effects that scale a label pass through many sizes: only the recent ones stay open.
  if (m_fonts.size() >= kMaxOpenFonts) {
    auto oldest = m_fonts.begin();
    for (auto it = m_fonts.begin(); it != m_fonts.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    // This ends the life of a pointer handed out earlier, so callers use theirs at once and don't
    // store it.
    if (oldest->second.font) TTF_CloseFont(static_cast<TTF_Font*>(oldest->second.font));
    m_fonts.erase(oldest);
  }
  TTF_Font* font = TTF_OpenFont(m_fontPath.c_str(), pixelSize);
  if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  m_fonts[key] = OpenFont{font, m_uses};
  return font;
}

int TextRasterizer::LineSkip(int pixelSize) {
  auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, false));
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

int TextRasterizer::LineWidth(const std::string& line, int pixelSize, bool bold) {
  auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, bold));
  int w = 0;
  int h = 0;
  if (!font || line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextBitmap TextRasterizer::Render(const std::string& line, int pixelSize, bool bold) {
  TextBitmap out;
  auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, bold));
  if (!font || line.empty()) return out;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // Rows are copied singly because the pitch may exceed width * 4 bytes, while the bitmap is
    // tightly packed.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::memcpy(
        out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4,
        row, static_cast<std::size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace zv
