// The game window's frames: anti-aliasing drawn into a multisampled target that follows the
// quality settings from one frame to the next, read back resolved, and software rasterizers
// known by their renderer's name.
#include <cstdlib>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/QualitySettings.h"

namespace zv {
namespace {

TEST(GameWindowNames, SoftwareRasterizersAreKnownByTheirRendererName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The AMD entry contains LLVM but is real hardware, so that word alone must not decide; llvmpipe
  // does. An empty name counts as hardware.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
       "driver)",
       true},
      {"Apple Software Renderer", false},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameWindow::IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

class RenderWindowFrames : public ::testing::Test {
 protected:
  // Square, to match the aspect ratio of 1.0 in the projection below.
  static constexpr glm::ivec2 kSize{96, 96};

  void SetUp() override {
    // The settings are shared by the whole process, so they are reset before and after each test.
    // Here the reset comes before Open, so that whatever opening does to them is still there for
    // the test to see.
    QualitySettings::Current().Reset();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL picks its video driver when video starts, so the variable has to be set before the
    // window opens.
    m_window = GameWindow::Open("window test", kSize.x, kSize.y);
    if (!m_window) GTEST_SKIP() << "the offscreen video driver gives no GL 3.3 context here";
    m_renderer = std::make_unique<GlRenderer>();
  }
  void TearDown() override {
    // The renderer goes first because its GL objects need the window's context to be released.
    m_renderer.reset();
    m_window.reset();
    QualitySettings::Current().Reset();
  }

  /// Colours in a frame of a white box turned across a black background, read back after the
  /// frame has ended: two when its edges are hard, more when they blend.
  std::size_t FrameColours() {
    m_window->BeginFrame();
    m_renderer->Begin(kSize, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 1));
    // The turn of 25 degrees makes the outline cross pixels at a slant. Edges in line with the
    // pixel grid could cover whole pixels and show no blending even with several samples.
    const glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -4)),
                                        glm::radians(25.0f), glm::vec3(0, 0, 1));
    m_renderer->Queue(PrimitiveMeshes::Box(glm::vec3(1.0f)), model, {1, 1, 1, 1});
    GlRenderer::View view;
    view.viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    view.light = glm::vec3(0, 0, -1);
    m_renderer->Flush(view);
    m_window->EndFrame();
    const auto px = GlRenderer::ReadPixels(kSize);
    std::set<std::uint32_t> colours;
    // Four bytes make a pixel. Only red, green and blue go into the key, so a difference in alpha
    // does not count as another colour.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
      colours.insert(static_cast<std::uint32_t>(px[i]) << 16 |
                     static_cast<std::uint32_t>(px[i + 1]) << 8 | px[i + 2]);
    }
    return colours.size();
  }

  std::unique_ptr<GameWindow> m_window;
  std::unique_ptr<GlRenderer> m_renderer;
};

TEST_F(RenderWindowFrames, AntiAliasingFollowsTheSettingFromOneFrameToTheNext) {
  QualitySettings& q = QualitySettings::Current();
  if (m_window->softwareRasterizer()) {
    EXPECT_EQ(q.antiAliasing(), 0) << "a software rasterizer starts single-sampled";
  }
  // Set explicitly, so the baseline does not depend on what the window started with.
  q.SetAntiAliasing(0);
  const std::size_t hard = FrameColours();
  EXPECT_EQ(m_window->antiAliasing(), 0);
  q.SetAntiAliasing(4);
  const std::size_t smooth = FrameColours();
  EXPECT_EQ(m_window->antiAliasing(), 4);
  // With 4 samples an edge pixel can be covered by one, two or three of them, which gives up to
  // three shades between black and white. At least two must turn up.
  EXPECT_GE(smooth, hard + 2) << "the edges blend with 4 samples a pixel";
  q.SetAntiAliasing(0);
  // Expects exactly the earlier count, so no blended pixel may be left over from the multisampled
  // frame.
  EXPECT_EQ(FrameColours(), hard) << "and are hard again at the next frame without";
  EXPECT_EQ(m_window->antiAliasing(), 0);
}

}  // namespace
}  // namespace zv
