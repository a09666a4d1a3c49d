/*
 * Caches glyph and outline textures by what went into them, so a line is rendered or baked again
 * only after its entry was released. Get fetches the glyphs first, since the outline is baked from
 * their coverage, then looks up or bakes the outline. Each use stamps the entry with m_frame, and
 * EndFrame releases by that stamp. The pointers in a Line refer to map entries and hold until
 * EndFrame or Clear erases them.
 */
#include "platform/render/LineTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OutlineBaker.h"

namespace zv {

namespace {

// Whole steps let nearly equal values share a key: a width of 1.03 in sixteenths is 16.48, so 16.
int Steps(float value, float steps) { return static_cast<int>(std::lround(value * steps)); }

/// A new texture filtered between texels; `pixels` may be null (contents undefined).
GLuint MakeTexture(GLint format, GLenum layout, glm::ivec2 size, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows of one-byte texels are tightly packed; the default alignment of 4 would read a row of 5
  // as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GlRenderer::ApplyTextureFiltering();
  return texture;
}

}  // namespace

LineTextures::LineTextures(TextRasterizer& fonts) : m_fonts(fonts) {}

LineTextures::~LineTextures() { Clear(); }

const LineTextures::Texture& LineTextures::GlyphsOf(const std::string& line, int pixelSize,
                                                    bool bold) {
  const GlyphKey key{line, pixelSize, bold};
  auto it = m_glyphs.find(key);
  if (it == m_glyphs.end()) {
    Texture made;
    const TextBitmap bitmap = m_fonts.Render(line, pixelSize, bold);
    if (bitmap.width > 0 && bitmap.height > 0) {
      // The glyphs are white: their coverage alone is kept, in one channel.
      made.coverage.resize(static_cast<std::size_t>(bitmap.width * bitmap.height));
      for (std::size_t i = 0; i < made.coverage.size(); ++i)
        made.coverage[i] = bitmap.rgba[i * 4 + 3];
      made.texture =
          MakeTexture(GL_R8, GL_RED, {bitmap.width, bitmap.height}, made.coverage.data());
      made.width = bitmap.width;
      made.height = bitmap.height;
    }
    // An empty bitmap is kept too, with texture 0, so it is not rendered again on each call.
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
  // Tested after rounding: a width of 0.03 rounds to 0 steps and gets no outline.
  if (width == 0 || opacity == 0) return {&glyphs, nullptr};
  // Real phases are 0 to 8 steps, so -1 keeps unphased outlines under a key of their own.
  const bool phased = outline.phase.x >= 0.0f && outline.phase.y >= 0.0f;
  // A phase of a whole texel stays one: the bake and the read must agree on the texel.
  const int phaseX = phased ? Steps(std::min(outline.phase.x, 1.0f), kPhaseSteps) : -1;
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
  // A width of 1.5 gives a pad of 2 + 2 = 4, so a glyph box of 20 by 10 sits in 28 by 18.
  made.pad = static_cast<int>(std::ceil(outlineWidth)) + 2;
  const glm::ivec2 size(made.width + 2 * made.pad, made.height + 2 * made.pad);
  // The bake gets the rounded phase, not the one asked for, so that the texture matches its key.
  const glm::vec2 phase = phased ? glm::vec2(phaseX, phaseY) / kPhaseSteps : glm::vec2(0.0f);
  made.phase = phased ? phase : glm::vec2(-1.0f);
  const std::vector<std::uint8_t> coverage =
      OutlineBaker::Bake(glyphs.coverage, {made.width, made.height}, size, made.pad, outlineWidth,
                         static_cast<float>(opacity) / 255.0f, phase);
  made.texture = MakeTexture(GL_R8, GL_RED, size, coverage.data());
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
      // Texture has no destructor that frees the GL name, so it must be deleted before the entry
      // goes.
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

void LineTextures::EndFrame() {
  // The min stops the unsigned subtraction from wrapping: frame 50 gives 0, frame 200 gives 80.
  const std::uint64_t recent = m_frame - std::min(m_frame, kKeepFrames);
  Forget(m_outlines, m_outlines.size() > kMaxOutlines ? m_frame : recent);
  Forget(m_glyphs, recent);
  ++m_frame;
}

void LineTextures::Clear() {
  // No stamp is above m_frame, so this bound releases everything.
  Forget(m_outlines, m_frame + 1);
  Forget(m_glyphs, m_frame + 1);
}

}  // namespace zv
