// Text outlines baked once into a texture of their line: the bake against the sum of moved,
// filtered glyph copies, and outlined labels drawn by the interface pass.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/LineTextures.h"
#include "platform/render/OutlineBaker.h"
#include "platform/render/WorldBend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UiRenderer.h"

namespace zv {
namespace {

class RenderTextOutline : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{64, 96};

  void SetUp() override {
    WorldBend::Current().Reset();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_window = GameWindow::Open("text outline test", kSize.x, kSize.y);
    if (!m_window) GTEST_SKIP() << "the offscreen video driver gives no GL 3.3 context here";
  }
  void TearDown() override {
    m_ui.reset();
    m_window.reset();
  }

  std::unique_ptr<GameWindow> m_window;
  std::unique_ptr<UiRenderer> m_ui;
};

/// Glyphs with soft edges, as their coverage.
struct Glyphs {
  static constexpr glm::ivec2 kSize{12, 9};
  std::vector<float> alpha = std::vector<float>(kSize.x * kSize.y, 0.0f);
  std::vector<std::uint8_t> coverage = std::vector<std::uint8_t>(kSize.x * kSize.y, 0);

  Glyphs() {
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        // A bar with a soft left edge and a dot: edges the bake must move and filter.
        const bool bar = x >= 4 && x <= 6 && y >= 2 && y <= 6;
        const float a = bar ? (x == 4 ? 0.5f : 1.0f) : (x == 10 && y == 4 ? 0.8f : 0.0f);
        const auto i = static_cast<std::size_t>(y * kSize.x + x);
        coverage[i] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        alpha[i] = static_cast<float>(coverage[i]) / 255.0f;
      }
    }
  }

  /// What a copy of the glyph quad drawn with linear filtering shows at texel position p
  /// (texel centres at integers): read between texels, clamped at the edge, nothing outside
  /// the quad.
  float At(glm::vec2 p) const {
    if (p.x < -0.5f || p.y < -0.5f || p.x >= kSize.x - 0.5f || p.y >= kSize.y - 0.5f) return 0.0f;
    const auto texel = [&](int x, int y) {
      x = std::clamp(x, 0, kSize.x - 1);
      y = std::clamp(y, 0, kSize.y - 1);
      return alpha[static_cast<std::size_t>(y * kSize.x + x)];
    };
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const float fx = p.x - static_cast<float>(x0);
    const float fy = p.y - static_cast<float>(y0);
    const float upper = texel(x0, y0) + fx * (texel(x0 + 1, y0) - texel(x0, y0));
    const float lower = texel(x0, y0 + 1) + fx * (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1));
    return upper + fy * (lower - upper);
  }
};

TEST(OutlineBake, IsTheGlyphsMovedEightWaysReadAtTheTexelCentres) {
  const Glyphs glyphs;
  struct Case {
    const char* name;
    float width;
    float opacity;
    glm::vec2 phase;
  } cases[] = {
      {"on the texel grid", 1.5f, 1.0f, {0.0f, 0.0f}},
      {"half a texel off", 2.3f, 0.7f, {0.5f, 0.5f}},
      {"off on one axis", 2.0f, 0.8f, {0.25f, 0.0f}},
  };
  constexpr int kPad = 5;
  const glm::ivec2 size = Glyphs::kSize + 2 * kPad;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> baked =
        OutlineBaker::Bake(glyphs.coverage, Glyphs::kSize, size, kPad, c.width, c.opacity, c.phase);
    ASSERT_EQ(baked.size(), static_cast<std::size_t>(size.x * size.y));
    int worst = 0;
    int covered = 0;
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        // Texel (x, y) of the line's rows, read `phase` before its centre, in the glyphs' texels.
        const glm::vec2 p = glm::vec2(x - kPad, y - kPad) - c.phase;
        float open = 1.0f;
        for (int i = 0; i < 8; ++i) {
          const float a = 0.785398163f * static_cast<float>(i);
          // Rows run down while the outline's directions have y up.
          open *= 1.0f - c.opacity * glyphs.At(p - c.width * glm::vec2(std::cos(a), -std::sin(a)));
        }
        const int expected = static_cast<int>(std::lround(255.0f * (1.0f - open)));
        const int got = baked[static_cast<std::size_t>(y * size.x + x)];
        worst = std::max(worst, std::abs(got - expected));
        covered += got > 0 ? 1 : 0;
      }
    }
    EXPECT_LE(worst, 1) << "rounding only";
    EXPECT_GT(covered, 40);
  }
  EXPECT_EQ(OutlineBaker::Bake({}, {0, 0}, {4, 4}, 1, 1.0f, 1.0f, {0, 0}),
            std::vector<std::uint8_t>(16, 0))
      << "no glyphs: an empty outline";
}

TEST_F(RenderTextOutline, AnOutlinedLabelShowsItsOutlineAroundItsGlyphs) {
  TextRasterizer fonts;
  if (!fonts.available()) GTEST_SKIP() << "no TrueType font on this machine";
  Scene scene;
  scene.CreateObject("Main Camera").AddComponent<Camera>();
  Object& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& panel = scene.CreateObject("Panel", &canvasObject);
  auto& rect = panel.AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  panel.AddComponent<Image>().color = {1, 0, 0, 1};
  Object& label = scene.CreateObject("Label", &canvasObject);
  label.AddComponent<RectTransform>().sizeDelta = {1000, 400};
  Text& text = label.AddComponent<Text>();
  text.text = "88";
  text.fontSize = 300;
  text.color = {1, 1, 1, 1};
  scene.RunStarts();
  m_ui = std::make_unique<UiRenderer>(fonts);
  const auto count = [&](bool outlinePixel) {
    m_ui->Draw(scene, kSize);
    const auto px = GlRenderer::ReadPixels(kSize);
    int n = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) {
      // The outline darkens the red panel; where it meets the glyphs it turns grey.
      const bool dark = px[i] < 120 && px[i + 1] < 40 && px[i + 2] < 40;
      const bool white = px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200;
      n += (outlinePixel ? dark : white) ? 1 : 0;
    }
    return n;
  };

  EXPECT_EQ(count(true), 0) << "no outline";
  const int glyphs = count(false);
  EXPECT_GT(glyphs, 20);
  EXPECT_EQ(m_ui->cachedTextCount(), 1u);

  text.outline = {0, 0, 0, 1};
  EXPECT_GT(count(true), 20) << "a black outline around the glyphs";
  EXPECT_EQ(count(false), glyphs) << "the glyphs lie over their outline";
  EXPECT_EQ(m_ui->cachedTextCount(), 2u) << "the glyphs and their outline, each made once";

  // Fading changes the outline's opacity: a new outline for the same glyphs.
  canvasObject.AddComponent<CanvasGroup>().alpha = 0.5f;
  count(true);
  EXPECT_EQ(m_ui->cachedTextCount(), 3u);
}

}  // namespace
}  // namespace zv
