/*
 * Runs the in-app rating routine on simulated frames against an InAppReview object whose answers
 * and errors the tests choose. ShowRate starts a routine on the live component: it waits in game
 * time, requests a review, waits for the answer and launches the review with the information it
 * received. A failed step logs one error and ends the routine. The service makes progress only
 * when ticked, so the fixture advances the main loop and the service together. One test leaves the
 * component out and ticks the service by hand.
 */
#include "services/NativeRateInApp.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include "support/LogCapture.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/InAppReview.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

using test::LogCapture;

class NativeRateInAppTest : public ::testing::Test {
 protected:
  // Only the review service is installed. The platform is given the address of a fixture member,
  // so TearDown uninstalls it before that member is destroyed.
  void SetUp() override { Platform::Install({.review = &m_review}); }
  void TearDown() override { Platform::Uninstall(); }

  NativeRateInApp& Create() { return m_scene.CreateObject("rate").AddComponent<NativeRateInApp>(); }
  /// Frames of the game, with the review service ticked after each as the application does.
  void RunFor(double seconds) {
    // The small tolerance absorbs the rounding error of repeated addition. RunFor(0.1) is meant to
    // be 6 frames, and a sum just below 0.1 would otherwise add a seventh.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      m_loop.RunFrame(kFrame);
      m_review.Tick(m_scene.time().realtimeSinceStartup);
    }
  }

  InAppReview m_review;
  Scene m_scene;
  Input m_input;
  // Declared after the scene and the input it works on, so it is built after them and destroyed
  // before them.
  MainLoop m_loop{m_scene, m_input};
  LogCapture m_log;
};

// Both static calls depend on a live component: they fail before one exists and again after its
// object is destroyed.
TEST_F(NativeRateInAppTest, ShowRateWithoutTheComponentShowsNothing) {
  EXPECT_FALSE(NativeRateInApp::CanRateInApp());
  EXPECT_FALSE(NativeRateInApp::ShowRate());

  Object& host = m_scene.CreateObject("rate");
  host.AddComponent<NativeRateInApp>();
  EXPECT_TRUE(NativeRateInApp::CanRateInApp());
  m_scene.Destroy(host);
  // Six frames pass before the check, so the component need not vanish inside the Destroy call
  // itself.
  RunFor(0.1);
  EXPECT_FALSE(NativeRateInApp::CanRateInApp());
  EXPECT_FALSE(NativeRateInApp::ShowRate());
  // Long enough for the 0.2 s wait to run out, so a request started by a refused ShowRate would be
  // counted.
  RunFor(3.0);
  EXPECT_EQ(m_review.requestCount(), 0);
}

TEST_F(NativeRateInAppTest, RequestWaitsForGameTimeThenLaunchesWhatTheServiceIssued) {
  Create();
  ASSERT_TRUE(NativeRateInApp::ShowRate());
  // The request waits for 0.2 s of game time: a paused game delays it.
  m_scene.time().timeScale = 0.0;
  // A full second of frames at time scale zero must use up none of the wait.
  RunFor(1.0);
  EXPECT_EQ(m_review.requestCount(), 0);
  m_scene.time().timeScale = 1.0;
  // The wait is checked from both sides: 0.15 s is still too short, and the next 0.1 s brings the
  // total to 0.25 s, past the 0.2 s mark.
  RunFor(0.15);
  EXPECT_EQ(m_review.requestCount(), 0);
  RunFor(0.1);
  EXPECT_EQ(m_review.requestCount(), 1);
  EXPECT_EQ(m_review.launchCount(), 0) << "the launch waits for the answer";
  // Leaves time for the answer to the request and then for the answer to the launch.
  RunFor(2.0);
  EXPECT_EQ(m_review.launchCount(), 1);
  EXPECT_EQ(m_review.shownCount(), 1);
  EXPECT_TRUE(m_log.Lines("error").empty());
}

// Describes one failing run. The expected error line also serves as the printed form of the
// parameter, through the friend function that the test framework finds by argument type.
struct FailureCase {
  ReviewErrorCode requestError;
  ReviewErrorCode launchError;
  int launches;
  const char* errorLine;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.errorLine; }
};

class NativeRateInAppFailure : public NativeRateInAppTest,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NativeRateInAppFailure, LogsTheFailedStepAndStops) {
  const FailureCase& c = GetParam();
  m_review.SetRequestError(c.requestError);
  m_review.SetLaunchError(c.launchError);
  Create();
  ASSERT_TRUE(NativeRateInApp::ShowRate());
  RunFor(3.0);
  EXPECT_EQ(m_review.requestCount(), 1);
  EXPECT_EQ(m_review.launchCount(), c.launches);
  EXPECT_EQ(m_review.shownCount(), 0);
  // Comparing the whole list shows that one failure gives one error line and that no later step
  // adds another.
  EXPECT_EQ(m_log.Lines("error"), std::vector<std::string>{c.errorLine});
}

// The second case sets both errors but expects no launch and only the request's message: a failed
// request ends the routine before the launch error can matter.
INSTANTIATE_TEST_SUITE_P(
    Steps, NativeRateInAppFailure,
    ::testing::Values(FailureCase{ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, 0,
                                  "Request Review Flow Error: NetworkError"},
                      FailureCase{ReviewErrorCode::StoreNotFound, ReviewErrorCode::InternalError, 0,
                                  "Request Review Flow Error: StoreNotFound"},
                      FailureCase{ReviewErrorCode::NoError, ReviewErrorCode::InternalError, 1,
                                  "Launch Review Flow Error: InternalError"}));

// Drives the service without the component. The tick at 10.0 sets its clock, so with a delay of
// 1.0 the answers are due at 11.0: not done at 10.9, done at exactly 11.0.
TEST_F(NativeRateInAppTest, TheServiceAnswersAfterItsDelayAndRefusesInformationItNeverIssued) {
  m_review.SetAnswerDelay(1.0);
  m_review.Tick(10.0);
  auto request = m_review.RequestReviewFlow();
  // The refusal comes through the returned operation, like any other answer, and is read once the
  // delay has passed.
  auto forged = m_review.LaunchReviewFlow(ReviewInfo{42});
  m_review.Tick(10.9);
  EXPECT_FALSE(request->done);
  m_review.Tick(11.0);
  ASSERT_TRUE(request->done);
  EXPECT_EQ(request->error, ReviewErrorCode::NoError);
  ASSERT_TRUE(forged->done);
  EXPECT_EQ(forged->error, ReviewErrorCode::InvalidRequest);

  m_review.SetAnswerDelay(0.0);
  auto launch = m_review.LaunchReviewFlow(request->info);
  // With no delay, a tick at an unchanged time is enough to complete the launch.
  m_review.Tick(11.0);
  ASSERT_TRUE(launch->done);
  EXPECT_EQ(launch->error, ReviewErrorCode::NoError);
  // The count is one because the forged launch showed nothing.
  EXPECT_EQ(m_review.shownCount(), 1);
}

// ShowRate still returns true, since it depends on the component and not on the service. The
// absence is found later, inside the routine, and gives a single error line.
TEST_F(NativeRateInAppTest, WithoutAReviewServiceTheRoutineLogsAndStops) {
  Platform::Uninstall();
  Create();
  ASSERT_TRUE(NativeRateInApp::ShowRate());
  RunFor(1.0);
  EXPECT_EQ(m_log.Lines("error").size(), 1u);
}

}  // namespace
}  // namespace zv
