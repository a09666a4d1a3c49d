#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/LineAtlas.h"
#include "platform/ui/TextRasterizer.h"

namespace zv {

/// The interface's line textures: each line's glyphs rendered once per pixel size and weight
/// (their coverage in a one-channel texture, as the glyphs are white), and for an outlined line its
/// outline baked once into a one-channel texture (OutlineBaker, from the glyphs' coverage kept
/// beside their texture) per outline width, opacity and, for a line drawn texel on pixel, place of
/// its texels between the screen's pixels. What has not been used for kKeepFrames frames is
/// released. The textures are places in shared pages (LineAtlas) where they fit, else textures
/// of their own. Needs a current GL context for its whole life.
class LineTextures {
 public:
  /// Frames a texture is kept without being used.
  static constexpr std::uint64_t kKeepFrames = 120;
  /// Past this many outline textures (a fading text makes one a frame), those not used in the
  /// frame that ends are released.
  static constexpr std::size_t kMaxOutlines = 32;
  /// Outline widths are kept in these steps a pixel, the place between pixels in these steps.
  static constexpr float kWidthSteps = 16.0f;
  static constexpr float kPhaseSteps = 8.0f;
  /// Outlines are no wider than this, in texels.
  static constexpr float kMaxOutlineWidth = 32.0f;

  /// How a line's outline is baked.
  struct Outline {
    float width = 0.0f;  ///< in texels; 0: no outline
    float opacity = 1.0f;
    /// How far the screen's pixel centres lie before the texel centres, in texels, when the line
    /// is drawn texel on pixel; negative when it is not (the outline is then read between texels).
    glm::vec2 phase{-1.0f};
  };
  /// A texture of a line: the glyphs' box of `width` by `height` texels inside `pad` texels, read
  /// from `uvMin` (its top left) to `uvMax` of `texture`.
  struct Texture {
    unsigned texture = 0;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    LineAtlas::Place place;  ///< where in the shared pages; no texture: a texture of its own
    int width = 0;
    int height = 0;
    int pad = 0;
    /// For an outline, the phase it was baked for (in its steps), or negative.
    glm::vec2 phase{-1.0f};
    std::uint64_t lastUsed = 0;
    /// For glyphs, their coverage row after row (what an outline is baked from).
    std::vector<std::uint8_t> coverage;
  };
  /// A line's glyphs, and its outline when it has one.
  struct Line {
    const Texture* glyphs = nullptr;
    const Texture* outline = nullptr;
  };

  /// Renders with `fonts`, which must outlive this.
  explicit LineTextures(TextRasterizer& fonts);
  ~LineTextures();
  LineTextures(const LineTextures&) = delete;
  LineTextures& operator=(const LineTextures&) = delete;

  /// The line's textures with `outline`; no glyphs for an empty line or without a font.
  Line Get(const std::string& line, int pixelSize, bool bold, const Outline& outline);
  /// The line's glyphs alone.
  Line Get(const std::string& line, int pixelSize, bool bold);
  /// Starts the next frame: releases what has not been used lately.
  void EndFrame();
  void Clear();
  /// Textures kept.
  std::size_t size() const { return m_glyphs.size() + m_outlines.size(); }

 private:
  using GlyphKey = std::tuple<std::string, int, bool>;
  /// The glyphs' key, then the outline's width, opacity and phase in their steps.
  using OutlineKey = std::tuple<std::string, int, bool, int, int, int, int>;

  const Texture& GlyphsOf(const std::string& line, int pixelSize, bool bold);
  /// Puts `size` one-channel texels into `texture`: a place in the pages, else its own texture.
  void Store(Texture& texture, glm::ivec2 size, const std::uint8_t* texels);
  void Release(Texture& texture);
  /// Releases the textures of `map` last used before frame `usedFrom`.
  template <typename Map>
  void Forget(Map& map, std::uint64_t usedFrom);

  TextRasterizer& m_fonts;
  LineAtlas m_atlas;
  std::uint64_t m_frame = 0;
  std::map<GlyphKey, Texture> m_glyphs;
  std::map<OutlineKey, Texture> m_outlines;
};

}  // namespace zv
