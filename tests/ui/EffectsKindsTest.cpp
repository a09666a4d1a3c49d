// Every effect kind on a running scene at 60 frames a second.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fx/EffectProc.h"
#include "fx/FxMoveTo.h"
#include "fx/FxOpacity.h"
#include "fx/FxPlaySound.h"
#include "fx/FxRotateZ.h"
#include "fx/FxScale.h"
#include "fx/FxScaleLoop.h"
#include "fx/FxScaleTo.h"
#include "fx/FxScore.h"
#include "fx/FxTurnActive.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/SoundsMan.h"

namespace zv {
namespace {

// With a fixed step a duration turns into a frame count: 0.6 s is 36 frames. An effect starts in
// the first frame it runs and ends that many frames later, so one started in frame 1 ends in frame
// 37. The frame numbers in the tests below all come from this.
constexpr double kFrame = 1.0 / 60.0;

// A bare scene with a loop stepped by hand, so no test depends on real time. The loop is built
// from scene and input, so those two must be declared before it.
struct EffectsKinds : ::testing::Test {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
};

/// A wait that notes the frame it started in.
class StartMark : public Effect {
 public:
  // The frame number is written through the reference when the effect starts, so the caller's
  // variable has to live at least until then. Added behind another effect, the mark shows whether
  // it ran beside that effect (frame 1) or waited for it.
  StartMark(std::int64_t& frame, const Scene& scene)
      : Effect(0.1f), m_frame(frame), m_scene(scene) {}

 protected:
  void onStart() override { m_frame = m_scene.time().frameCount; }

