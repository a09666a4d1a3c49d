/*
 * Drives haptic pulses and vibration patterns through a real scene and main loop, and judges them
 * by the pulses a NullHaptics device counts. Time moves only when a test runs a frame, so results
 * do not depend on the machine's speed. Requests are made either from a component's Update, at a
 * known scene time, or between frames, and the tests then compare counts or pulse times. The
 * device is installed before the VibroProc component is added and uninstalled after each test.
 */
#include "services/Vibro.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/NullHaptics.h"
#include "services/VibroProc.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Runs an action in its Update, as game components request pulses and patterns.
class EveryFrame : public Component {
 public:
  std::function<void()> action;
  void Update() override {
    if (action) action();
  }
};

class VibroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Install({.haptics = &m_haptics});
    Object& host = m_scene.CreateObject("VibroProc");
    m_proc = &host.AddComponent<VibroProc>();
    m_caller = &m_scene.CreateObject("caller").AddComponent<EveryFrame>();
  }
  // Runs before the members are destroyed, so the platform lets go of m_haptics while it still
  // exists. One test has already uninstalled by then, which makes this a second call in a row.
  void TearDown() override { Platform::Uninstall(); }

  /// Runs frames and returns the scene times of the light pulses given during them.
  std::vector<double> LightPulsesDuring(double seconds) {
    std::vector<double> times;
    // The small slack keeps rounding in the running sum from adding a frame: 1.0 second is 60
    // frames, even if the sum ends just under 1.0.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      // Read anew in each frame, so a pulse given between two calls, such as the first one of a
      // pattern started outside a frame, is not in the list.
      const int before = m_haptics.count(HapticStrength::Light);
      m_loop.RunFrame(kFrame);
      for (int i = before; i < m_haptics.count(HapticStrength::Light); ++i) {
        times.push_back(m_scene.time().time);
      }
    }
    return times;
  }

  // Declared before the scene, and so destroyed after it.
  NullHaptics m_haptics;
  Scene m_scene;
  Input m_input;
  MainLoop m_loop{m_scene, m_input};
  VibroProc* m_proc = nullptr;
  EveryFrame* m_caller = nullptr;
};

struct StrengthCase {
  const char* label;
  HapticStrength strength;
  void (*pulse)();
};

// GoogleTest finds this by argument lookup and names a failing case by its label instead of
// dumping its bytes.
void PrintTo(const StrengthCase& c, std::ostream* out) { *out << c.label; }

