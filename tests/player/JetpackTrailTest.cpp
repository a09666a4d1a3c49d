// The jetpack's trail in a self-played flight: while the throttle burns, a ribbon runs back from
// the nozzle, widest there, narrowing and fading to its tail, on screen as in the world; once
// the throttle stops it fades out within its time.
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "player/JetpackFxController.h"
#include "player/RiderGame.h"
#include "player/SkinChange.h"

namespace zv::test {
namespace {

class JetpackTrailTest : public RiderGame {
 protected:
  void SetUp() override {
    RiderGame::SetUp();
    // Autoplay keeps the flight going without further input; the test itself taps just once.
    gm().m_isAutoPlay = true;
  }
  // Looked up afresh at each call, and null while there is no skin or no flight effect, so it can
  // be polled before the run has built them.
  JetpackFxController* Fx() {
    SkinChange* skins = SkinChange::Instance;
    return skins ? skins->m_flyFx.get() : nullptr;
  }
  // activeInHierarchy is false also when a parent is switched off, so a hidden rider does not
  // count as throttling.
  bool Throttling() {
    JetpackFxController* fx = Fx();
    return fx && fx->m_throttleFx && fx->m_throttleFx->activeInHierarchy();
  }
  /// The drawn pieces of the trail, from the nozzle back.
  std::vector<Object*> Pieces() {
    std::vector<Object*> out;
    if (Object* root = app->scene().Find("JetpackTrail")) {
      for (Object* piece : root->children()) {
        // Pieces not in use stay under the root switched off, so they are left out. The width
        // check relies on the children's order running from the nozzle back.
        if (piece->activeSelf()) out.push_back(piece);
      }
    }
    return out;
  }
};

TEST_F(JetpackTrailTest, ARibbonNarrowsAndFadesFromTheNozzleAndGoesWithTheThrottle) {
  NewRun(1, 6);
  Tap();
  // Waits for six segments although four are enough below, which leaves room for the count to
  // change in the 0.3 s that follow.
  ASSERT_TRUE(RunUntil([&] { return Throttling() && Fx()->Trail().size() >= 6; }, 20.0))
      << "the jetpack thrusts";
  app->RunFor(0.3);
  ASSERT_TRUE(Throttling());
  // No frame runs between this and the call to Pieces, so both describe the same moment and their
  // counts can be compared.
  const std::vector<JetpackFxController::TrailSegment> trail = Fx()->Trail();
  ASSERT_GE(trail.size(), 4u);
  float length = 0.0f;
  for (std::size_t i = 0; i < trail.size(); ++i) {
    EXPECT_LE(trail[i].width, JetpackFxController::kTrailWidth);
    EXPECT_GT(trail[i].width, 0.0f);
    if (i > 0) {
      EXPECT_LE(trail[i].width, trail[i - 1].width) << "narrower toward the tail, segment " << i;
      EXPECT_LE(trail[i].opacity, trail[i - 1].opacity) << "fainter toward the tail, segment " << i;
    }
    length += trail[i].length;
  }
  EXPECT_LT(trail.back().width, 0.5f * trail.front().width) << "the tail is narrow";
  // The sum may exceed the nominal length by up to two steps, as the trail is made of whole
  // segments.
  EXPECT_LE(length, JetpackFxController::kTrailLength + JetpackFxController::kTrailStep * 2.0f);

  // Drawn as flat strips whose width, seen from the camera, shrinks from the nozzle back.
  const glm::vec3 eye = Camera::Main(app->scene())->transform().position();
  const std::vector<Object*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), trail.size());
  float lastSeen = 1e9f;
  for (Object* piece : pieces) {
    // Apparent width is world width over distance to the camera: 0.4 at a distance of 8 counts as
    // 0.05. A piece narrower in the world could still look wider if it were nearer the eye, which
    // the checks on the segments would miss.
    const float seen =
        piece->transform().localScale().x / glm::distance(piece->transform().position(), eye);
    // The small factor allows for float rounding between pieces that look equally wide.
    EXPECT_LE(seen, lastSeen * 1.0001f);
    lastSeen = seen;
    const glm::vec4 colour = piece->GetComponent<MeshRenderer>()->color();
    EXPECT_LT(colour.a, 1.0f) << "translucent";
  }

  // Both conditions are needed: a pause in the throttle with time left on the timer could start a
  // new ribbon during the wait below.
  ASSERT_TRUE(RunUntil([&] { return gm().m_jetFlyForwardTimer <= 0.0f && !Throttling(); }, 30.0))
      << "the fuel runs out";
  // Waits slightly longer than a trail point lives, so that the last one, laid as the throttle
  // stopped, has aged out too.
  app->RunFor(JetpackFxController::kTrailSeconds + 0.05);
  ASSERT_FALSE(Throttling());
  EXPECT_TRUE(Fx()->Trail().empty());
  EXPECT_TRUE(Pieces().empty());
}

// The share is the larger of age over kTrailSeconds and distance over kTrailLength, capped at 1.
// With 0.2 of the time and 0.6 of the length it is 0.6, not their sum of 0.8.
TEST(JetpackTrailRules, TheRibbonEndsAtItsAgeOrItsLengthWhicheverComesFirst) {
  using Fx = JetpackFxController;
  struct Case {
    float age, along, share;
  };
  for (const Case c :
       {Case{0.0f, 0.0f, 0.0f}, Case{Fx::kTrailSeconds * 0.5f, 0.0f, 0.5f},
        Case{0.0f, Fx::kTrailLength * 0.25f, 0.25f},
        Case{Fx::kTrailSeconds * 0.2f, Fx::kTrailLength * 0.6f, 0.6f},
        Case{Fx::kTrailSeconds * 2.0f, 0.0f, 1.0f}, Case{0.0f, Fx::kTrailLength * 3.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(Fx::TrailShare(c.age, c.along), c.share) << c.age << " s, " << c.along << " m";
  }
  // A share of 0 is the nozzle, with full width and opacity; at 1 both reach zero, so the ribbon
  // ends without a visible edge.
  EXPECT_FLOAT_EQ(Fx::TrailWidthAt(0.0f), Fx::kTrailWidth);
  EXPECT_FLOAT_EQ(Fx::TrailWidthAt(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Fx::TrailOpacityAt(0.0f), Fx::kTrailOpacity);
  EXPECT_FLOAT_EQ(Fx::TrailOpacityAt(1.0f), 0.0f);
}

}  // namespace
}  // namespace zv::test