 private:
  std::int64_t& m_frame;
  const Scene& m_scene;
};

// One effect kind as data: setup prepares the object, make builds the effect, and read returns the
// one number that is compared. The middle value is start + (end - start) * 0.5, because the ease
// is a quarter sine wave: going from 1 to 3 gives 2.
struct KindCase {
  const char* name;
  std::function<void(Object&)> setup;
  std::function<std::unique_ptr<Effect>()> make;
  std::function<float(Object&)> read;
  float atStart;  ///< in the start frame (c = 0)
  float atThird;  ///< a third of the way (c = sin(pi/6) = 0.5)
  float atEnd;    ///< in the end frame and after
  float thirdTolerance = 1e-4f;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// Each effect lasts 0.6 s: it starts in frame 1, is a third of the way at frame 13 and ends in
// frame 37.
const KindCase kKinds[] = {
    {"MoveToLocal",
     [](Object& o) {
       // Local positions leave the parent's offset of 100 out, so the readings stay at 1, 2 and 3.
       o.transform().SetLocalPosition({1, 0, 0});
     },
     [] { return std::make_unique<FxMoveTo>(glm::vec3(3, 0, 0), true, 0.6f, false); },
     [](Object& o) { return o.transform().localPosition().x; }, 1.0f, 2.0f, 3.0f},
    {"MoveToWorld",
     [](Object& o) {
       // The test puts the parent at x = 100, so local 1 is 101 in the world. The target 105 is 4
       // further on, and half of that gives 103.
       o.transform().SetLocalPosition({1, 0, 0});
     },
     [] { return std::make_unique<FxMoveTo>(glm::vec3(105, 0, 0), false, 0.6f, false); },
     [](Object& o) { return o.transform().position().x; }, 101.0f, 103.0f, 105.0f},
    {"OpacityOfImage", [](Object& o) { o.AddComponent<Image>(); },
     [] { return std::make_unique<FxOpacity>(0.2f, 1.0f, 0.6f, false); },
     [](Object& o) { return o.GetComponent<Image>()->color.a; }, 0.2f, 0.6f, 1.0f},
    {"OpacityOfText", [](Object& o) { o.AddComponent<Text>(); },
     [] { return std::make_unique<FxOpacity>(1.0f, 0.0f, 0.6f, false); },
     [](Object& o) { return o.GetComponent<Text>()->color.a; }, 1.0f, 0.5f, 0.0f},
    {"OpacityOfCanvasGroup", [](Object& o) { o.AddComponent<CanvasGroup>(); },
     [] { return std::make_unique<FxOpacity>(0.0f, 0.8f, 0.6f, false); },
     [](Object& o) { return o.GetComponent<CanvasGroup>()->alpha; }, 0.0f, 0.4f, 0.8f},
    {"ScaleUniform", [](Object&) {},
     [] { return std::make_unique<FxScale>(1.0f, 3.0f, 0.6f, false); },
     [](Object& o) { return o.transform().localScale().y; }, 1.0f, 2.0f, 3.0f},
    {"ScalePerAxis", [](Object&) {},
     [] { return std::make_unique<FxScale>(glm::vec3(1, 2, 3), glm::vec3(3, 2, 1), 0.6f, false); },
     [](Object& o) { return o.transform().localScale().z; }, 3.0f, 2.0f, 1.0f},
    {"ScaleToFromTheCurrentScale", [](Object& o) { o.transform().SetLocalScale(glm::vec3(5)); },
     [] { return std::make_unique<FxScaleTo>(glm::vec3(1), 0.6f, false); },
     [](Object& o) { return o.transform().localScale().x; }, 5.0f, 3.0f, 1.0f},
    {"RotateZ",
     [](Object& o) {
       // The angle about z is left at 0 on purpose: the reading of 10 in the start frame has to
       // come from the effect's own start value.
       o.transform().SetLocalEulerAngles({10, 20, 0});
     },
     [] { return std::make_unique<FxRotateZ>(10.0f, 100.0f, 0.6f, false); },
     [](Object& o) { return o.transform().localEulerAngles().z; }, 10.0f, 55.0f, 100.0f},
    {"Score", [](Object& o) { o.AddComponent<Text>(); },
     [] { return std::make_unique<FxScore>(0, 100, "{0}", 0.6f); },
     [](Object& o) { return std::stof(o.GetComponent<Text>()->text); }, 0.0f, 50.0f, 100.0f, 1.0f},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from EffectsKinds.
class EffectsKind : public EffectsKinds, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EffectsKind, InterpolatesFromStartToEndWithTheEase) {
  const KindCase& c = GetParam();
  Object& parent = scene.CreateObject("parent");
  parent.transform().SetLocalPosition({100, 0, 0});
  Object& obj = scene.CreateObject("obj", &parent);
  c.setup(obj);
  EffectProc& proc = EffectProc::GetProc(obj);
  // The effect is added after setup, so kinds that begin from the object's current state, such as
  // ScaleToFromTheCurrentScale, find it ready.
  proc.AddEffect(c.make());
  Frames(1);
  EXPECT_NEAR(c.read(obj), c.atStart, 1e-4f);
  Frames(12);
  EXPECT_NEAR(c.read(obj), c.atThird, c.thirdTolerance);
  // Now at frame 36, 1 + 12 + 23, one frame before the end, so the effect must still be there; the
  // next frame ends and removes it.
  Frames(23);
  EXPECT_TRUE(proc.HasEffects());
  Frames(1);
  EXPECT_NEAR(c.read(obj), c.atEnd, 1e-4f);
  EXPECT_FALSE(proc.HasEffects());
  Frames(30);
  EXPECT_NEAR(c.read(obj), c.atEnd, 1e-4f) << "nothing runs after the end";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectsKind, ::testing::ValuesIn(kKinds),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EffectsKinds, RotateZKeepsPitchAndYaw) {
  Object& obj = scene.CreateObject("obj");
  // The effect turns about z alone, so pitch and yaw are checked in each frame and not just at the
  // end. Its 0.3 s are 18 frames, which ends it in frame 19 of 20.
  obj.transform().SetLocalEulerAngles({10, 20, 0});
  EffectProc::GetProc(obj).Add<FxRotateZ>(30.0f, 300.0f, 0.3f, false);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const glm::vec3 e = obj.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 20.0f, 1e-3f);
  }
  // The angle must read back as 300, not as the equal turn of -60.
  EXPECT_NEAR(obj.transform().localEulerAngles().z, 300.0f, 1e-3f);
}

TEST_F(EffectsKinds, OpacityPicksTheGraphicThenTheGroupAndKeepsTheColour) {
  Object& both = scene.CreateObject("both");
  Image& image = both.AddComponent<Image>();
  image.color = {0.1f, 0.2f, 0.3f, 1.0f};
  // With both present the image is the one that fades. The group keeps its alpha of 1, or the
  // object would fade twice over.
  CanvasGroup& group = both.AddComponent<CanvasGroup>();
  Object& bare = scene.CreateObject("bare");
  EffectProc::GetProc(both).Add<FxOpacity>(1.0f, 0.25f, 0.2f, false);
  EffectProc& bareProc = EffectProc::GetProc(bare);
  bareProc.Add<FxOpacity>(1.0f, 0.25f, 0.2f, false);
  Frames(20);
  EXPECT_EQ(image.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_FALSE(bareProc.HasEffects()) << "without a graphic or group it only waits";
}

TEST_F(EffectsKinds, ZeroDurationLandsOnTheEndValueAtOnce) {
  Object& obj = scene.CreateObject("obj");
  Image& image = obj.AddComponent<Image>();
  EffectProc& proc = EffectProc::GetProc(obj);
  proc.Add<FxOpacity>(1.0f, 0.0f, 0.0f, false);
  proc.Add<FxScale>(0.0f, 2.0f, 0.0f, false);
  // Both effects land in this single frame, so the first doesn't hold the second back until frame
  // 2. The end values are compared exactly, since nothing may be left of the interpolation.
  Frames(1);
  EXPECT_EQ(image.color.a, 0.0f);
  EXPECT_EQ(obj.transform().localScale(), glm::vec3(2.0f));
  EXPECT_FALSE(proc.HasEffects());
}

TEST_F(EffectsKinds, TurnActiveHidesInTheFrameItsTimeRunsOut) {
  Object& obj = scene.CreateObject("fxGood");
  EffectProc& proc = EffectProc::GetProc(obj);
  proc.Add<FxTurnActive>(false, 1.4f, false);
  Frames(84);  // started in frame 1; 1.4 s is 84 frames later
  EXPECT_TRUE(obj.activeSelf());
  Frames(1);
  EXPECT_FALSE(obj.activeSelf());
  EXPECT_FALSE(proc.HasEffects());
}

TEST_F(EffectsKinds, TurnActiveNeverFiresWhileTimeIsStopped) {
  Object& obj = scene.CreateObject("fxGood");
  EffectProc::GetProc(obj).Add<FxTurnActive>(false, 1.4f, false);
  // Effects count scaled time, so 600 frames, 10 s at normal speed, don't bring the 1.4 s any
  // closer.
  scene.time().timeScale = 0.0;
  Frames(600);
  EXPECT_TRUE(obj.activeSelf());
}

TEST_F(EffectsKinds, TurnActiveShowsAHiddenChildByName) {
  Object& panel = scene.CreateObject("panel");
  Object& badge = scene.CreateObject("badge", &panel);
  badge.SetActive(false);
  Effect& fx = EffectProc::GetProc(panel).Add<FxTurnActive>(true, 0.5f, false);
  // Add returns the effect already placed in the panel's queue; the name is set before the first
  // frame runs it. The switch then acts on the child of that name and leaves the panel alone.
  fx.targetObjName = "badge";
  // 0.5 s is 30 frames, so the badge shows in frame 31 and is still hidden in frame 30.
  Frames(30);
  EXPECT_FALSE(badge.activeSelf());
  Frames(1);
  EXPECT_TRUE(badge.activeSelf());
  EXPECT_TRUE(panel.activeSelf());
}

TEST_F(EffectsKinds, ScoreShowsTheStartFirstAndExactlyTheTargetLast) {
  Object& obj = scene.CreateObject("diamonds");
  Text& label = obj.AddComponent<Text>();
  label.text = "?";
  EffectProc& proc = EffectProc::GetProc(obj);
  proc.Add<FxScore>(0, 10, "{0}", 1.0f);
  // An impossible frame number, so a mark that never started can't pass for one that did.
  std::int64_t markFrame = -1;
  proc.Add<StartMark>(markFrame, scene);
  std::vector<std::string> shown;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    // shown[i] is the label after frame i + 1, so shown[0] is the start frame and shown[60] is
    // frame 61, the end.
    shown.push_back(label.text);
  }
  EXPECT_EQ(markFrame, 1) << "a score always runs beside the next effect";
  EXPECT_EQ(shown[0], "0");
  // The number is cut off, not rounded: 59/60 of the way the ease gives 0.99966, so the score is
  // 9.9966 and shows as 9.
  EXPECT_EQ(shown[59], "9") << "one frame before the end";
  EXPECT_EQ(shown[60], "10") << "the end frame, 1 s after the start";
  EXPECT_EQ(shown.back(), "10");
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i]));
  EXPECT_FALSE(proc.HasEffects());
}

