// The reward chest's two shows in the whole game: the hat it shows, and the diamonds it shoots
// and sends to the in-run counter while the counter counts up to the paid balance; both open the
// lid, raise the prize and throw confetti; and a record run in the whole game opens its chest.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "content/ChestContent.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "support/GameApp.h"
#include "support/LogCapture.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"
#include "world/ChestController.h"
#include "world/PuffBurst.h"

namespace zv {
namespace {

// Runs the whole game and puts one extra chest into its scene. The shows need the in-run display,
// which is reached through UIProc, so the game is launched and run for a while before a chest is
// made.
class ChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = &game.Launch();
    app->RunFor(1.5);
    chest = app->scene()
                .Instantiate(ChestTemplate(), nullptr, {0.0f, 0.0f, 20.0f},
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                .GetComponent<ChestController>();
    // A fatal failure here keeps the test body from running with a null chest.
    ASSERT_NE(chest, nullptr);
    app->RunFrames(1);
  }
  GameUI& display() { return *UIProc::Instance()->m_gameUI; }
  // Counts the diamonds that still exist, not the entries of the list: a Ref to a destroyed object
  // gives null, so the count falls back to zero once they have reached the counter.
  int Shot() const {
    return static_cast<int>(std::count_if(chest->m_spawnedDiamonds.begin(),
                                          chest->m_spawnedDiamonds.end(),
                                          [](const Ref<Object>& d) { return d.get() != nullptr; }));
  }

