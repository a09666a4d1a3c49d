// The world bend: how far it moves points, and the run loop that steers it.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "flow/FlowGame.h"
#include "platform/render/WorldBend.h"

namespace zv {
namespace {

// The expected values follow size × d² / 1000, where d is the distance past the offset: -0.4 at 50
// m gives -0.4 × 2500 / 1000 = -1, and twice the distance gives four times the drop. At or before
// the offset the change is zero.
TEST(RenderWorldBend, HeightChangeGrowsWithTheSquareOfTheDistanceBeyondTheOffset) {
  struct Case {
    const char* name;
    float offset;
    float size;
    float z;
    float change;
  } cases[] = {
      {"flat by default", 0.0f, 0.0f, 500.0f, 0.0f},
      {"before the offset", 25.0f, -0.4f, 10.0f, 0.0f},
      {"at the offset", 25.0f, -0.4f, 25.0f, 0.0f},
      {"behind the rider", 25.0f, -0.4f, -300.0f, 0.0f},
      {"50 m beyond drops 1 m", 25.0f, -0.4f, 75.0f, -1.0f},
      {"100 m beyond drops 4 m", 25.0f, -0.4f, 125.0f, -4.0f},
      {"moved with the rider", 125.0f, -0.4f, 225.0f, -4.0f},
      {"a positive size curves up", 0.0f, 2.0f, 10.0f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldBend bend;
    bend.SetVerticalOffset(c.offset);
    bend.SetVerticalSize(c.size);
    EXPECT_NEAR(bend.HeightChange(c.z), c.change, 1e-4f);
    // Apply adds the height change to y alone; x and z must come back as they went in.
    const glm::vec3 drawn = bend.Apply({3.0f, 1.0f, c.z});
    EXPECT_FLOAT_EQ(drawn.x, 3.0f);
    EXPECT_NEAR(drawn.y, 1.0f + c.change, 1e-4f);
    EXPECT_FLOAT_EQ(drawn.z, c.z);
  }
}

TEST(RenderWorldBend, NonFiniteValuesAreRefused) {
  WorldBend bend;
  bend.SetVerticalOffset(10.0f);
  bend.SetVerticalSize(-0.4f);
  // A refused value leaves the earlier one in force, since a NaN let in would spread to every
  // height computed from it.
  bend.SetVerticalOffset(std::numeric_limits<float>::quiet_NaN());
  bend.SetVerticalSize(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(bend.verticalOffset(), 10.0f);
  EXPECT_FLOAT_EQ(bend.verticalSize(), -0.4f);
  EXPECT_TRUE(std::isfinite(bend.HeightChange(1e6f)));
}

using RenderWorldBendRun = test::FlowGame;

TEST_F(RenderWorldBendRun, EveryPhysicsStepStartsTheBendAheadOfTheRider) {
  // The current bend outlives a single run, so it is reset here and again at the end to keep one
  // test's values out of the next.
  WorldBend::Current().Reset();
  NewRun();
  gm().m_curveOffset = 25.0f;
  gm().m_curveFactor = 0.4f;
  for (const float z : {0.0f, 42.5f, 180.0f}) {
    SCOPED_TRACE(z);
    Fly(z, 8.0f, false);
    gm().FixedUpdate();
    // The step adds the rider's z to m_curveOffset and negates m_curveFactor: at z = 42.5 the bend
    // starts at 67.5 with size -0.4.
    EXPECT_FLOAT_EQ(WorldBend::Current().verticalOffset(), 25.0f + z);
    EXPECT_FLOAT_EQ(WorldBend::Current().verticalSize(), -0.4f);
  }
  gm().m_curveFactor = 0.1f;
  gm().FixedUpdate();
  EXPECT_FLOAT_EQ(WorldBend::Current().verticalSize(), -0.1f);
  WorldBend::Current().Reset();
}

}  // namespace
}  // namespace zv
