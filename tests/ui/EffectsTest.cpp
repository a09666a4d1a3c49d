// The effect runner: chain rules, easing and timing, clearing, targets and hidden runners.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fx/Effect.h"
#include "fx/EffectProc.h"
#include "fx/FxMoveTo.h"
#include "fx/FxScale.h"
#include "fx/FxScaleLoop.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Every RunFrame here advances by this step, so the expected frame numbers below hold for it
// alone; another step would shift them.
constexpr double kFrame = 1.0 / 60.0;
// Frames count from 1, so -1 can't be mistaken for a real frame. It is both the default in a Trace
// and the expected value in the tables, which lets an effect that never ran compare equal.
constexpr std::int64_t kNever = -1;

// Each test gets its own fixture, so frame numbers begin again for each one. The loop is built
// from scene and input and must stay declared after them, because members are initialised in
// declaration order.
struct EffectsTest : ::testing::Test {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  std::int64_t frame() const { return scene.time().frameCount; }
};

/// What a probe saw: the frames of its start, of each update and of its end.
struct Trace {
  // Counted rather than flagged, so that a second start would show up as 2.
  int starts = 0;
  std::int64_t startFrame = kNever;
  std::int64_t endFrame = kNever;
  // Grows by one entry per update, in step with coeffs, so equal indexes describe the same frame.
  std::vector<std::int64_t> frames;
  std::vector<float> coeffs;
};

/// A wait that records its start and every update.
class Probe : public Effect {
 public:
  // Both references are kept, not copied: the trace and the scene must stay alive, and stay at the
  // same address, for as long as the runner may still update the probe.
  Probe(Trace& trace, const Scene& scene, float fxTime, bool nextFlag)
      : Effect(fxTime, nextFlag), m_trace(trace), m_scene(scene) {}

  void Update() override {
    const std::int64_t now = m_scene.time().frameCount;
    m_trace.frames.push_back(now);
    m_trace.coeffs.push_back(GetCoeff());
    // IsEnd() is asked inside the update, so endFrame is the frame of the last update itself and
    // not the one after it.
    if (IsEnd()) m_trace.endFrame = now;
  }

 protected:
  void onStart() override {
    ++m_trace.starts;
    m_trace.startFrame = m_scene.time().frameCount;
  }

 private:
  Trace& m_trace;
  const Scene& m_scene;
};

// One effect of a chain with the frames it must start and end in. Both ends are inclusive: 0.2 s
// started in frame 1 ends in frame 1 + 12 = 13.
struct ChainStep {
  // Seconds; a negative value marks an endless effect, which is how the test below recognises one.
  float time;
  // True lets the following effect start in the same frame as this one; false makes it wait until
  // this one has ended.
  bool next;
  std::int64_t startFrame;  ///< frames count from 1, the runner's first
  std::int64_t endFrame;
};