  test::GameApp game;
  Application* app = nullptr;
  ChestController* chest = nullptr;
};

// The checks follow one timeline from the start of the show: 0.45 s, 0.95 s, 1.9 s, 2.15 s, 2.55 s
// and 3.55 s. The balance of 110 already holds the prize, so the counter has to begin at 110 - 10
// = 100.
TEST_F(ChestTest, DiamondsFountainThenFlyToTheCounterThatCountsUpLate) {
  Stats::Instance().Diamonds(110);  // the reward of 10 is already paid
  chest->ShowDiamond(10, display().m_diamonds.get(), 10);
  EXPECT_EQ(chest->m_txtDiamonds->text, "+ 10");
  EXPECT_TRUE(chest->m_diamond->activeSelf());
  EXPECT_TRUE(display().m_diamonds->activeSelf());
  EXPECT_EQ(display().m_txtDiamonds->text, "100") << "the counter starts at the old balance";

  app->RunFor(0.45);
  EXPECT_EQ(Shot(), 0) << "the first diamond leaves after half a second";
  app->RunFor(0.5);
  ASSERT_EQ(Shot(), 10) << "all leave within the next 0.4 s";
  Object& first = *chest->m_spawnedDiamonds.front();
  EXPECT_NE(first.GetComponent<Rigidbody>(), nullptr);
  EXPECT_GT(first.transform().position().y, 1.0f) << "shot upwards";

  app->RunFor(0.95);  // 1.9 s: they have set off for the counter
  // With its body and collider gone, physics no longer moves the diamond or lets it bump into
  // things on its way.
  EXPECT_EQ(first.GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(first.GetComponent<MeshCollider>(), nullptr);
  app->RunFor(0.25);
  EXPECT_EQ(display().m_txtDiamonds->text, "100") << "no counting before 2.2 s";
  app->RunFor(0.4);
  EXPECT_GT(std::stoi(display().m_txtDiamonds->text), 100) << "counting up to the paid balance";
  app->RunFor(1.0);
  EXPECT_EQ(Shot(), 0) << "every flying diamond is gone";
}

TEST_F(ChestTest, TwentyDiamondsLeaveTwoHundredthsOfASecondApart) {
  chest->ShowDiamond(20, display().m_diamonds.get(), 20);
  // Frames are longer than the 0.02 s between two diamonds: each frame shoots the ones due.
  app->RunFor(0.5 + 0.19);
  // At 0.69 s, 0.19 / 0.02 = 9.5 intervals have passed since the first shot, so ten are due; the
  // tolerance of one allows for the frame length.
  EXPECT_NEAR(Shot(), 10, 1);
  app->RunFor(0.22);
  EXPECT_EQ(Shot(), 20) << "all within 0.4 s of the first";
}

// The cap limits the objects shot, not the sum: the label shows the full prize and the counter
// climbs from 1000000 - 999990 = 10 to the paid balance.
TEST_F(ChestTest, AHugePrizeShootsABoundedFountainAndCountsItWhole) {
  Stats::Instance().Diamonds(1'000'000);
  chest->ShowDiamond(999'990, display().m_diamonds.get(), 999'990);
  EXPECT_EQ(chest->m_txtDiamonds->text, "+ 999990");
  app->RunFor(1.0);
  EXPECT_EQ(Shot(), ChestController::kMaxShotDiamonds);
  app->RunFor(3.0);
  EXPECT_EQ(display().m_txtDiamonds->text, "1000000");
}

TEST_F(ChestTest, AHatShowLeavesTheLabelEmptyAndAnUnknownHatIsReported) {
  chest->ShowHat(0);
  EXPECT_NE(chest->m_hat.get(), nullptr);
  EXPECT_EQ(chest->m_hat->parent(), chest->m_hatRoot.get());
  EXPECT_TRUE(chest->m_txtDiamonds->text.empty());
  EXPECT_FALSE(chest->m_diamond->activeSelf());

  // Capturing begins after the valid hat, so the error can only come from the unknown one.
  test::LogCapture log;
  chest->ShowHat(999);
  const auto errors = log.Lines("error");
  EXPECT_NE(std::find(errors.begin(), errors.end(), "MISSING HAT CONFIG"), errors.end());
}

TEST_F(ChestTest, EachShowSwingsTheLidOpenRaisesThePrizeAndThrowsConfetti) {
  struct Show {
    const char* name;
    bool diamonds;
  };
  for (const Show show : {Show{"diamonds", true}, Show{"hat", false}}) {
    SCOPED_TRACE(show.name);
    // A new chest for each show, since the lid and prize have to start from their closed places.
    ChestController* c = app->scene()
                             .Instantiate(ChestTemplate(), nullptr, {3.0f, 0.0f, 20.0f},
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                             .GetComponent<ChestController>();
    app->RunFrames(1);
    Object& hinge = *c->m_lidHinge;
    Object& prize = show.diamonds ? *c->m_diamond : *c->m_hatRoot;
    // The lid's turn about the hinge's x axis, in degrees.
    const auto opened = [&hinge] {
      const glm::quat q = hinge.transform().localRotation();
      // A turn by a about the x axis has x = sin(a/2) and w = cos(a/2), so twice their arctangent
      // gives a; equal x and w mean 90 degrees.
      return glm::degrees(2.0f * std::atan2(q.x, q.w));
    };
    EXPECT_FLOAT_EQ(opened(), 0.0f) << "closed until the show";
    EXPECT_LT(prize.transform().localPosition().y, 0.62f) << "the prize waits inside";
    if (show.diamonds) {
      c->ShowDiamond(5, display().m_diamonds.get(), 5);
    } else {
      c->ShowHat(0);
    }
    // Half the delay is too early for the lid to have moved noticeably.
    app->RunFor(ChestController::kOpenDelay * 0.5);
    EXPECT_LT(c->lidAngle(), 1.0f);
    float widest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
      app->RunFrames(1);
      // The overshoot is gone by the last frame, so the widest angle has to be collected frame by
      // frame.
      widest = std::max(widest, opened());
    }
    EXPECT_NEAR(opened(), ChestController::kOpenAngle, 0.5f) << "open";
    EXPECT_GT(widest, ChestController::kOpenAngle) << "swung a little past open on the way";
    EXPECT_LT(widest, ChestController::kOpenAngle + 15.0f);
    EXPECT_EQ(prize.transform().localPosition(), ChestController::kPrizeHigh)
        << "the prize stands above it";
    EXPECT_TRUE(c->confettiThrown());
    EXPECT_FALSE(c->object().GetComponentsInChildren<PuffBurst>().empty()) << "confetti is flying";
  }
}

// Plays a real run: a press and a release in separate frames start it and auto play steers it. The
// search gives up after 3600 frames, so a run without a chest fails instead of hanging.
TEST_F(ChestTest, ARecordRunOpensItsChestWithTheCappedFountainInside) {
  Stats::Instance().IsTutorialPassed(10);
  app->SetAutoPlay(true);
  app->Pointer(PointerEvent::Type::Down);
  app->RunFrames(1);
  app->Pointer(PointerEvent::Type::Up);
  ChestController* recordChest = nullptr;
  for (int frame = 0; frame < 60 * 60 && !recordChest; ++frame) {
    app->RunFrames(1);
    for (ChestController* c : app->scene().FindObjectsOfType<ChestController>()) {
      // The fixture's own chest is in the scene too and must not be taken for the record's.
      if (c != chest) recordChest = c;
    }
  }
  ASSERT_NE(recordChest, nullptr) << "the first run is a record and gets its chest";
  // Waits out the delay and the opening, with a tenth of a second to spare.
  app->RunFor(ChestController::kOpenDelay + ChestController::kOpenSeconds + 0.1);
  EXPECT_GE(recordChest->lidAngle(), 90.0f);
  EXPECT_TRUE(recordChest->confettiThrown());
  app->RunFor(0.5);
  EXPECT_LE(recordChest->m_spawnedDiamonds.size(),
            static_cast<std::size_t>(ChestController::kMaxShotDiamonds));
  EXPECT_GT(recordChest->m_spawnedDiamonds.size(), 0u);
}

}  // namespace
}  // namespace zv
