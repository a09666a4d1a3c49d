/*
 * Caches glyph textures and the outlines baked from them, both keyed by everything that shapes the
 * result. A request finds or renders the glyphs first, then rounds the outline's values to steps
 * and finds or bakes that outline. Each use stamps the entry with the current frame, and ending
 * the frame releases entries by that stamp. The returned pointers lead into map entries, which
 * stay in place while others are added, but they end when the entry is released.
 */
#include "platform/render/LineTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Gl.h"
#include "platform/render/OutlineBaker.h"

namespace zv {

namespace {

// Rounds to the nearest step: a width of 1.3 at 16 steps a texel is 20.8, kept as 21.
int Steps(float value, float steps) { return static_cast<int>(std::lround(value * steps)); }

}  // namespace

LineTextures::LineTextures(TextRasterizer& fonts) : m_fonts(fonts) {}

void LineTextures::Store(Texture& texture, glm::ivec2 size, const std::uint8_t* texels) {
  texture.place = m_atlas.Add(texels, size);
  if (texture.place.texture) {
    texture.texture = texture.place.texture;
    const glm::vec2 page(static_cast<float>(LineAtlas::kPageSize));
    // A line of 100 by 20 texels at (2, 2) is read from 2/1024 to 102/1024 across and to 22/1024
    // down.
    texture.uvMin = glm::vec2(texture.place.at) / page;
    texture.uvMax = glm::vec2(texture.place.at + size) / page;
    return;
  }
  // A texture of its own is read whole, through the default range of 0 to 1 that a new Texture
  // has.
  texture.texture = LineAtlas::MakeTexture(size, texels);
}

void LineTextures::Release(Texture& texture) {
  // A texture in the atlas belongs to a page that other lines share, so only its place is given
  // back; deleting it would take those lines too.
  if (texture.place.texture) {
    m_atlas.Remove(texture.place);
  } else if (texture.texture) {
    glDeleteTextures(1, &texture.texture);
  }
  texture.texture = 0;
}

LineTextures::~LineTextures() { Clear(); }

const LineTextures::Texture& LineTextures::GlyphsOf(const std::string& line, int pixelSize,
                                                    bool bold) {
  const GlyphKey key{line, pixelSize, bold};
  auto it = m_glyphs.find(key);
  // A line that renders to nothing is stored as well, with texture 0, so that it is not rendered
  // again while it stays in use.
  if (it == m_glyphs.end()) {
    Texture made;
    const TextBitmap bitmap = m_fonts.Render(line, pixelSize, bold);
    if (bitmap.width > 0 && bitmap.height > 0) {
      // The glyphs are white: their coverage alone is kept, in one channel.
      made.coverage.resize(static_cast<std::size_t>(bitmap.width * bitmap.height));
      // The fourth byte of each RGBA texel is its alpha, which holds the coverage.
      for (std::size_t i = 0; i < made.coverage.size(); ++i)
        made.coverage[i] = bitmap.rgba[i * 4 + 3];
      Store(made, {bitmap.width, bitmap.height}, made.coverage.data());
      made.width = bitmap.width;
      made.height = bitmap.height;
    }
    it = m_glyphs.emplace(key, made).first;
  }
  it->second.lastUsed = m_frame;
  return it->second;
}

LineTextures::Line LineTextures::Get(const std::string& line, int pixelSize, bool bold,
                                     const Outline& outline) {
  if (line.empty()) return {};
  const Texture& glyphs = GlyphsOf(line, pixelSize, bold);
  if (!glyphs.texture) return {};
  const int width = Steps(std::clamp(outline.width, 0.0f, kMaxOutlineWidth), kWidthSteps);
  const int opacity = Steps(std::clamp(outline.opacity, 0.0f, 1.0f), 255.0f);
  // A width below half a step, such as 0.03 (0.48 of a step), rounds to 0 and counts as no
  // outline.
  if (width == 0 || opacity == 0) return {&glyphs, nullptr};
  const bool phased = outline.phase.x >= 0.0f && outline.phase.y >= 0.0f;
  // A phase of a whole texel stays one: the bake and the read must agree on the texel.
  const int phaseX = phased ? Steps(std::min(outline.phase.x, 1.0f), kPhaseSteps) : -1;
  // The -1 keeps an outline read between texels apart from one baked for phase 0.
  const int phaseY = phased ? Steps(std::min(outline.phase.y, 1.0f), kPhaseSteps) : -1;
  const OutlineKey key{line, pixelSize, bold, width, opacity, phaseX, phaseY};
  if (auto it = m_outlines.find(key); it != m_outlines.end()) {
    it->second.lastUsed = m_frame;
    return {&glyphs, it->second.texture ? &it->second : nullptr};
  }
  // Room for the outline, the texel between samples and a phase of up to one texel.
  const float outlineWidth = static_cast<float>(width) / kWidthSteps;
  Texture made;
  made.lastUsed = m_frame;
  made.width = glyphs.width;
  made.height = glyphs.height;
  // An outline 1.5 texels wide gets a pad of 4, so glyphs of 100 by 20 make a texture of 108 by
  // 28.
  made.pad = static_cast<int>(std::ceil(outlineWidth)) + 2;
  const glm::ivec2 size(made.width + 2 * made.pad, made.height + 2 * made.pad);
  // The bake uses the rounded values, not those asked for, so that every request sharing the key
  // gets the same outline whichever came first.
  const glm::vec2 phase = phased ? glm::vec2(phaseX, phaseY) / kPhaseSteps : glm::vec2(0.0f);
  made.phase = phased ? phase : glm::vec2(-1.0f);
  const std::vector<std::uint8_t> coverage =
      OutlineBaker::Bake(glyphs.coverage, {made.width, made.height}, size, made.pad, outlineWidth,
                         static_cast<float>(opacity) / 255.0f, phase);
  Store(made, size, coverage.data());
  const Texture& kept = m_outlines.emplace(key, made).first->second;
  return {&glyphs, kept.texture ? &kept : nullptr};
}

LineTextures::Line LineTextures::Get(const std::string& line, int pixelSize, bool bold) {
  return Get(line, pixelSize, bold, Outline{});
}

template <typename Map>
void LineTextures::Forget(Map& map, std::uint64_t usedFrom) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.lastUsed < usedFrom) {
      // The GL texture or atlas place is released before the erase, since the entry holds the only
      // record of it.
      Release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

void LineTextures::EndFrame() {
  // The subtraction stops at 0, as the unsigned count would wrap in the first frames. At frame 500
  // the limit is 380: an entry last used in 380 stays, one from 379 goes.
  const std::uint64_t recent = m_frame - std::min(m_frame, kKeepFrames);
  // Outlines used in the ending frame stay even when there are more than the limit.
  Forget(m_outlines, m_outlines.size() > kMaxOutlines ? m_frame : recent);
  Forget(m_glyphs, recent);
  ++m_frame;
}

void LineTextures::Clear() {
  // No stamp reaches the frame after the current one, so this limit releases everything. It runs
  // before the pages go, while the places still match them.
  Forget(m_outlines, m_frame + 1);
  Forget(m_glyphs, m_frame + 1);
  // The pages go too, so that new ones take the filtering of the current settings.
  m_atlas.Clear();
}

}  // namespace zv
