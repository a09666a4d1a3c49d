// The drawing layer: primitive meshes on the CPU, and with the offscreen video driver the 3D and
// interface passes read back pixel by pixel.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldBend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UiRenderer.h"

namespace zv {
namespace {

std::string Show(glm::ivec4 c) {
  return "rgba(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
         "," + std::to_string(c.a) + ")";
}

// halfExtent is how far the shape reaches from its centre along each axis, so every mesh here must
// be centred on the origin.
struct MeshCase {
  const char* name;
  TriangleMesh mesh;
  glm::vec3 halfExtent;
};

TEST(RenderPrimitiveMeshes, ClosedOutwardShapesOfTheirSize) {
  // Each half extent is half the full size. The capsule's 2.0 is its height with both caps, giving
  // 1.0. The short one asks for a height of 0.2, less than its diameter of 1.0, so the caps win
  // and it reaches 0.5 each way.
  const MeshCase cases[] = {
      {"box", PrimitiveMeshes::Box({2.0f, 1.0f, 4.0f}), {1.0f, 0.5f, 2.0f}},
      {"sphere", PrimitiveMeshes::Sphere(0.5f), {0.5f, 0.5f, 0.5f}},
      {"capsule", PrimitiveMeshes::Capsule(0.25f, 2.0f), {0.25f, 1.0f, 0.25f}},
      {"short capsule is a sphere", PrimitiveMeshes::Capsule(0.5f, 0.2f), {0.5f, 0.5f, 0.5f}},
      {"cylinder", PrimitiveMeshes::Cylinder(0.5f, 3.0f), {0.5f, 1.5f, 0.5f}},
  };
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.mesh.triangleCount(), 0u);
    // The loop below reads normals at the positions' indices, so a mismatch has to end the test
    // here.
    ASSERT_EQ(c.mesh.positions.size(), c.mesh.normals.size());
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    // The mesh is a flat list of three corners per triangle with no shared vertices. The normal of
    // the first corner stands for the whole face.
    for (std::size_t i = 0; i < c.mesh.positions.size(); i += 3) {
      const glm::vec3 centroid =
          (c.mesh.positions[i] + c.mesh.positions[i + 1] + c.mesh.positions[i + 2]) / 3.0f;
      // Convex and centred: every face looks away from the centre, and is wound
      // counter-clockwise seen from there (shadows leave out the faces turned from the sun).
      EXPECT_GT(glm::dot(c.mesh.normals[i], centroid), 0.0f) << "triangle " << i / 3;
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives +z. A triangle without area gives zero,
      // so it fails the check below as well.
      const glm::vec3 turn = glm::cross(c.mesh.positions[i + 1] - c.mesh.positions[i],
                                        c.mesh.positions[i + 2] - c.mesh.positions[i]);
      EXPECT_GT(glm::dot(turn, c.mesh.normals[i]), 0.0f) << "triangle " << i / 3;
      EXPECT_NEAR(glm::length(c.mesh.normals[i]), 1.0f, 1e-4f);
    }
    for (const glm::vec3& p : c.mesh.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-4f) << "axis " << axis;
    }
  }
}

TEST(RenderPrimitiveMeshes, IndexedMeshSkipsBadIndices) {
  const std::vector<glm::vec3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The first three indices make a triangle, the next three name vertex 7 of a list of three, and
  // the last two are an incomplete triangle. Only the first counts.
  EXPECT_EQ(PrimitiveMeshes::FromIndexed(v, {0, 1, 2, 0, 1, 7, 0, 1}).triangleCount(), 1u);
}

/// A small offscreen window with a GL context, or a skip when this machine has none.
class RenderGl : public ::testing::Test {
 protected:
  // The pixel positions in the tests are worked out for this size: (32, 48) is the centre of the
  // screen, and x = 32 parts left from right.
  static constexpr glm::ivec2 kSize{64, 96};

