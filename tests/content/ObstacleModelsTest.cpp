// What the obstacles look like: each is drawn as a model of several parts that stays within the
// solid box the rider touches, and fades out of the camera's way without touching that box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ObstacleTemplates.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "run/Data.h"
#include "world/ClearSight.h"
#include "world/LevelController.h"

namespace zv {
namespace {

TEST(ObstacleModels, EveryObstacleIsAModelOfPartsWithinItsSolidBox) {
  const CatalogueTargets& names = ObstacleNames();
  std::vector<std::string> all = names.dynamic;
  all.insert(all.end(), names.staticBounce.begin(), names.staticBounce.end());
  all.insert(all.end(), names.staticDeath.begin(), names.staticDeath.end());
  for (const std::string& name : all) {
    Scene scene;
    Object& o = scene.Instantiate(*ObstacleTemplate(name));
    const std::size_t parts = o.GetComponentsInChildren<MeshRenderer>().size();
    EXPECT_GE(parts, 5u) << name << " is modelled, not one box";
    const BoxCollider* solid = o.GetComponent<BoxCollider>();
    ASSERT_NE(solid, nullptr) << name;
    const glm::vec3 boxLo = solid->center() - 0.5f * solid->size();
    const glm::vec3 boxHi = solid->center() + 0.5f * solid->size();
    const auto [lo, hi] = ClearSight::DrawnBox(o);
    // A cactus's arms and a bale's twine may stand a hand's width proud of the box.
    constexpr float kSlack = 0.12f;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(lo[i], boxLo[i] - kSlack) << name << " axis " << i;
      EXPECT_LE(hi[i], boxHi[i] + kSlack) << name << " axis " << i;
    }
    EXPECT_GT(hi.y - lo.y, 0.7f * solid->size().y) << name << " fills its box's height";
  }
}

class ClearSightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Data::s_isGameOver = false;
    Object& rig = scene.CreateObject("Rig");
    // Low behind the rider, as at a landing.
    rig.transform().SetPosition({0.0f, 1.5f, -10.0f});
    camera = &scene.CreateObject("Camera", &rig).AddComponent<Camera>();
    sight = &rig.AddComponent<ClearSight>();
    level = &scene.CreateObject("Level").AddComponent<LevelController>();
    Data::s_playerPosition = {0.0f, 1.0f, 10.0f};
  }
  Object& Place(const char* name, glm::vec3 at) {
    Object& o = scene.Instantiate(*ObstacleTemplate(name), nullptr, at, glm::quat(1, 0, 0, 0));
    level->m_jumpersList.emplace_back(&o);
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(1.0 / 60.0);
  }
  static float Opacity(const Object& o) {
    return o.GetComponentsInChildren<MeshRenderer>().front()->color().a;
  }

  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  Camera* camera = nullptr;
  ClearSight* sight = nullptr;
  LevelController* level = nullptr;
};

TEST_F(ClearSightTest, WhatStandsBetweenTheCameraAndTheRiderFadesAndComesBackOnceClear) {
  Object& between = Place("Crate", {0.0f, 0.0f, 0.0f});
  Object& aside = Place("Barrel", {6.0f, 0.0f, 0.0f});
  Object& beyond = Place("HayBale", {0.0f, 0.0f, 20.0f});
  const glm::vec3 solidSize = between.GetComponent<BoxCollider>()->size();
  Frames(30);
  EXPECT_NEAR(Opacity(between), ClearSight::kFadedOpacity, 1e-4f);
  EXPECT_FLOAT_EQ(Opacity(aside), 1.0f);
  EXPECT_FLOAT_EQ(Opacity(beyond), 1.0f);
  EXPECT_EQ(between.GetComponent<BoxCollider>()->size(), solidSize) << "only the drawing";
  EXPECT_TRUE(between.GetComponent<BoxCollider>()->enabled());
  // The rider moves off to the side: the crate comes back, not all at once.
  Data::s_playerPosition = {8.0f, 1.0f, 10.0f};
  Frames(2);
  EXPECT_GT(Opacity(between), ClearSight::kFadedOpacity);
  EXPECT_LT(Opacity(between), 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(Opacity(between), 1.0f);
}

TEST(ClearSightRules, ASegmentCrossesABoxOnlyWhereItPassesWithinTheMargin) {
  const glm::vec3 lo{-1.0f, 0.0f, -1.0f};
  const glm::vec3 hi{1.0f, 2.0f, 1.0f};
  struct Case {
    glm::vec3 a, b;
    bool crosses;
  } cases[] = {
      {{0, 1, -5}, {0, 1, 5}, true},         // straight through
      {{0, 1, -5}, {0, 1, -2}, false},       // stops short
      {{1.2f, 1, -5}, {1.2f, 1, 5}, true},   // within the margin of its side
      {{2.0f, 1, -5}, {2.0f, 1, 5}, false},  // clear of it
      {{0, 4, -5}, {0, 4, 5}, false},        // over it
      {{0, 1, 0}, {0, 1, 0}, true},          // a point inside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClearSight::Crosses(c.a, c.b, lo, hi, 0.35f), c.crosses)
        << c.a.x << "," << c.a.y << "," << c.a.z << " to " << c.b.z;
  }
}

}  // namespace
}  // namespace zv
