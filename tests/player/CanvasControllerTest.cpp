/*
 * Runs a small scene frame by frame and checks that the panel copies the static run values in Data
 * into its four labels, formatted, at quarter-second steps.
 */
#include "player/CanvasController.h"

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "run/Data.h"

namespace zv {
namespace {

TEST(CanvasController, PanelShowsTheRunValuesEveryQuarterSecond) {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  Object& panel = scene.CreateObject("DevPanel");
  auto& dev = panel.AddComponent<CanvasController>();
  Text* texts[4];
  const char* names[4] = {"v", "d", "j", "g"};
  for (int i = 0; i < 4; ++i) texts[i] = &scene.CreateObject(names[i], &panel).AddComponent<Text>();
  dev._velocityText = Ref<Text>(texts[0]);
  dev._distanceInAirText = Ref<Text>(texts[1]);
  dev._jumpFactorText = Ref<Text>(texts[2]);
  dev._isGrounded = Ref<Text>(texts[3]);

  // Data is static and outlives the test, so the values are put back at the end. As floats, -2.345
  // and 12.345 lie slightly beyond the half, hence -2.35 and 12.35.
  Data::s_velocity = {1.0f, -2.345f, 30.0f};
  Data::s_distanceInAir = 12.345f;
  Data::s_firstJumpFactor = 0.8f;
  Data::s_isGrounded = true;
  // Fourteen frames make 0.233 s and sixteen 0.267 s. Checking on either side of 0.25 avoids
  // depending on how fifteen added sixtieths round.
  for (int i = 0; i < 14; ++i) loop.RunFrame(1.0 / 60.0);
  EXPECT_EQ(texts[0]->text, "") << "the first refresh comes 0.25 s after the start";
  loop.RunFrame(1.0 / 60.0);
  loop.RunFrame(1.0 / 60.0);
  EXPECT_EQ(texts[0]->text, "velocity = (1.00, -2.35, 30.00)");
  EXPECT_EQ(texts[1]->text, "distance = 12.35");
  EXPECT_EQ(texts[2]->text, "jump factor = 0.80");
  EXPECT_EQ(texts[3]->text, "grounded = True");

  Data::s_isGrounded = false;
  // These bring the total to 31 frames, 0.517 s, just past the second refresh.
  for (int i = 0; i < 15; ++i) loop.RunFrame(1.0 / 60.0);
  EXPECT_EQ(texts[3]->text, "grounded = False");
  Data::s_velocity = glm::vec3(0.0f);
  Data::s_distanceInAir = 0.0f;
  Data::s_firstJumpFactor = 0.0f;
}

}  // namespace
}  // namespace zv
