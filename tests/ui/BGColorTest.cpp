/*
 * Runs BGColor on small scenes built in code and checks which material it picks, the sprite
 * renderer's before the image's, and that it paints that one red and black. Background() builds an
 * object from a Template and returns its BGColor, which is inspected without running a frame.
 * BGColor::_instance is static, so the tests also follow it from creation to destruction. The last
 * test covers how Material stores colours, on its own.
 */
#include "ui/BGColor.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

class BGColorTest : public ::testing::Test {
 protected:
  /// A background with the given materials (null: that component is absent).
  BGColor& Background(std::shared_ptr<Material> sprite, bool withSprite,
                      std::shared_ptr<Material> image, bool withImage) {
    // The lambda captures by copy, so the recipe holds its own shared pointers. BGColor goes on
    // last, after the components whose materials it looks for.
    const Template recipe{"Background", [=](Object& o) {
                            if (withSprite) o.AddComponent<SpriteRenderer>().material = sprite;
                            if (withImage) o.AddComponent<Image>().material = image;
                            o.AddComponent<BGColor>();
                          }};
    return *m_scene.Instantiate(recipe).GetComponent<BGColor>();
  }

  Scene m_scene;
  Input m_input;
  MainLoop m_loop{m_scene, m_input};
};

TEST_F(BGColorTest, TheSpriteRendererMaterialComesFirstThenTheImage) {
  const struct {
    const char* name;
    bool withSprite, spriteMaterial, withImage, imageMaterial;
    bool expectSprite, expectImage;
  } cases[] = {
      {"sprite and image", true, true, true, true, true, false},
      {"sprite only", true, true, false, false, true, false},
      {"image only", false, false, true, true, false, true},
      {"sprite without material", true, false, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto spriteMat = c.spriteMaterial ? std::make_shared<Material>("gradient") : nullptr;
    auto imageMat = c.imageMaterial ? std::make_shared<Material>("ui") : nullptr;
    // Blue is a marker: where the image is chosen it must turn red, and where the sprite wins it
    // must still be there.
    if (imageMat) imageMat->SetColor(BGColor::kColor0, {0.0f, 0.0f, 1.0f, 1.0f});
    BGColor& bg = Background(spriteMat, c.withSprite, imageMat, c.withImage);
    const auto& chosen = c.expectSprite ? spriteMat : imageMat;
    EXPECT_EQ(bg.material(), chosen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetColor(BGColor::kColor0), kRed);
    EXPECT_EQ(chosen->GetColor(BGColor::kColor1), kBlack);
    if (c.expectSprite && imageMat) {
      EXPECT_EQ(imageMat->GetColor(BGColor::kColor0), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
      EXPECT_FALSE(imageMat->HasColor(BGColor::kColor1));
    }
    // Backgrounds of earlier cases stay in m_scene, so the newest one has to take _instance over.
    EXPECT_EQ(BGColor::_instance, &bg);
  }
}

TEST_F(BGColorTest, NoMaterialIsReportedAndTheInstanceGoesWithTheObject) {
  test::LogCapture log;
  BGColor& bg = Background(nullptr, true, nullptr, true);
  EXPECT_EQ(bg.material(), nullptr);
  // Both components are present without a material, and together they give one error, not two.
  EXPECT_EQ(log.Lines("error").size(), 1u);
  EXPECT_EQ(BGColor::_instance, &bg);
  m_scene.Destroy(bg.object());
  // A frame runs between Destroy and the check, so the pointer need not be cleared within Destroy
  // itself.
  m_loop.RunFrame(1.0 / 60);
  EXPECT_EQ(BGColor::_instance, nullptr);
}

TEST(MaterialTest, ColoursAreKeptByNameAndMissingOnesReadTransparent) {
  Material m("m");
  EXPECT_FALSE(m.HasColor("_Color"));
  // A missing colour reads the same as a stored transparent one; HasColor tells them apart.
  EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.0f));
  m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
  m.SetColor("_Color", {0.5f, 0.6f, 0.7f, 0.8f});
  EXPECT_TRUE(m.HasColor("_Color"));
  EXPECT_FALSE(m.HasColor("_color")) << "names are case-sensitive";
  EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.5f, 0.6f, 0.7f, 0.8f));
}

}  // namespace
}  // namespace zv
