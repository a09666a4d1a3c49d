// The 3D pass's costly features read back with the offscreen video driver: sun shadows as the
// quality settings switch them, and the world bend.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/WorldBend.h"

namespace zv {
namespace {

// Draws small scenes of coloured boxes into an offscreen window and checks them by single pixels,
// the mean row of red pixels and the renderer's counters. A test sets the shared quality settings
// and the bend, places a camera and boxes, calls RunStarts and then draws one frame per Draw call.
// The places to sample are computed on the CPU by ScreenOf, so its projection has to agree with
// the renderer's. Settings and bend outlive a test, so the fixture resets them before and after.
std::string Show(glm::ivec4 c) {
  return "rgba(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
         "," + std::to_string(c.a) + ")";
}

class RenderFeatures : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{64, 96};

  void SetUp() override {
    QualitySettings::Current().Reset();
    // Hard pixel edges: the readings below sample single pixels.
    QualitySettings::Current().SetAntiAliasing(0);
    WorldBend::Current().Reset();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_window = GameWindow::Open("render features test", kSize.x, kSize.y);
    if (!m_window) GTEST_SKIP() << "the offscreen video driver gives no GL 3.3 context here";
    // Sampling and ScreenOf both count in kSize pixels, so a drawable of another size would shift
    // the readings.
    ASSERT_EQ(m_window->drawableSize(), kSize);
    m_renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(m_renderer->valid());
  }
  void TearDown() override {
    // The renderer goes before the window, because its GL objects need the window's context while
    // they are deleted. After a skip in SetUp this still runs, with empty pointers.
    m_renderer.reset();
    m_window.reset();
    QualitySettings::Current().Reset();
    WorldBend::Current().Reset();
  }