struct ChainCase {
  const char* name;
  std::vector<ChainStep> steps;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ChainCase. Without
// it a failure would print the raw bytes of the struct instead of the case name.
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

// At 60 frames a second 0.1 s is 6 frames, 0.2 s 12, 0.3 s 18.
const ChainCase kChains[] = {
    {"OneAfterAnother", {{0.2f, false, 1, 13}, {0.3f, false, 13, 31}}},
    {"NextRunsTogetherAndTheThirdWaitsForTheSecondOnly",
     {{0.2f, true, 1, 13}, {0.3f, false, 1, 19}, {0.1f, false, 19, 25}}},
    {"ThirdStartsWhileTheLongerFlaggedOneStillRuns",
     {{0.5f, true, 1, 31}, {0.2f, false, 1, 13}, {0.1f, false, 13, 19}}},
    {"RunOfFlagsPlaysWithTheFirstClearOne",
     {{0.1f, true, 1, 7}, {0.1f, true, 1, 7}, {0.2f, false, 1, 13}, {0.1f, false, 13, 19}}},
    {"EndlessWithNextClearBlocksTheRest",
     {{Effect::kEndless, false, 1, kNever}, {0.1f, false, kNever, kNever}}},
    {"EndlessWithNextSetRunsBeside",
     {{Effect::kEndless, true, 1, kNever}, {0.1f, false, 1, 7}, {0.1f, false, 7, 13}}},
    {"ZeroWaitPassesInItsFirstFrame", {{0.0f, false, 1, 1}, {0.1f, false, 1, 7}}},
};

class EffectsChain : public EffectsTest, public ::testing::WithParamInterface<ChainCase> {};

// Queues one probe per step, runs a second of frames and compares each trace with its row. An
// effect is expected to start in the very frame its blocker ends: in the first row the second
// probe starts in frame 13, where the first one finishes.
TEST_P(EffectsChain, StartsAndEndsEachEffectInItsFrame) {
  const ChainCase& c = GetParam();
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  // Sized once and never grown, because each probe holds a reference to its element and a
  // reallocation would leave it dangling.
  std::vector<Trace> traces(c.steps.size());
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    proc.Add<Probe>(traces[i], scene, c.steps[i].time, c.steps[i].next);
  }
  // The latest finite end in the table is frame 31, so after 60 frames only endless effects and
  // those blocked by them can remain.
  Frames(60);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("effect " + std::to_string(i));
    const Trace& t = traces[i];
    EXPECT_EQ(t.startFrame, c.steps[i].startFrame);
    EXPECT_EQ(t.endFrame, c.steps[i].endFrame);
    // A blocked effect must have no updates at all. The remaining checks read the first and last
    // entries and can't run on an empty trace.
    if (t.startFrame == kNever) {
      EXPECT_TRUE(t.frames.empty());
      continue;
    }
    EXPECT_EQ(t.starts, 1) << "an effect is never restarted";
    // Updated every frame from its start, its ending frame included, and never after.
    const std::int64_t last = t.endFrame == kNever ? frame() : t.endFrame;
    // Both ends count: frames 1 to 13 make 13 updates, and an endless effect started in frame 1
    // has 60. It is an assertion because front() and back() below need a filled vector.
    ASSERT_EQ(t.frames.size(), static_cast<std::size_t>(last - t.startFrame + 1));
    EXPECT_EQ(t.frames.front(), t.startFrame);
    EXPECT_EQ(t.frames.back(), last);
    // A zero wait has a single update that is both its start and its end, so its one coefficient
    // is already 1 and the rule of a zero start can't apply.
    if (c.steps[i].time != 0.0f) {
      EXPECT_EQ(t.coeffs.front(), 0.0f) << "the start frame has coefficient 0";
    }
    if (t.endFrame != kNever) {
      EXPECT_EQ(t.coeffs.back(), 1.0f);
    }
  }
  // In this table an endless step only ever stands first, so looking at the first step is enough
  // to know whether the runner still holds something.
  const bool endless = c.steps.front().time < 0.0f;
  EXPECT_EQ(proc.HasEffects(), endless);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, EffectsChain, ::testing::ValuesIn(kChains),
                         [](const auto& p) { return std::string(p.param.name); });