  void SetUp() override {
    // A run loop elsewhere in this process may have left the world bent.
    WorldBend::Current().Reset();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL picks its video driver when its video part starts, so the environment variable has to be
    // set before the window opens.
    m_window = GameWindow::Open("render test", kSize.x, kSize.y);
    // A skip here keeps the test body from running, but TearDown still runs, with its pointers
    // empty.
    if (!m_window) GTEST_SKIP() << "the offscreen video driver gives no GL 3.3 context here";
    // Pixels are read back and indexed by kSize, so a drawable scaled for a dense display would
    // put each check in the wrong place.
    ASSERT_EQ(m_window->drawableSize(), kSize);
    m_renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(m_renderer->valid());
  }
  void TearDown() override {
    // The interface renderer holds a plain pointer to m_renderer, so it goes first. The window
    // goes last because the GL context came with it.
    m_ui.reset();
    m_renderer.reset();
    m_window.reset();
  }

  /// The RGBA colour at a pixel from the top left.
  glm::ivec4 Pixel(const std::vector<std::uint8_t>& px, int x, int y) const {
    // Four bytes per pixel, rows from the top: (32, 48) starts at (48 * 64 + 32) * 4 = 12416. The
    // position is not checked against the size.
    const std::size_t i = (static_cast<std::size_t>(y) * kSize.x + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  /// Draws the scene's 3D and interface passes and reads them back.
  std::vector<std::uint8_t> DrawScene() {
    m_renderer->DrawScene(m_scene, kSize);
    // Made on the first draw and then kept, so cached text lasts from one draw to the next. A test
    // that uses m_ui directly has to call DrawScene first.
    if (!m_ui) {
      m_ui = std::make_unique<UiRenderer>(m_fonts);
      // Lends the scene's renderer to the interface pass for 3D models that sit under interface
      // elements. Ownership stays with the fixture.
      m_ui->SetModelRenderer(m_renderer.get());
    }
    m_ui->Draw(m_scene, kSize);
    return GlRenderer::ReadPixels(kSize);
  }
  /// A camera at the origin looking along +z.
  Camera& AddCamera() { return m_scene.CreateObject("Main Camera").AddComponent<Camera>(); }

  std::unique_ptr<GameWindow> m_window;
  std::unique_ptr<GlRenderer> m_renderer;
  TextRasterizer m_fonts;
  std::unique_ptr<UiRenderer> m_ui;
  Scene m_scene;
};

// The limits are wide because lighting changes the shade: (130, 20, 20) still passes, while red
// mixed half with white, (255, 128, 128), does not. Alpha is not looked at.
static bool IsRed(glm::ivec4 c) { return c.r > 120 && c.g < 40 && c.b < 40; }

TEST_F(RenderGl, RedBoxInFrontOfTheCameraReadsBackRed) {
  m_renderer->Begin(kSize, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 1));
  // No view matrix is used in this test, so the projection's own convention holds and the camera
  // looks along -z, unlike the scene camera, which looks along +z.
  m_renderer->Queue(PrimitiveMeshes::Box(glm::vec3(1.0f)),
                    glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5)), {1, 0, 0, 1});
  GlRenderer::View view;
  // With 60 degrees of height, the box's front face at distance 4.5 reaches about nine pixels from
  // the centre each way, which leaves the corner at (1, 1) to the background.
  view.viewProjection = glm::perspective(glm::radians(60.0f), 64.0f / 96.0f, 0.1f, 100.0f);
  m_renderer->Flush(view);
  const auto px = GlRenderer::ReadPixels(kSize);
  EXPECT_TRUE(IsRed(Pixel(px, 32, 48))) << Show(Pixel(px, 32, 48));
  EXPECT_EQ(Pixel(px, 1, 1), glm::ivec4(0, 0, 0, 255));
  // Six faces of two triangles each.
  EXPECT_EQ(m_renderer->lastTriangleCount(), 12u);
}