  glm::ivec4 Pixel(const std::vector<std::uint8_t>& px, glm::ivec2 at) const {
    // Four bytes a pixel, rows from the top: {3, 2} gives (2 * 64 + 3) * 4 = 524. There is no
    // range check, so `at` must lie inside kSize.
    const std::size_t i =
        (static_cast<std::size_t>(at.y) * kSize.x + static_cast<std::size_t>(at.x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  std::vector<std::uint8_t> Draw() {
    // One call is one frame, which matters where the tests count the frames between two shadow
    // maps.
    m_renderer->DrawScene(m_scene, kSize);
    return GlRenderer::ReadPixels(kSize);
  }
  Camera& AddCamera(glm::vec3 position, float pitchDown) {
    Object& o = m_scene.CreateObject("Main Camera");
    o.transform().SetPosition(position);
    // A positive angle about x tips the +z view direction downwards: 90 degrees looks along -y,
    // with world +z at the top of the picture.
    o.transform().SetRotation(glm::angleAxis(glm::radians(pitchDown), glm::vec3(1, 0, 0)));
    return o.AddComponent<Camera>();
  }
  Object& AddBox(const char* name, glm::vec3 position, glm::vec3 size, glm::vec4 color) {
    Object& o = m_scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.size = size;
    // A material per box, so that setting one colour leaves the other boxes alone.
    renderer.material = std::make_shared<Material>();
    renderer.material->SetColor("_Color", color);
    return o;
  }
  /// Where a world point shows, in pixels from the top left (as the renderer's camera sees it).
  glm::vec2 ScreenOf(const Camera& camera, glm::vec3 world) const {
    const Transform& t = camera.transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The scene looks along +z but GL's projection expects -z, hence the flip after the inverse
    // pose: a point 40 m ahead ends up at z = -40.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
    const glm::vec4 clip =
        camera.ProjectionMatrix(static_cast<float>(kSize.x) / static_cast<float>(kSize.y)) * view *
        glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC has y up while rows run down, so y is negated: (0, 0) gives (32, 48), and y = 1 gives
    // row 0.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(kSize.x),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(kSize.y)};
  }
  /// The mean row of the pixels that are mostly red, or -1 without any.
  float RedRow(const std::vector<std::uint8_t>& px) const {
    float sum = 0.0f;
    int count = 0;
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        const glm::ivec4 c = Pixel(px, {x, y});
        if (c.r > 100 && c.g < 40 && c.b < 40) {
          // Pixel centres lie at half rows, which makes the mean comparable with the continuous
          // positions from ScreenOf.
          sum += static_cast<float>(y) + 0.5f;
          ++count;
        }
      }
    }
    return count ? sum / static_cast<float>(count) : -1.0f;
  }

  std::unique_ptr<GameWindow> m_window;
  std::unique_ptr<GlRenderer> m_renderer;
  Scene m_scene;
};

TEST_F(RenderFeatures, AHoveringBoxShadowsTheGroundOnlyWhenShadowsAreOn) {
  // Looking straight down on a wide floor with a box hovering 3 m above it.
  const Camera& camera = AddCamera({0, 14, 0}, 90.0f);
  AddBox("Floor", {0, -0.1f, 0}, {30, 0.2f, 30}, {0.4f, 0.7f, 0.3f, 1});
  AddBox("Crate", {0, 3, 0}, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
  m_scene.RunStarts();
  // The sun travels (0.35, -0.8, 0.45): the box's shadow centre lies 3 / 0.8 sun-steps away.
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
  // Normalising cancels out here: the step is 3 * (0.35 / 0.8, -1, 0.45 / 0.8), so the centre is
  // (1.3125, 0, 1.6875) on the floor's top at y = 0. That is far enough sideways for the crate not
  // to hide it from the camera.
  const glm::vec3 shadowCentre = glm::vec3(0, 3, 0) + light * (3.0f / -light.y);
  const glm::ivec2 shade(ScreenOf(camera, shadowCentre));
  const glm::ivec2 open(ScreenOf(camera, {-3.0f, 0.0f, -3.0f}));
  ASSERT_TRUE(shade.x > 0 && shade.x < kSize.x && shade.y > 0 && shade.y < kSize.y);

  struct Case {
    const char* name;
    ShadowQuality shadows;
    float distance;
    bool shaded;
  } cases[] = {
      {"all", ShadowQuality::All, 40.0f, true},
      {"hard only, with no shadow distance", ShadowQuality::HardOnly, 0.0f, true},
      {"disabled", ShadowQuality::Disable, 40.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QualitySettings::Current().SetShadows(c.shadows);
    QualitySettings::Current().SetShadowDistance(c.distance);
    const auto px = Draw();
    const glm::ivec4 under = Pixel(px, shade);
    const glm::ivec4 lit = Pixel(px, open);
    EXPECT_GT(lit.g, 150) << "sunlit ground, got " << Show(lit);
    if (c.shaded) {
      EXPECT_LT(under.g, lit.g - 40) << Show(under) << " vs " << Show(lit);
      // The floor has more green than red while the crate has equal channels, so a sample that hit
      // the crate would fail here.
      EXPECT_GT(under.g, under.r) << "still the ground's colour, got " << Show(under);
    } else {
      // Exact equality holds because both samples lie on one flat, evenly coloured face and
      // nothing but a shadow may tell them apart.
      EXPECT_EQ(under, lit);
    }
  }
}

TEST_F(RenderFeatures, TheShadowMapIsDrawnAgainOnlyWhenWhatItHoldsMoves) {
  QualitySettings::Current().SetShadows(ShadowQuality::All);
  QualitySettings::Current().SetShadowDistance(40.0f);
  Camera& camera = AddCamera({0, 14, 0}, 90.0f);
  AddBox("Floor", {0, -0.1f, 0}, {30, 0.2f, 30}, {0.4f, 0.7f, 0.3f, 1});
  Object& crate = AddBox("Crate", {0, 3, 0}, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
  m_scene.RunStarts();
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
  const glm::ivec2 shade(ScreenOf(camera, glm::vec3(0, 3, 0) + light * (3.0f / -light.y)));

  const auto first = Draw();
  // The baseline after the first frame; the later checks count new maps from here.
  const std::uint64_t drawn = m_renderer->shadowMapDrawCount();
  const std::size_t casters = m_renderer->lastShadowCasterTriangles();
  // Two boxes of 12 triangles.
  EXPECT_EQ(casters, 24u) << "the floor and the crate";
  EXPECT_EQ(Draw(), first) << "the kept map shades the same";
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn);

  // Far outside the sun's box a new box casts nothing here: the map stays.
  AddBox("Far", {0, 0, 400}, {2, 2, 2}, {1, 0, 0, 1});
  m_scene.RunStarts();
  Draw();
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn);
  EXPECT_EQ(m_renderer->lastShadowCasterTriangles(), casters);

  // A caster that moves by less than a texel (6 cm here) leaves the map as it is.
  crate.transform().SetPosition({0.01f, 3, 0});
  Draw();
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn);

  // A caster that moves, the camera (and with it the sun's box) that moves, the bend: new maps,
  // each change right after a new map waiting for the frame after.
  crate.transform().SetPosition({4, 3, 0});
  // The frames before this one kept their map, so the move is drawn at once, without a frame of
  // waiting.
  const auto moved = Draw();
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn + 1);
  EXPECT_GT(Pixel(moved, shade).g, Pixel(first, shade).g + 40) << "the old shadow is gone";
  camera.transform().SetPosition({0, 14, 1});
  Draw();
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn + 1) << "not two frames in a row";
  Draw();
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn + 2);
  // The last frame made a new map, so the bend has to wait too: the first Draw keeps that map and
  // the second replaces it.
  WorldBend::Current().SetVerticalSize(-0.4f);
  Draw();
  Draw();
  EXPECT_EQ(m_renderer->shadowMapDrawCount(), drawn + 3);
}

