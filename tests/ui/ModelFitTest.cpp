// The item offer's pedestal fits whatever it presents to its slot: a jetpack, a character and a
// bike of very different sizes each stand as tall as the slot allows, or turn as wide, on the
// disc and about its axis; the offer's own pose of the item is kept.
#include "ui/ModelFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "offers/WndAdditionalItemOffer.h"
#include "platform/core/Object.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"

namespace zv {
namespace {

struct KindCase {
  const char* name;
  AdditionalOffer::ItemType type;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class ModelFitTest : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override { app = &game.Launch(); }
  test::GameApp game;
  Application* app = nullptr;
};

TEST_P(ModelFitTest, TheOfferedItemFillsItsSlotOnTheDiscAndTurnsInPlace) {
  auto& offer = static_cast<WndAdditionalItemOffer&>(*UIProc::Instance()->m_wndAdditionalItemOffer);
  offer.m_itemsType = GetParam().type;
  offer.Show(true);
  app->RunFrames(2);
  ASSERT_TRUE(offer.m_item) << "an item stands on the pedestal";
  const ModelFit& fit = *offer.m_itemRoot->GetComponent<ModelFit>();
  EXPECT_EQ(offer.m_item->transform().localScale(), glm::vec3(WndAdditionalItemOffer::kItemScale))
      << "the offer's pose of the item is kept";
  for (int turn = 0; turn < 3; ++turn) {
    const ModelFit::Bounds b = fit.Measure(*offer.m_item);
    ASSERT_FALSE(b.empty);
    const float height = b.max.y - b.min.y;
    const float radius = 0.5f * glm::length(glm::vec2(b.max.x - b.min.x, b.max.z - b.min.z));
    const float tallest = height / fit.m_height;
    // Turning, the bounds' corners sweep past the fitted radius by up to the square root of two.
    const float widest = radius / fit.m_radius;
    if (turn == 0) {
      EXPECT_NEAR(std::max(tallest, widest), 1.0f, 0.02f) << "as large as the slot allows";
      EXPECT_LE(tallest, 1.02f);
    }
    EXPECT_LE(widest, 1.45f) << "never far out of the slot while turning";
    EXPECT_NEAR(b.min.y, fit.m_baseY, 0.5f) << "standing on the disc";
    EXPECT_NEAR(0.5f * (b.min.x + b.max.x), 0.0f, 0.25f * fit.m_radius) << "about the axis";
    EXPECT_NEAR(0.5f * (b.min.z + b.max.z), 0.0f, 0.25f * fit.m_radius) << "about the axis";
    app->RunFor(0.7);
  }
  const float before = fit.Measure(*offer.m_item).max.y;
  app->RunFrames(5);
  EXPECT_NEAR(fit.Measure(*offer.m_item).max.y, before, 0.5f) << "fitted once, not again and again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModelFitTest,
                         ::testing::Values(KindCase{"Jetpack", AdditionalOffer::ItemType::Jetpack},
                                           KindCase{"Character", AdditionalOffer::ItemType::Skin},
                                           KindCase{"Bike", AdditionalOffer::ItemType::Bike}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zv