TEST_F(RenderGl, SceneObjectsSkyAndTriggers) {
  AddCamera();
  auto sky = std::make_shared<Material>();
  // Both colours are the same blue, so the sky check does not depend on how they are mixed down
  // the screen.
  sky->SetColor("_Color0", {0, 0, 1, 1});
  sky->SetColor("_Color1", {0, 0, 1, 1});
  m_scene.CreateObject("Background").AddComponent<SpriteRenderer>().material = sky;

  Object& box = m_scene.CreateObject("Crate");
  box.transform().SetPosition({0, 0.6f, 6});
  auto& renderer = box.AddComponent<MeshRenderer>();
  renderer.material = std::make_shared<Material>();
  renderer.material->SetColor("_Color", {1, 0, 0, 1});
  Object& ground = m_scene.CreateObject("Floor");
  // The floor has no renderer and no material. What is drawn for it has to come from its collider
  // and its tag, and the check below expects that to be green.
  ground.SetTag("Ground");
  ground.transform().SetPosition({0, -0.6f, 6});
  ground.AddComponent<BoxCollider>().SetSize({1, 0.8f, 1});
  // A trigger right in front of the camera hides nothing.
  Object& zone = m_scene.CreateObject("BoxZone");
  zone.transform().SetPosition({0, 0, 2});
  zone.AddComponent<BoxCollider>().SetTrigger(true);
  // Runs once all objects and components are in place and before the first draw, as in the other
  // scene tests.
  m_scene.RunStarts();

  const auto px = DrawScene();
  EXPECT_TRUE(IsRed(Pixel(px, 32, 40))) << Show(Pixel(px, 32, 40));
  // Ten rows below the centre, on the floor. Green is compared with red rather than with a fixed
  // value, since shading changes the brightness.
  const glm::ivec4 below = Pixel(px, 32, 58);
  EXPECT_GT(below.g, below.r + 40) << "ground green, got " << Show(below);
  EXPECT_GT(Pixel(px, 2, 2).b, 200) << "sky from the background material";

  // A hidden object is not drawn.
  box.SetActive(false);
  EXPECT_FALSE(IsRed(Pixel(DrawScene(), 32, 40)));
}

TEST_F(RenderGl, ContentShapesAreDrawnByTheirName) {
  AddCamera();
  // Scenery as content builds it: a tile (here found through its trigger) holding parts whose
  // scale is their size.
  Object& tile = m_scene.CreateObject("Tile");
  tile.AddComponent<BoxCollider>().SetTrigger(true);
  // The shape gets neither a renderer nor a material, so its name is all that can tell the
  // renderer what to draw.
  Object& shape = m_scene.CreateObject("CylinderTree", &tile);
  shape.transform().SetPosition({0, 0, 5});
  shape.transform().SetLocalScale({1.0f, 3.0f, 1.0f});
  m_scene.RunStarts();
  // Calls the renderer directly instead of the DrawScene helper, so there is no interface pass and
  // the triangle count is that of the world alone.
  m_renderer->DrawScene(m_scene, kSize);
  EXPECT_GT(m_renderer->lastTriangleCount(), 0u);
  const auto px = GlRenderer::ReadPixels(kSize);
  const glm::ivec4 tree = Pixel(px, 32, 48);
  EXPECT_GT(tree.g, tree.r + 30) << Show(tree);
}

TEST_F(RenderGl, CanvasImagesFillAndGroupAlpha) {
  AddCamera();
  Object& canvasObject = m_scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& panel = m_scene.CreateObject("Panel", &canvasObject);
  auto& rect = panel.AddComponent<RectTransform>();
  // Anchors are fractions of the parent's rectangle. From 0 to 1 with no extra size stretches the
  // panel over the whole canvas, which the two opposite corners below confirm.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& image = panel.AddComponent<Image>();
  image.color = {1, 0, 0, 1};
  m_scene.RunStarts();

  auto px = DrawScene();
  EXPECT_TRUE(IsRed(Pixel(px, 5, 5)));
  EXPECT_TRUE(IsRed(Pixel(px, 58, 90)));

  // Half filled, the image ends at x = 32 and keeps its left part: 10 stays red and 54 does not.
  image.SetFillAmount(0.5f);
  px = DrawScene();
  EXPECT_TRUE(IsRed(Pixel(px, 10, 48)));
  EXPECT_FALSE(IsRed(Pixel(px, 54, 48)));

  // Filled again, so that only the group's alpha can take the red away.
  image.SetFillAmount(1.0f);
  // The group sits on the canvas, not on the image, so this also checks that alpha reaches the
  // children.
  canvasObject.AddComponent<CanvasGroup>().alpha = 0.0f;
  EXPECT_FALSE(IsRed(Pixel(DrawScene(), 32, 48)));
}