// Follows a 0.6 s wait, 36 frames long, from its queued state to its end, while an endless effect
// waits behind it and then takes over.
TEST_F(EffectsTest, CoefficientEasesOutAndTimeLeftCountsDown) {
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  Effect& fx = proc.Add<Effect>(0.6f);
  Effect& endless = proc.Add<Effect>(Effect::kEndless);

  EXPECT_FALSE(fx.isStarted());
  EXPECT_EQ(fx.GetLifeTime(), 0.0f);
  EXPECT_EQ(fx.GetCoeff(), 0.0f);
  EXPECT_FLOAT_EQ(fx.TimeLeft(), 0.6f) << "a waiting effect has its whole duration left";

  struct Sample {
    // Frames to run since the previous sample, not since the start: 0, 12, 6, 6 and 6 add up to
    // ages of 0, 12, 18, 24 and 30. Age 12 of 36 is r = 1/3, and sin(pi/6) gives 0.5.
    int framesAfterStart;
    float coeff;
  };
  // sin(r * pi/2) at r = 0, 1/3, 1/2, 2/3, 5/6.
  const Sample samples[] = {{0, 0.0f},
                            {12, 0.5f},
                            {6, std::sin(std::numbers::pi_v<float> / 4.0f)},
                            {6, std::sqrt(3.0f) / 2.0f},
                            {6, std::sin(5.0f * std::numbers::pi_v<float> / 12.0f)}};
  // This frame starts the effect at age 0; without it the first sample would still see a waiting
  // effect.
  Frames(1);
  int age = 0;
  for (const Sample& s : samples) {
    Frames(s.framesAfterStart);
    age += s.framesAfterStart;
    SCOPED_TRACE("age in frames " + std::to_string(age));
    EXPECT_TRUE(fx.isStarted());
    EXPECT_NEAR(fx.GetLifeTime(), age / 60.0f, 1e-5f);
    EXPECT_NEAR(fx.GetCoeff(), s.coeff, 1e-5f);
    EXPECT_NEAR(fx.TimeLeft(), 0.6f - age / 60.0f, 1e-5f);
    EXPECT_FALSE(fx.IsEnd());
  }
  EXPECT_FALSE(endless.isStarted());
  // Six more frames bring the age to 36, which is 0.6 s. The wait is removed in that frame, so the
  // fx reference must not be used from here on.
  Frames(6);
  ASSERT_EQ(proc.effects().size(), 1u) << "it ended 0.6 s after its start";
  ASSERT_EQ(proc.BackEffect(), &endless);
  EXPECT_TRUE(endless.isStarted());
  Frames(120);
  EXPECT_FALSE(endless.IsEnd());
  EXPECT_EQ(endless.GetCoeff(), 0.0f);
  EXPECT_EQ(endless.TimeLeft(), 0.0f);
}

TEST_F(EffectsTest, TotalTimeToEndSumsEveryEffectAndCountsEndlessOnesAsZero) {
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  EXPECT_EQ(proc.TotalTimeToEnd(), 0.0f);
  proc.Add<FxScaleLoop>(1.0f, 1.1f, 4.0f);
  proc.Add<Effect>(0.4f, true);
  proc.Add<Effect>(0.2f);
  proc.Add<Effect>(0.25f);
  EXPECT_FLOAT_EQ(proc.TotalTimeToEnd(), 0.85f) << "together or not, every duration counts";
  // The loop and the first two waits start together in frame 1. In frame 13 the 0.2 s wait ends,
  // the 0.4 s one has 0.2 s left, and the 0.25 s one has just started with its whole time.
  Frames(1 + 12);  // 0.2 s after the start: the 0.2 s wait is over
  EXPECT_NEAR(proc.TotalTimeToEnd(), 0.2f + 0.25f, 1e-5f);
  Frames(60);
  EXPECT_TRUE(proc.HasEffects()) << "the loop stays";
  EXPECT_EQ(proc.effects().size(), 1u);
  EXPECT_EQ(proc.TotalTimeToEnd(), 0.0f);
}

TEST_F(EffectsTest, ClearEffectsMidMoveKeepsTheReachedPosition) {
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  proc.Add<FxMoveTo>(glm::vec3(10.0f, 0.0f, 0.0f), true, 1.0f, false);
  Trace after;
  proc.Add<Probe>(after, scene, 0.1f, false);
  // Frame 31 is half way through the 1 s move. The eased coefficient is about 0.71 there, so a
  // move following it has passed 5 but not reached 10.
  Frames(31);
  const glm::vec3 reached = host.transform().localPosition();
  EXPECT_GT(reached.x, 5.0f);
  EXPECT_LT(reached.x, 10.0f);
  proc.ClearEffects();
  EXPECT_FALSE(proc.HasEffects());
  EXPECT_EQ(proc.BackEffect(), nullptr);
  // Long enough for both the move and the wait behind it to have finished had either survived the
  // clear.
  Frames(120);
  EXPECT_EQ(host.transform().localPosition(), reached);
  EXPECT_EQ(after.starts, 0);
}

