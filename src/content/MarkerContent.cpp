#include "content/MarkerContent.h"

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "world/CurrentFlyDistance.h"
#include "world/DownCircle.h"
#include "world/MaxFlyDistance.h"

#include <memory>

namespace zv {
namespace {
/// Height of the best-distance board above the ground, and of the travelling one.
constexpr float kBoardHeight = 3.0f;
constexpr float kCurrentBoardHeight = 0.9f;
/// The signs stand this far to the side of the track's centre line.
constexpr float kSideX = -2.4f;
/// The travelling sign: white on deep blue; the best distance: dark on gold.
constexpr glm::vec4 kCurrentBoard{0.13f, 0.16f, 0.27f, 1.0f};
constexpr glm::vec4 kCurrentText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBestBoard{0.98f, 0.74f, 0.16f, 1.0f};
constexpr glm::vec4 kBestText{0.12f, 0.12f, 0.18f, 1.0f};

/// A flat-coloured translucent shape on `object`.
MeshRenderer& Translucent(Object& object, MeshRenderer::Shape shape, glm::vec3 size,
                          glm::vec4 color) {
  MeshRenderer& r = object.AddComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.material = std::make_shared<Material>();
  r.material->SetColor("_Color", color);
  return r;
}
}  // namespace

Template CurrentFlySignTemplate() {
  return Template{"CurrentFlySign", [](Object& root) {
                    // Low at the left of the track, beside the rider, clear of the chase camera's
                    // view of the rider.
                    Object& image = AddShape(root, "Image", {kSideX, kCurrentBoardHeight, 0.0f},
                                             {2.2f, 0.7f, 0.08f});
                    Image& board = image.AddComponent<Image>();
                    board.picture = "sign_current";
                    board.color = kCurrentBoard;
                    Object& label = AddShape(image, "Distance", glm::vec3(0.0f), glm::vec3(1.0f));
                    Text& text = label.AddComponent<Text>();
                    text.bold = true;
                    text.color = kCurrentText;
                    root.AddComponentWith<CurrentFlyDistance>([&](CurrentFlyDistance& sign) {
                      sign.m_distance = &text;
                      sign.m_image = &board;
                    });
                  }};
}

Template MaxFlySignTemplate() {
  return Template{
      "MaxFlySign", [](Object& root) {
        // A roadside sign at the left of the track and a golden line across it.
        AddShape(root, "CylinderPole", {kSideX, kBoardHeight * 0.5f, 0.0f},
                 {0.2f, kBoardHeight, 0.2f});
        Object& image = AddShape(root, "Image", {kSideX, kBoardHeight, 0.0f}, {2.6f, 0.9f, 0.1f});
        Image& board = image.AddComponent<Image>();
        board.picture = "sign_best";
        board.color = kBestBoard;
        Object& label = AddShape(image, "Distance", glm::vec3(0.0f), glm::vec3(1.0f));
        Text& text = label.AddComponent<Text>();
        text.text = Localizer::Tr("BEST");
        text.bold = true;
        text.color = kBestText;
        Object& mesh = AddMesh(root, "MeshText", MeshRenderer::Shape::Box, {0.0f, 0.02f, 0.0f},
                               {8.0f, 0.03f, 0.5f}, Paint(kBestBoard));
        Object& glow = AddShape(root, "Glow", {kSideX, kBoardHeight, 0.0f}, {3.4f, 1.6f, 0.1f});
        // A soft golden halo behind the board; its object's scale is its size.
        Object& halo = AddShape(glow, "Halo", {0.0f, 0.0f, 1.0f}, glm::vec3(1.0f));
        Translucent(halo, MeshRenderer::Shape::Box, glm::vec3(1.0f), {1.0f, 0.85f, 0.25f, 0.35f});
        root.AddComponentWith<MaxFlyDistance>([&](MaxFlyDistance& sign) {
          sign.m_distance = &text;
          sign.m_image = &board;
          sign.m_meshText = &mesh;
          sign.m_glow = &glow;
        });
      }};
}

DownCircle& BuildGroundCircle(Object& circle, const CircleSettings& settings) {
  // The circle lies in its local x-y plane (its scale flattens z): turned to lie on the ground.
  circle.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  Object& disc = AddShape(circle, "Disc", glm::vec3(0.0f), glm::vec3(1.0f));
  disc.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  // Three metres across at full scale: big enough to read from the chase camera.
  Translucent(disc, MeshRenderer::Shape::Cylinder, {3.0f, 1.0f, 3.0f}, {0.1f, 0.1f, 0.12f, 0.35f});
  return circle.AddComponentWith<DownCircle>([&settings](DownCircle& c) {
    c.m_minScale = settings.m_minScale;
    c.m_maxScale = settings.m_maxScale;
    c.m_maxScaleHeight = settings.m_maxScaleHeight;
  });
}

}  // namespace zv