TEST_F(RenderGl, AnOpaquePanelSparesTheSceneBehindItAndChangesNoPixel) {
  AddCamera();
  Object& wall = m_scene.CreateObject("Wall");
  wall.transform().SetPosition({0, 0, 6});
  auto& renderer = wall.AddComponent<MeshRenderer>();
  // Large enough to fill the view, so wherever green is missing something else has covered it or
  // kept it from being drawn.
  renderer.size = {20, 20, 1};
  renderer.material = std::make_shared<Material>();
  renderer.material->SetColor("_Color", {0, 1, 0, 1});
  Object& canvasObject = m_scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  const auto addPanel = [&](Object& parent, glm::vec2 from, glm::vec2 to, glm::vec4 color) {
    Object& o = m_scene.CreateObject("Panel", &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = from;
    rect.anchorMax = to;
    rect.sizeDelta = {0, 0};
    o.AddComponent<Image>().color = color;
    // The component belongs to its object in the scene, so the pointer stays good after the lambda
    // returns.
    return &rect;
  };
  // An opaque panel on the left half, cut by a viewport to the lower half of the screen; a
  // see-through one over the right half.
  RectTransform* viewport = addPanel(canvasObject, {0, 0}, {1, 0.5f}, {0, 0, 0, 0});
  viewport->clipsChildren = true;
  // Twice the viewport's height, so uncut it would reach the top of the screen. The pixel at (10,
  // 20) shows whether the mask respects the clipping.
  addPanel(viewport->object(), {0, 0}, {0.5f, 2}, {1, 0, 0, 1});
  addPanel(canvasObject, {0.5f, 0}, {1, 1}, {0, 0, 1, 0.5f});
  m_scene.RunStarts();
  // The reference picture, drawn the usual way without a mask. This call also creates m_ui, which
  // the steps below need.
  const std::vector<std::uint8_t> plain = DrawScene();

  // The order matters: Prepare works out the interface, the scene pass calls MaskOpaque from
  // within its own drawing, and DrawPrepared then puts the interface on top.
  m_ui->Prepare(m_scene, kSize);
  m_renderer->DrawScene(m_scene, kSize, [&] { m_ui->MaskOpaque(); });
  // Read before the interface is drawn, so it shows which parts of the wall the mask left out.
  const std::vector<std::uint8_t> scene = GlRenderer::ReadPixels(kSize);
  m_ui->DrawPrepared();
  const std::vector<std::uint8_t> masked = GlRenderer::ReadPixels(kSize);

  const auto green = [](glm::ivec4 c) { return c.g > 120 && c.r < 60; };
  EXPECT_FALSE(green(Pixel(scene, 10, 80)))
      << "under the opaque panel: " << Show(Pixel(scene, 10, 80));
  EXPECT_TRUE(green(Pixel(scene, 10, 20))) << "above the viewport: " << Show(Pixel(scene, 10, 20));
  // A see-through panel must not mask, because the wall is still visible through it.
  EXPECT_TRUE(green(Pixel(scene, 54, 80))) << "under the see-through panel";
  EXPECT_TRUE(IsRed(Pixel(masked, 10, 80)));
  EXPECT_TRUE(masked == plain) << "the mask changes no pixel of the picture";
}

TEST_F(RenderGl, AButtonShowsWhenItIsHeldOrCannotBeUsed) {
  AddCamera();
  Object& canvasObject = m_scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& o = m_scene.CreateObject("Button", &canvasObject);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  o.AddComponent<Image>().color = {1, 0, 0, 1};
  auto& button = o.AddComponent<Button>();
  m_scene.RunStarts();

  const glm::ivec4 normal = Pixel(DrawScene(), 32, 48);
  EXPECT_TRUE(IsRed(normal)) << Show(normal);
  // The handlers are called directly, so no pointer position or hit test plays a part.
  button.OnPointerDown();
  const glm::ivec4 held = Pixel(DrawScene(), 32, 48);
  EXPECT_TRUE(IsRed(held)) << Show(held);
  EXPECT_LT(held.r, normal.r - 20) << "darker while held";
  button.OnPointerUp();
  // Set after the release, so the look read next is that of a disabled button and not of a held
  // one.
  button.interactable = false;
  const glm::ivec4 off = Pixel(DrawScene(), 32, 48);
  EXPECT_FALSE(IsRed(off)) << "greyed out, got " << Show(off);
  // The image itself is pure red, so green in the pixel shows that the colour was turned towards
  // grey and not just darkened.
  EXPECT_GT(off.g, 20);
}

TEST_F(RenderGl, ViewportClipsItsChildren) {
  AddCamera();
  Object& canvasObject = m_scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& viewport = m_scene.CreateObject("Viewport", &canvasObject);
  auto& view = viewport.AddComponent<RectTransform>();
  view.anchorMin = {0, 0};
  view.anchorMax = {0.5f, 1};  // the left half of the screen
  view.pivot = {0, 0.5f};
  view.sizeDelta = {0, 0};
  view.clipsChildren = true;
  Object& content = m_scene.CreateObject("Content", &viewport);
  auto& rect = content.AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  // Twice half the screen is its full width, so without clipping the pixel at x = 54 would be red.
  rect.anchorMax = {2, 1};  // twice as wide as the viewport
  rect.pivot = {0, 0.5f};
  rect.sizeDelta = {0, 0};
  content.AddComponent<Image>().color = {1, 0, 0, 1};
  m_scene.RunStarts();

  const auto px = DrawScene();
  EXPECT_TRUE(IsRed(Pixel(px, 10, 48)));
  EXPECT_FALSE(IsRed(Pixel(px, 54, 48))) << "outside the viewport";
}

TEST_F(RenderGl, ModelsUnderInterfaceElementsDrawInTheirPlaceAndOrder) {
  AddCamera();
  Object& canvasObject = m_scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  // A button-sized element in the lower half holding a 3D model, as a shop button does.
  Object& slot = m_scene.CreateObject("Slot", &canvasObject);
  auto& rect = slot.AddComponent<RectTransform>();
  // Both anchors on one point, so the size comes from sizeDelta alone. A quarter of the way up is
  // row 72 of 96 from the top.
  rect.anchorMin = rect.anchorMax = {0.5f, 0.25f};
  rect.sizeDelta = {600, 600};
  slot.transform().SetLocalPosition({0, 0, 0});
  Object& model = m_scene.CreateObject("Item", &slot);
  // Under a canvas the model is measured in the canvas's units, like the slot's 600, so a scale of
  // 1 would leave it tiny.
  model.transform().SetLocalScale(glm::vec3(500.0f));
  model.transform().SetLocalEulerAngles({20.0f, 40.0f, 0.0f});
  auto& box = model.AddComponent<MeshRenderer>();
  box.material = std::make_shared<Material>();
  box.material->SetColor("_Color", {1, 0, 0, 1});
  // A later element over the model's upper part covers it.
  Object& cover = m_scene.CreateObject("Cover", &canvasObject);
  auto& coverRect = cover.AddComponent<RectTransform>();
  // The cover starts at the height of the slot's centre, so the model's lower half stays visible
  // below row 72.
  coverRect.anchorMin = {0.0f, 0.25f};
  coverRect.anchorMax = {1.0f, 1.0f};
  coverRect.sizeDelta = {0, 0};
  cover.AddComponent<Image>().color = {0, 0, 1, 1};
  m_scene.RunStarts();

  // Draws the world alone first to get its triangle count. The same renderer later draws the model
  // for the interface, and the count must come out equal.
  m_renderer->DrawScene(m_scene, kSize);
  const std::size_t worldTriangles = m_renderer->lastTriangleCount();
  auto px = DrawScene();
  const int belowCentre = kSize.y * 3 / 4 + 4;  // 4 px below the element's centre
  EXPECT_TRUE(IsRed(Pixel(px, kSize.x / 2, belowCentre)))
      << Show(Pixel(px, kSize.x / 2, belowCentre));
  EXPECT_GT(Pixel(px, kSize.x / 2, kSize.y / 2).b, 200)
      << "the later element is drawn over the model";
  EXPECT_EQ(m_renderer->lastTriangleCount(), worldTriangles)
      << "the model is not part of the world";

  slot.SetActive(false);
  px = DrawScene();
  EXPECT_FALSE(IsRed(Pixel(px, kSize.x / 2, belowCentre)));
}

TEST_F(RenderGl, ASignInTheWorldIsABoardWithItsTextOnIt) {
  AddCamera();
  Object& board = m_scene.CreateObject("Board");
  board.transform().SetPosition({0, 0, 6});
  board.transform().SetLocalScale({6.0f, 3.0f, 0.1f});
  // No Canvas stands above this image, so it is drawn as a board in the world, sized by the
  // object's scale.
  board.AddComponent<Image>().color = {1, 0, 0, 1};
  Object& label = m_scene.CreateObject("Distance", &board);
  Text& text = label.AddComponent<Text>();
  text.text = "88";
  text.bold = true;
  m_scene.RunStarts();

  auto px = DrawScene();
  EXPECT_TRUE(IsRed(Pixel(px, 4, 48))) << "the board, got " << Show(Pixel(px, 4, 48));
  // The board is checked on every machine, the text only where a font is found.
  if (TextRasterizer().available()) {
    int white = 0;
    for (int x = 16; x < 48; ++x) {
      const glm::ivec4 c = Pixel(px, x, 48);
      // The board is red, so high green and blue can only come from the text. Scanning the middle
      // half of the row avoids relying on the shape of the digits.
      if (c.g > 200 && c.b > 200) ++white;
    }
    EXPECT_GT(white, 0) << "the text drawn over the board";
  }
  board.SetActive(false);
  px = DrawScene();
  EXPECT_FALSE(IsRed(Pixel(px, 4, 48)));
}

TEST_F(RenderGl, PngFilesRoundTripAndBadPathsFail) {
  // Four different pixels, so swapped rows, columns or colour channels would show up in the
  // comparison.
  const std::vector<std::uint8_t> rgba{255, 0, 0,   255, 0, 255, 0, 255,
                                       0,   0, 255, 255, 9, 9,   9, 255};
  const std::string path = ::testing::TempDir() + "zorvane-render-test.png";
  std::string error;
  ASSERT_TRUE(GameWindow::SavePng(path, rgba, {2, 2}, error)) << error;
  std::vector<std::uint8_t> back;
  glm::ivec2 size{0};
  ASSERT_TRUE(GameWindow::LoadPng(path, back, size, error)) << error;
  EXPECT_EQ(size, glm::ivec2(2, 2));
  EXPECT_EQ(back, rgba);
  std::remove(path.c_str());

  EXPECT_FALSE(GameWindow::SavePng("/nonexistent-dir/x.png", rgba, {2, 2}, error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
  // A size of 3 by 2 needs 24 bytes and only 16 are given, so saving is refused although the path
  // itself is writable.
  EXPECT_FALSE(GameWindow::SavePng(path, rgba, {3, 2}, error)) << "pixels do not match the size";
  EXPECT_FALSE(GameWindow::LoadPng("/nonexistent-dir/x.png", back, size, error));
}

TEST(RenderText, MissingFontDrawsNothingWithoutFailing) {
  TextRasterizer text("/nonexistent/font.ttf");
  EXPECT_FALSE(text.available());
  // Without a font the result is an empty picture of width 0, which a caller can test for.
  EXPECT_EQ(text.Render("TAP TO PLAY", 40, false).width, 0);
}

TEST_F(RenderGl, TextLabelsDrawGlyphsAndCacheThem) {
  if (!TextRasterizer().available()) GTEST_SKIP() << "no TrueType font on this machine";
  AddCamera();
  Object& canvasObject = m_scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& label = m_scene.CreateObject("Label", &canvasObject);
  label.AddComponent<RectTransform>().sizeDelta = {1000, 400};
  auto& text = label.AddComponent<Text>();
  // Two equal lines, so a cache kept by line needs a single entry for both.
  text.text = "88\n88";
  text.fontSize = 300;
  text.color = {1, 1, 1, 1};
  m_scene.RunStarts();

  const auto px = DrawScene();
  int white = 0;
  for (int y = 0; y < kSize.y; ++y) {
    for (int x = 0; x < kSize.x; ++x) {
      const glm::ivec4 c = Pixel(px, x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_EQ(m_ui->cachedTextCount(), 1u) << "both lines share one texture";
}

}  // namespace
}  // namespace zv