TEST_F(RenderFeatures, TheGroundCastsNoShadowYetReceivesOne) {
  QualitySettings::Current().SetShadows(ShadowQuality::All);
  QualitySettings::Current().SetShadowDistance(40.0f);
  Camera& camera = AddCamera({0, 14, 0}, 90.0f);
  // The same box called "Floor" counts as a caster in the test above; here the name alone sets it
  // apart, while the band below is set apart by its tag.
  AddBox("BoxGround", {0, -0.1f, 0}, {30, 0.2f, 30}, {0.4f, 0.7f, 0.3f, 1});
  AddBox("Band", {0, 0.01f, 6}, {30, 0.02f, 2}, {0.5f, 0.8f, 0.4f, 1}).SetTag("Ground");
  AddBox("Crate", {0, 3, 0}, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
  m_scene.RunStarts();
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
  const glm::ivec2 shade(ScreenOf(camera, glm::vec3(0, 3, 0) + light * (3.0f / -light.y)));
  const glm::ivec2 open(ScreenOf(camera, {-8, 0, -8}));

  const auto px = Draw();
  EXPECT_EQ(m_renderer->lastShadowCasterTriangles(), 12u) << "the crate alone";
  EXPECT_LT(Pixel(px, shade).g, Pixel(px, open).g - 40) << "the crate still shades the ground";
}

TEST_F(RenderFeatures, TheBendLowersFarPointsAndLeavesNearOnesAlone) {
  QualitySettings::Current().SetShadows(ShadowQuality::Disable);
  const Camera& camera = AddCamera({0, 0, 0}, 0.0f);
  AddBox("Far", {0, 0, 40}, {3, 3, 1}, {1, 0, 0, 1});
  m_scene.RunStarts();
  const float flat = RedRow(Draw());
  // Camera and box are both at y = 0, so the flat box is centred on the middle row, 48.
  ASSERT_NEAR(flat, ScreenOf(camera, {0, 0, 40}).y, 1.0f);

  // 30 m beyond the start with size -3: 3 * 900 * 0.001 = 2.7 m down.
  WorldBend::Current().SetVerticalOffset(10.0f);
  WorldBend::Current().SetVerticalSize(-3.0f);
  const float drop = -WorldBend::Current().HeightChange(40.0f);
  // Pins the CPU formula first, so that the row check below compares the drawn bend with a known
  // drop.
  ASSERT_NEAR(drop, 2.7f, 1e-3f);
  const float bent = RedRow(Draw());
  EXPECT_GT(bent, flat + 2.0f);
  EXPECT_NEAR(bent, ScreenOf(camera, {0, -drop, 40}).y, 1.0f);

  // The same box before the start does not move.
  WorldBend::Current().SetVerticalOffset(45.0f);
  EXPECT_NEAR(RedRow(Draw()), flat, 0.01f);
}

// Bending just the box's end corners would sink the far end, 290 m past the start, by 3 * 84100 *
// 0.001 = 252.3 m. A straight top would then be about 16.8 m down at z = 20, where the curve asks
// for 0.3 m.
TEST_F(RenderFeatures, ALongFloorFollowsTheCurveInsteadOfTiltingAsOnePlane) {
  QualitySettings::Current().SetShadows(ShadowQuality::Disable);
  // Fog would mix another colour into the distant floor and could upset the green margin that
  // isFloor asks for.
  QualitySettings::Current().SetFog(false);
  const Camera& camera = AddCamera({0, 2, 0}, 0.0f);
  AddBox("Floor", {0, 0, 150}, {4, 0.2f, 300}, {0.2f, 0.8f, 0.2f, 1});
  m_scene.RunStarts();
  const auto isFloor = [](glm::ivec4 c) { return c.g > c.r + 60 && c.g > c.b + 60; };
  const glm::ivec2 flatFar(ScreenOf(camera, {0, 0.1f, 60}));
  // The Draw in the message runs only when the check fails, since gtest evaluates the streamed
  // text on failure alone.
  EXPECT_TRUE(isFloor(Pixel(Draw(), flatFar))) << Show(Pixel(Draw(), flatFar));

  WorldBend::Current().SetVerticalOffset(10.0f);
  WorldBend::Current().SetVerticalSize(-3.0f);
  const auto px = Draw();
  // 10 m beyond the start the floor has sunk 0.3 m; 50 m beyond, 7.5 m and out of that view.
  const glm::ivec2 bentNear(
      ScreenOf(camera, {0, 0.1f + WorldBend::Current().HeightChange(20.0f), 20}));
  EXPECT_TRUE(isFloor(Pixel(px, bentNear))) << Show(Pixel(px, bentNear));
  EXPECT_FALSE(isFloor(Pixel(px, flatFar))) << Show(Pixel(px, flatFar));
  // An uncut box has 12 triangles, and the floor is the one object in the scene.
  EXPECT_GT(m_renderer->lastTriangleCount(), 12u) << "the floor was cut along its length";
}

}  // namespace
}  // namespace zv