/// Clears its own runner from inside the pass, as a window hiding itself might, and queues a
/// new effect. It ends in that same frame, so a pass that missed the clear would drop the new one.
class ClearingEffect : public Effect {
 public:
  // Zero time and a set flag let the effect behind it start in the same pass, so only the clear
  // can keep that one from running.
  ClearingEffect(EffectProc& proc, bool& ran) : Effect(0.0f, true), m_proc(proc), m_ran(ran) {}
  void Update() override {
    m_ran = true;
    // This runs inside the effect's own Update, and the next line still reads m_proc from the
    // cleared object. The runner therefore has to keep the running effect alive until its pass is
    // over.
    m_proc.ClearEffects();
    m_proc.Add<Effect>(0.1f);
  }

 private:
  EffectProc& m_proc;
  bool& m_ran;
};

TEST_F(EffectsTest, ClearFromInsideThePassStopsItSafely) {
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  bool ran = false;
  proc.Add<ClearingEffect>(proc, ran);
  Trace behind;
  // Stands directly behind an effect that doesn't block, so a pass that carried on after the clear
  // would start it in frame 1.
  proc.Add<Probe>(behind, scene, 0.1f, false);
  Frames(1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(behind.starts, 0) << "a cleared effect runs no more, even in the same pass";
  ASSERT_EQ(proc.effects().size(), 1u);
  EXPECT_FALSE(proc.BackEffect()->isStarted()) << "what was queued since waits for next frame";
  Frames(1);
  EXPECT_TRUE(proc.BackEffect()->isStarted());
}

TEST_F(EffectsTest, LiveCountFollowsEveryEffectToItsEnd) {
  // The count is shared by the whole process, so the checks compare with its value at the start
  // rather than with zero.
  const std::size_t before = Effect::LiveCount();
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  proc.Add<FxScale>(1.0f, 2.0f, 0.1f, false);
  proc.Add<FxScale>(2.0f, 1.0f, 0.1f, false);
  bool ran = false;
  proc.Add<ClearingEffect>(proc, ran);
  EXPECT_EQ(Effect::LiveCount(), before + 3);
  // The first scale runs from frame 1 to 7 and is destroyed in that frame, leaving the second
  // scale and the clearing effect.
  Frames(7);
  EXPECT_FALSE(ran) << "the scales run first";
  EXPECT_EQ(Effect::LiveCount(), before + 2) << "the first scale has ended and gone";
  // Now at frame 15. The second scale ended in frame 13, the clearing effect ran in the same
  // frame, and the 0.1 s wait it queued is still alive.
  Frames(8);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Effect::LiveCount(), before + 1) << "what the clear dropped is gone after the pass";
  proc.ClearEffects();
  EXPECT_EQ(Effect::LiveCount(), before);
}

TEST_F(EffectsTest, AddingNeverDisturbsTheQueuedEffects) {
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  EXPECT_EQ(&EffectProc::GetProc(host), &proc) << "one runner per object";
  Trace first;
  proc.Add<Probe>(first, scene, 0.5f, false);
  Frames(10);
  Trace second;
  // AddEffect takes ownership and hands back a plain pointer, valid only while the runner keeps
  // the effect.
  Effect* added = proc.AddEffect(std::make_unique<Probe>(second, scene, 1.0f, false));
  EXPECT_EQ(proc.BackEffect(), added);
  EXPECT_EQ(added->GetTargetObj(), &host);
  // Frame 40: the 0.5 s probe ended in frame 31 as if nothing had been added in frame 10, and the
  // 1 s one is still running.
  Frames(30);
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(first.endFrame, 31);
  EXPECT_EQ(second.startFrame, 31);

  // Created only now, so the single error line must come from adding the null effect, which is
  // refused and leaves the queue at one.
  test::LogCapture log;
  EXPECT_EQ(proc.AddEffect(nullptr), nullptr);
  EXPECT_EQ(proc.effects().size(), 1u);
  EXPECT_EQ(log.Lines("error").size(), 1u);
}