class VibroRateLimit : public VibroTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(VibroRateLimit, APulseEveryFrameAtSixtyFramesPerSecondIsHeldToOnePerFiftyMilliseconds) {
  const StrengthCase& c = GetParam();
  std::vector<double> times;
  // The action refers to locals of this test, so no frame may run after the test returns.
  m_caller->action = [&] {
    const int before = m_haptics.count(c.strength);
    c.pulse();
    if (m_haptics.count(c.strength) > before) times.push_back(m_scene.time().time);
  };
  // Called only to run 60 frames; the returned light pulses say nothing about the medium and heavy
  // cases.
  LightPulsesDuring(1.0);
  ASSERT_FALSE(times.empty());
  EXPECT_DOUBLE_EQ(times.front(), kFrame) << "the first request is served at once";
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], Vibro::_interval - 1e-9) << "pulse " << i;
  }
  // Three frames make 50 ms exactly: every third frame of the 60 gets its pulse.
  EXPECT_EQ(times.size(), 20u);
  // The total equals the count of the requested strength, so no pulse went out at another one.
  EXPECT_EQ(m_haptics.total(), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Strengths, VibroRateLimit,
    ::testing::Values(StrengthCase{"light", HapticStrength::Light, &Vibro::Light},
                      StrengthCase{"medium", HapticStrength::Medium, &Vibro::Medium},
                      StrengthCase{"heavy", HapticStrength::Heavy, &Vibro::Heavy}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(VibroTest, StrengthsAreLimitedApartAndFollowScaledTime) {
  m_loop.RunFrame(kFrame);
  Vibro::Light();
  Vibro::Medium();
  Vibro::Heavy();
  // All four requests share one scene time: this second light one is refused while medium and
  // heavy passed, which a limit common to all strengths would not allow.
  Vibro::Light();
  EXPECT_EQ(m_haptics.count(HapticStrength::Light), 1);
  EXPECT_EQ(m_haptics.count(HapticStrength::Medium), 1);
  EXPECT_EQ(m_haptics.count(HapticStrength::Heavy), 1);

  m_scene.time().timeScale = 0.0;
  // Thirty frames are half a second of unscaled time, ten times the interval, so a limit measured
  // in unscaled time would let the next pulse through.
  for (int i = 0; i < 30; ++i) m_loop.RunFrame(kFrame);
  Vibro::Light();
  EXPECT_EQ(m_haptics.count(HapticStrength::Light), 1) << "a paused game gives no new pulse";
  m_scene.time().timeScale = 1.0;
  for (int i = 0; i < 3; ++i) m_loop.RunFrame(kFrame);
  Vibro::Light();
  EXPECT_EQ(m_haptics.count(HapticStrength::Light), 2);
}

TEST_F(VibroTest, MuteSwitchesTheDeviceOffForEveryStrength) {
  Vibro::Mute(true);
  EXPECT_FALSE(m_haptics.enabled());
  for (int i = 0; i < 10; ++i) {
    // Each frame is twice the 50 ms interval, so the rate limit cannot be what keeps the count at
    // zero.
    m_loop.RunFrame(0.1);
    Vibro::Light();
    Vibro::Medium();
    Vibro::Heavy();
  }
  EXPECT_EQ(m_haptics.total(), 0);
  Vibro::Mute(false);
  EXPECT_TRUE(m_haptics.enabled());
  m_loop.RunFrame(0.1);
  Vibro::Heavy();
  EXPECT_EQ(m_haptics.count(HapticStrength::Heavy), 1);
}

TEST_F(VibroTest, WithoutAClockEveryPulseIsGivenAndWithoutADeviceNothingBreaks) {
  m_scene.Destroy(m_proc->object());
  m_loop.RunFrame(kFrame);
  ASSERT_EQ(VibroProc::Instance, nullptr);
  // Both calls fall at the same scene time, where the limit would refuse the second if a processor
  // were there.
  Vibro::Light();
  Vibro::Light();
  EXPECT_EQ(m_haptics.count(HapticStrength::Light), 2);
  Platform::Uninstall();
  Vibro::Mute(true);
  Vibro::Heavy();
  EXPECT_EQ(m_haptics.count(HapticStrength::Heavy), 0);
}

// Element 0 is the step period in milliseconds and the rest are steps: 1 to 3 give a pulse,
// counted as light whichever of them it is, and 0 is a silent step. This one has three pulses 170
// ms apart.
const std::vector<int> kEarlyJump = {170, 3, 2, 1};
const std::vector<int> kThrust = {80, 1, 1, 1, 1, 1, 2};
const std::vector<int> kLanding = {120, 3, 2, 0, 2, 0, 1};

TEST_F(VibroTest, APatternPlaysItsPulsesOneStepPeriodApartStartingInTheFirstFrame) {
  struct Case {
    const char* label;
    std::vector<int> mask;
    int repeats;
    int pulses;
  };
  const Case cases[] = {
      {"earlyJump", kEarlyJump, 1, 3},
      {"landing: silent steps give nothing", kLanding, 1, 4},
      {"two passes", kEarlyJump, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    m_proc->StopVibro();
    LightPulsesDuring(0.5);
    bool requested = false;
    double requestedAt = 0.0;
    // Asking from Update puts the first pulse inside a counted frame, at a time that can be
    // compared with requestedAt. The flag keeps later frames from asking again.
    m_caller->action = [&] {
      if (requested) return;
      requested = true;
      requestedAt = m_scene.time().time;
      m_proc->StartVibro(c.mask, c.repeats, false);
    };
    const std::vector<double> times = LightPulsesDuring(3.0);
    // Cleared before the assertion, which may leave the test, because the action refers to
    // variables of this loop pass.
    m_caller->action = nullptr;
    ASSERT_EQ(times.size(), static_cast<std::size_t>(c.pulses));
    EXPECT_DOUBLE_EQ(times.front(), requestedAt) << "the first step fires in the first frame";
    // The steps that pulse, counted over every pass; silent steps keep their time.
    std::vector<int> pulsingSteps;
    int step = 0;
    for (int pass = 0; pass < c.repeats; ++pass) {
      // The step number advances for silent steps too. The landing mask pulses at steps 0, 1, 3
      // and 5, so its second and third pulses are two periods, 240 ms, apart, plus at most two
      // frames.
      for (std::size_t i = 1; i < c.mask.size(); ++i, ++step) {
        if (c.mask[i] >= 1 && c.mask[i] <= 3) pulsingSteps.push_back(step);
      }
    }
    const double period = c.mask[0] / 1000.0;
    for (std::size_t i = 1; i < times.size(); ++i) {
      const int steps = pulsingSteps[i] - pulsingSteps[i - 1];
      // The timer restarts at each step, so each step may end up to one frame late.
      EXPECT_GE(times[i] - times[i - 1], steps * period - 1e-9) << "pulse " << i;
      EXPECT_LE(times[i] - times[i - 1], steps * (period + kFrame) + 1e-9) << "pulse " << i;
    }
    EXPECT_FALSE(m_proc->isVibrate);
  }
}

TEST_F(VibroTest, ARequestThatIsNotNewLeavesAnEndlessPatternAloneUntilItStops) {
  // The same endless pattern twice: once undisturbed, once with a request in the middle.
  m_proc->StartVibro(kThrust, 0, false);
  const std::vector<double> undisturbed = LightPulsesDuring(2.0);
  m_proc->StopVibro();
  LightPulsesDuring(0.5);

  m_proc->StartVibro(kThrust, 0, false);
  std::vector<double> disturbed = LightPulsesDuring(1.0);
  m_proc->StartVibro(kEarlyJump, 1, false);
  EXPECT_TRUE(m_proc->isVibrate);
  EXPECT_EQ(m_proc->m_mask, kEarlyJump) << "the request is stored for the next start";
  EXPECT_EQ(m_proc->m_repeat, 1);
  const std::vector<double> rest = LightPulsesDuring(1.0);
  disturbed.insert(disturbed.end(), rest.begin(), rest.end());
  ASSERT_EQ(disturbed.size(), undisturbed.size());
  // The second playing starts later in scene time, so each pulse is compared by its distance from
  // the first pulse of its own list.
  const double shift = disturbed.front() - undisturbed.front();
  for (std::size_t i = 0; i < disturbed.size(); ++i) {
    EXPECT_NEAR(disturbed[i] - shift, undisturbed[i], 1e-9) << "pulse " << i;
  }

  m_proc->StopVibro();
  EXPECT_FALSE(m_proc->isVibrate);
  EXPECT_TRUE(LightPulsesDuring(1.0).empty());
  // Counted by the device total because the first pulse comes inside StartVibro, before a frame
  // runs; the other two of the three follow in the frames after it.
  const int before = m_haptics.total();
  m_proc->StartVibro(kEarlyJump, 1, false);
  EXPECT_EQ(m_haptics.total(), before + 1) << "asked between frames, it starts at once";
  LightPulsesDuring(1.0);
  EXPECT_EQ(m_haptics.total(), before + 3);
}

TEST_F(VibroTest, ANewRequestReplacesThePlayingPattern) {
  m_proc->StartVibro(kThrust, 0, false);
  LightPulsesDuring(0.5);
  // Ask four frames after a thrust pulse: far enough from it for the rate limit, and before
  // the thrust's next step.
  while (LightPulsesDuring(kFrame).empty()) {
  }
  // Four frames are 66.7 ms: over the 50 ms limit and under the thrust's 80 ms step.
  LightPulsesDuring(4 * kFrame);
  const int before = m_haptics.total();
  m_proc->StartVibro(kLanding, 1, true);
  LightPulsesDuring(2.0);
  EXPECT_EQ(m_haptics.total(), before + 4) << "only the landing pattern, once";
  EXPECT_FALSE(m_proc->isVibrate);
}

TEST_F(VibroTest, HidingTheProcessorStopsItsPatternAndBadPatternsPlayNothing) {
  m_proc->StartVibro(kThrust, 0, false);
  LightPulsesDuring(0.2);
  m_proc->object().SetActive(false);
  EXPECT_FALSE(m_proc->isVibrate);
  EXPECT_TRUE(LightPulsesDuring(0.5).empty());
  // Showing the object again lets the requests below fail on their masks alone, not because the
  // processor is hidden.
  m_proc->object().SetActive(true);

  test::LogCapture log;
  m_proc->StartVibro({}, 1, true);
  EXPECT_FALSE(m_proc->isVibrate);
  EXPECT_EQ(log.Lines("warning").size(), 1u);
  // A period without steps, unlike the empty mask above, which lacks even the period.
  m_proc->StartVibro({100}, 1, true);
  EXPECT_TRUE(LightPulsesDuring(0.5).empty());
  EXPECT_FALSE(m_proc->isVibrate);
}

}  // namespace
}  // namespace zv
