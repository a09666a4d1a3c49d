/*
 * Feeds screen sizes to CameraScaler through a Device the fixture owns, then checks the field of
 * view a camera gets and the phone models that are recognised. SetScreen has to come before
 * FieldOfView, which builds a new camera and reads the result at once. The ratio is short side
 * over long side, so turning the screen does not change the view: up to 0.55 it widens from 50 to
 * 74, above that it stays at 50.
 */
#include "ui/CameraScaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

class CameraScalerTest : public ::testing::Test {
 protected:
  // The platform holds a pointer to m_device, so sizes written later by SetScreen take effect
  // without another Install. TearDown removes the pointer before the fixture's members are
  // destroyed.
  void SetUp() override { Platform::Install({.device = &m_device}); }
  void TearDown() override { Platform::Uninstall(); }

  void SetScreen(int width, int height) {
    m_device.screenWidth = width;
    m_device.screenHeight = height;
  }
  /// The field of view of a camera whose content value is 50 once its scaler has run.
  float FieldOfView() {
    // The camera gets its 50 before the scaler is added, so the scaler has a content value to
    // start from.
    const Template recipe{"Camera", [](Object& o) {
                            o.AddComponent<Camera>().fieldOfView = 50.0f;
                            o.AddComponent<CameraScaler>();
                          }};
    return m_scene.Instantiate(recipe).GetComponent<Camera>()->fieldOfView;
  }

  Device m_device;
  Scene m_scene;
};

TEST_F(CameraScalerTest, TallScreensGetTheWideViewInEitherOrientation) {
  const struct {
    int width, height;
    float ratio, fov;
  } cases[] = {
      {1080, 2400, 0.45f, 74.0f},   {2400, 1080, 0.45f, 74.0f}, {1080, 1920, 0.5625f, 50.0f},
      {1920, 1080, 0.5625f, 50.0f}, {1100, 2000, 0.55f, 74.0f},  // the boundary itself is tall
      {1002, 1820, 0.5505f, 50.0f},                              // just above it
      {828, 1792, 0.462f, 74.0f},   {1536, 2048, 0.75f, 50.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetScreen(c.width, c.height);
    // The table's ratios are rounded, for example 828 / 1792 = 0.46205 against 0.462, hence the
    // tolerance. Width and height below are compared exactly and are not swapped to short and
    // long.
    EXPECT_NEAR(CameraScaler::ScreenRatio(), c.ratio, 5e-4f);
    EXPECT_EQ(CameraScaler::ScreenWidth(), c.width);
    EXPECT_EQ(CameraScaler::ScreenHeight(), c.height);
    EXPECT_EQ(FieldOfView(), c.fov);
  }
}

TEST_F(CameraScalerTest, NotchedScreensAreKnownByExactSizeInBothOrientations) {
  using Property = bool (*)();
  const struct {
    const char* name;
    Property property;
    int shortSide, longSide;
  } models[] = {
      {"XR", &CameraScaler::isIPhoneXR, 828, 1792},
      {"X", &CameraScaler::isIPhoneX, 1125, 2436},
      {"XSMax", &CameraScaler::isIPhoneXSMax, 1242, 2688},
      {"12", &CameraScaler::isIPhone12, 1170, 2532},
      {"12Max", &CameraScaler::isIPhone12Max, 1284, 2778},
      {"15", &CameraScaler::isIPhone15, 1179, 2556},
      {"15Max", &CameraScaler::isIPhone15Max, 1290, 2796},
  };
  for (const auto& model : models) {
    for (bool portrait : {true, false}) {
      SCOPED_TRACE(std::string(model.name) + (portrait ? " portrait" : " landscape"));
      SetScreen(portrait ? model.shortSide : model.longSide,
                portrait ? model.longSide : model.shortSide);
      EXPECT_TRUE(CameraScaler::isIPhoneXSeries());
      for (const auto& other : models) {
        // Comparing addresses works because both loops take references into the same array; a copy
        // in either loop would never match. Exactly one property may hold for each size.
        EXPECT_EQ(other.property(), &other == &model) << other.name;
      }
    }
  }
  // Near misses: one pixel off either side of a listed size, or one listed side used twice. Both
  // sides must match together.
  for (const auto& size : std::vector<std::pair<int, int>>{
           {1080, 1920}, {1170, 2531}, {1171, 2532}, {1170, 1170}, {0, 0}, {1792, 1792}}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    SetScreen(size.first, size.second);
    EXPECT_FALSE(CameraScaler::isIPhoneXSeries());
  }
}

TEST_F(CameraScalerTest, AnUnusableScreenOrAMissingCameraLeavesTheViewAndSaysSo) {
  test::LogCapture log;
  // A zero side makes the ratio fall back to 1, which is above 0.55, so the view stays at 50. The
  // single warning covers both the direct ratio call and the scaler's run.
  SetScreen(0, 1920);
  EXPECT_EQ(CameraScaler::ScreenRatio(), 1.0f);
  EXPECT_EQ(FieldOfView(), 50.0f);
  EXPECT_EQ(log.Lines("warning").size(), 1u);

  // A valid tall screen leaves the missing camera as the one thing to report.
  SetScreen(1080, 2400);
  m_scene.CreateObject("no camera").AddComponent<CameraScaler>();
  EXPECT_EQ(log.Lines("error").size(), 1u);
}

TEST(CameraScalerNoDevice, UsesTheDefaultScreen) {
  Platform::Uninstall();
  EXPECT_EQ(CameraScaler::ScreenWidth(), 540);
  EXPECT_EQ(CameraScaler::ScreenHeight(), 960);
  EXPECT_FALSE(CameraScaler::isIPhoneXSeries());
}

}  // namespace
}  // namespace zv