TEST_F(EffectsKinds, ScoreCountsDownAndSkipsObjectsWithoutALabel) {
  Object& obj = scene.CreateObject("coins");
  Text& label = obj.AddComponent<Text>();
  Object& bare = scene.CreateObject("bare");
  // Counts down through 0 into the negative numbers; the minus sign goes where the placeholder
  // was, after the x.
  EffectProc::GetProc(obj).Add<FxScore>(10, -5, "x{0}", 0.5f);
  EffectProc& bareProc = EffectProc::GetProc(bare);
  bareProc.Add<FxScore>(0, 10, "{0}", 0.5f);
  Frames(1);
  EXPECT_EQ(label.text, "x10");
  // Frame 31, which is the start frame plus 30 frames for 0.5 s. The effect on the object without
  // a label has run out by then as well, rather than staying in its queue.
  Frames(30);
  EXPECT_EQ(label.text, "x-5");
  EXPECT_FALSE(bareProc.HasEffects());
}

TEST(FxScoreFormat, ReplacesEveryPlaceholderAndKeepsTheRest) {
  struct Case {
    const char* mask;
    long long value;
    const char* out;
  };
  // Only an exact {0} is replaced, each time it occurs; {1} and broken braces stay as they are.
  // The mask's own minus is kept before a negative number, giving --4, and 3000000000 is more than
  // a 32-bit int can hold.
  const Case cases[] = {
      {"{0}", 7, "7"},     {"+{0} coins", 12, "+12 coins"},     {"{0}/{0}", 3, "3/3"},
      {"-{0}", -4, "--4"}, {"no number", 5, "no number"},       {"{1} {0 {}", 5, "{1} {0 {}"},
      {"", 9, ""},         {"{0}", 3000000000LL, "3000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FxScore::Format(c.mask, c.value), c.out) << c.mask;
}

TEST_F(EffectsKinds, ScaleLoopPulsesForeverBesideTheNextEffect) {
  Object& obj = scene.CreateObject("cup");
  EffectProc& proc = EffectProc::GetProc(obj);
  proc.Add<FxScaleLoop>(1.0f, 2.0f, std::numbers::pi_v<float>);
  std::int64_t markFrame = -1;
  proc.Add<StartMark>(markFrame, scene);
  struct Sample {
    int frames;  ///< to run before reading
    float scale;
  };
  // |sin(life * pi)|: 0 at the start, 1 at 0.5 s, 0 at 1 s, 1 again at 1.5 s.
  const Sample samples[] = {{1, 1.0f}, {30, 2.0f}, {30, 1.0f}, {30, 2.0f}};
  for (const Sample& s : samples) {
    Frames(s.frames);
    EXPECT_NEAR(obj.transform().localScale().x, s.scale, 1e-4f);
    // One factor drives the axes together, so x and z are equal to the last bit.
    EXPECT_EQ(obj.transform().localScale().x, obj.transform().localScale().z);
  }
  EXPECT_EQ(markFrame, 1);
  // Long past the 0.1 s of the mark, which has ended and left the queue; the loop is the one
  // effect that remains. Having no end, it adds nothing to the total time.
  Frames(600);
  ASSERT_TRUE(proc.HasEffects());
  EXPECT_EQ(proc.effects().size(), 1u);
  EXPECT_EQ(proc.TotalTimeToEnd(), 0.0f);
  proc.ClearEffects();
  // After 691 frames the loop has lived 690/60 = 11.5 s, which is a peak, so the scale kept here
  // is about 2. Clearing the effects leaves it there and doesn't put the object back to 1.
  const glm::vec3 kept = obj.transform().localScale();
  Frames(10);
  EXPECT_EQ(obj.transform().localScale(), kept);
}

/// A sound manager with one registered sound on the null audio back end.
struct EffectsSound : EffectsKinds {
  NullAudioBackend audio;

  void SetUp() override {
    // The platform is given a pointer to the fixture's own audio member, so TearDown has to
    // uninstall it before the fixture goes away.
    Platform::Install({.audio = &audio});
    // The mute setting belongs to the class and outlives a scene, so it is set here in case an
    // earlier test left it on.
    SoundsMan::MuteSFX(false);
    Object& sounds = scene.CreateObject("Sounds");
    sounds.AddComponent<SoundsMan>();
    // The child of the sound manager carries the same name that the effects ask for.
    Object& clip = scene.CreateObject("jewel_fly", &sounds);
    clip.AddComponent<AudioSource>(AudioClip{"jewel_fly", 0.5}, false, 1.0f, 1.0f);
  }
  void TearDown() override { Platform::Uninstall(); }
};

TEST_F(EffectsSound, PlaySoundPlaysOnceInTheFrameItsTimeRunsOut) {
  Object& diamond = scene.CreateObject("diamond");
  EffectProc& proc = EffectProc::GetProc(diamond);
  proc.Add<FxPlaySound>("jewel_fly", 0.1f, true);
  std::int64_t markFrame = -1;
  proc.Add<StartMark>(markFrame, scene);
  // Queued behind the mark with no time of its own; it must finish without a sound and without
  // blocking the queue.
  proc.Add<FxPlaySound>("no_such_sound", 0.0f, false);
  Frames(6);
  EXPECT_EQ(audio.PlayCount("jewel_fly"), 0);
  // 0.1 s is 6 frames, so the sound comes in frame 7.
  Frames(1);
  EXPECT_EQ(audio.PlayCount("jewel_fly"), 1);
  ASSERT_FALSE(audio.plays().empty());
  // The effect itself does the waiting, and the audio back end is asked to play at once, with no
  // delay handed on.
  EXPECT_EQ(audio.plays().back().delay, 0.0);
  EXPECT_EQ(markFrame, 1) << "its next flag let the wait behind it run beside";
  Frames(60);
  EXPECT_EQ(audio.PlayCount("jewel_fly"), 1);
  EXPECT_EQ(audio.plays().size(), 1u) << "an unknown sound plays nothing";
  EXPECT_FALSE(proc.HasEffects());
}

}  // namespace
}  // namespace zv