TEST_F(EffectsTest, TargetObjNamePicksTheDirectChild) {
  Object& root = scene.CreateObject("root");
  Object& panel = scene.CreateObject("panel", &root);
  // Same name as the direct child but created earlier and one level deeper, so a recursive search
  // could pick it by mistake.
  Object& nested = scene.CreateObject("icon", &panel);
  Object& icon = scene.CreateObject("icon", &root);
  EffectProc& proc = EffectProc::GetProc(root);
  Effect& fx = proc.Add<FxScale>(1.0f, 3.0f, 0.1f, false);
  // The name is set after Add and still counts, so the target can't be fixed at the moment of
  // adding.
  fx.targetObjName = "icon";
  Effect& missing = proc.Add<FxScale>(1.0f, 5.0f, 0.1f, false);
  missing.targetObjName = "nobody";
  EXPECT_EQ(fx.GetTargetObj(), &icon);
  EXPECT_EQ(missing.GetTargetObj(), nullptr);
  Frames(20);
  EXPECT_EQ(icon.transform().localScale(), glm::vec3(3.0f));
  EXPECT_EQ(nested.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(root.transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(proc.HasEffects()) << "an effect without a target still ends on time";
}

TEST_F(EffectsTest, DestroyedTargetIsNeverFollowed) {
  Object& host = scene.CreateObject("host");
  Object& other = scene.CreateObject("other");
  EffectProc& proc = EffectProc::GetProc(host);
  Effect& fx = proc.Add<FxMoveTo>(glm::vec3(5.0f), false, 0.5f, false);
  // Replaces the runner's own object as the target. Once other is destroyed, the effect must not
  // fall back to host, whose position is checked below.
  fx.SetTargetObj(&other);
  Trace behind;
  proc.Add<Probe>(behind, scene, 0.1f, false);
  Frames(5);
  scene.Destroy(other);
  Frames(1);
  EXPECT_EQ(fx.GetTargetObj(), nullptr);
  Frames(40);
  EXPECT_EQ(host.transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(behind.startFrame, 31) << "the chain keeps its timing without the target";
}

TEST_F(EffectsTest, HiddenObjectsRunnerFreezes) {
  Object& window = scene.CreateObject("window");
  Object& panel = scene.CreateObject("panel", &window);
  EffectProc& proc = EffectProc::GetProc(panel);
  proc.Add<FxScale>(1.0f, 3.0f, 1.0f, false);
  Trace behind;
  proc.Add<Probe>(behind, scene, 0.1f, false);
  Frames(10);
  const glm::vec3 reached = panel.transform().localScale();
  // Only the parent is hidden; the panel's own flag is untouched, so the runner must respect the
  // state of the whole hierarchy.
  window.SetActive(false);
  // Twice the length of the scale, enough to finish it if hidden time counted.
  Frames(120);
  EXPECT_EQ(panel.transform().localScale(), reached);
  EXPECT_EQ(behind.starts, 0);
  EXPECT_EQ(proc.effects().size(), 2u);
  window.SetActive(true);
  Frames(1);
  EXPECT_NE(panel.transform().localScale(), reached) << "it goes on once shown again";
  // With the 10 and 1 frames before, 71 visible frames have passed. The 1 s scale needs 61 to end,
  // and the probe starts as it does.
  Frames(60);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(3.0f));
  EXPECT_EQ(behind.starts, 1);
}

TEST_F(EffectsTest, TimeScaleZeroFreezesEveryEffect) {
  Object& host = scene.CreateObject("host");
  EffectProc& proc = EffectProc::GetProc(host);
  proc.Add<FxScaleLoop>(1.0f, 2.0f, 3.0f);
  proc.Add<FxMoveTo>(glm::vec3(4.0f, 0.0f, 0.0f), true, 0.5f, false);
  Frames(10);
  const glm::vec3 scale = host.transform().localScale();
  const glm::vec3 pos = host.transform().localPosition();
  // Frames keep running at scale 0 but bring no scaled time, so effects may neither move nor age.
  scene.time().timeScale = 0.0;
  Frames(300);
  EXPECT_EQ(host.transform().localScale(), scale);
  EXPECT_EQ(host.transform().localPosition(), pos);
  EXPECT_EQ(proc.effects().size(), 2u);
  scene.time().timeScale = 1.0;
  // The 0.5 s move had aged 9 frames before the freeze and needs 30, so these frames finish it
  // exactly on its target.
  Frames(30);
  EXPECT_EQ(host.transform().localPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace zv
