/*
 * Plays sounds through SoundsMan's static functions and checks what reaches a NullAudioBackend and
 * which objects the scene holds. The sounds are AudioSource children of one root object,
 * registered by name. A play uses the registered source, or a temporary copy beside it when that
 * source is busy or the pitch is changed. Mute flag, clip table and instance are static, so the
 * fixture clears the mute around each test. Most tests run one frame before their first play.
 */
#include "services/SoundsMan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"

namespace zv {
namespace {

// The fixed step of both game and audio time; the expected fade lengths below are counted in these
// frames.
constexpr double kFrame = 1.0 / 60.0;

// Members are destroyed in reverse order, so the audio back end outlives the scene whose sources
// play through it, and the loop goes before the scene and input it refers to.
class SoundsManTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Install({.audio = &m_audio});
    // The flag is static and would otherwise carry over from an earlier test in the same process.
    SoundsMan::MuteSFX(false);
    m_root = &m_scene.CreateObject("SoundsMan");
    // The manager is added before its sounds exist, so they have to be picked up later than this
    // call.
    m_root->AddComponent<SoundsMan>();
    AddSound("fall", 1.0, false, 0.9f, 1.0f);
    AddSound("jetpack", 1.0, true, 0.6f, 1.0f);
    AddSound("bicycle_ring2", 0.5, false, 0.7f, 1.2f);
  }
  void TearDown() override {
    SoundsMan::MuteSFX(false);
    Platform::Uninstall();
  }

  // The key names both the object, by which SoundsMan finds the sound, and the clip, by which the
  // back end counts plays.
  Object& AddSound(const std::string& key, double length, bool loop, float volume, float pitch) {
    Object& o = m_scene.CreateObject(key, m_root);
    o.AddComponent<AudioSource>(AudioClip{key, length}, loop, volume, pitch);
    return o;
  }
  // Works only for a child of the root that has a source; neither lookup is checked before it is
  // dereferenced.
  AudioSource& Source(const std::string& key) {
    return *m_root->Find(key)->GetComponent<AudioSource>();
  }
  /// Frames of the game, with the audio back end ticked after each as the application does.
  void RunFor(double seconds) {
    // The small tolerance keeps rounding in the summed time from adding a frame: RunFor(kFrame) is
    // exactly one.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      m_loop.RunFrame(kFrame);
      m_audio.Tick(kFrame);
    }
  }

  NullAudioBackend m_audio;
  Scene m_scene;
  Input m_input;
  MainLoop m_loop{m_scene, m_input};
  Object* m_root = nullptr;
};

struct OverlapCase {
  const char* label;
  float delay;
};

void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.label; }

class SoundsManOverlap : public SoundsManTest, public ::testing::WithParamInterface<OverlapCase> {};

// No frame runs between the two plays, so the second finds the source busy even when the delay
// means nothing is audible yet.
TEST_P(SoundsManOverlap, ASecondPlayInTheSameFrameRunsOnACopyThatGoesDelayPlusTwoSecondsLater) {
  const float delay = GetParam().delay;
  RunFor(kFrame);
  const std::size_t children = m_root->childCount();
  ASSERT_TRUE(SoundsMan::Play("fall", delay));
  ASSERT_TRUE(SoundsMan::Play("fall", delay));
  EXPECT_EQ(m_audio.PlayCount("fall"), 2);
  EXPECT_EQ(m_audio.playingCount(), 2) << "the first play goes on beside the copy";
  for (const auto& play : m_audio.plays()) EXPECT_DOUBLE_EQ(play.delay, delay);
  ASSERT_EQ(m_root->childCount(), children + 1) << "the copy is a child of the SoundsMan object";
  // The newest child is the copy. The Ref turns false once the object is destroyed, so it can be
  // tested after the copy has gone.
  Ref<Object> copy(m_root->children().back());
  EXPECT_EQ(copy->GetComponent<AudioSource>()->volume(), 0.9f);

  // With a delay of 0.5 s the copy is due to go after 2.5 s, or 150 frames: it must still exist
  // after 148 and be gone after 150.
  RunFor(delay + 2.0 - 2 * kFrame);
  EXPECT_TRUE(copy);
  RunFor(2 * kFrame);
  EXPECT_FALSE(copy);
  EXPECT_EQ(m_root->childCount(), children);
  EXPECT_TRUE(SoundsMan::m_clips["fall"]) << "the registered sound stays";
}

INSTANTIATE_TEST_SUITE_P(Delays, SoundsManOverlap,
                         ::testing::Values(OverlapCase{"atOnce", 0.0f},
                                           OverlapCase{"delayed", 0.5f}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(SoundsManTest, APlayAfterTheSoundEndedReusesTheRegisteredSource) {
  RunFor(kFrame);
  const std::size_t children = m_root->childCount();
  ASSERT_TRUE(SoundsMan::Play("fall", 0.0f));
  // Longer than the 1 s clip, so the registered source is free again and no copy is made.
  RunFor(1.1);
  ASSERT_FALSE(Source("fall").isPlaying());
  ASSERT_TRUE(SoundsMan::Play("fall", 0.0f));
  EXPECT_EQ(m_root->childCount(), children);
  EXPECT_TRUE(Source("fall").isPlaying());
}

TEST_F(SoundsManTest, PlayPitchAlwaysPlaysACopyAtTheScaledPitch) {
  RunFor(kFrame);
  const std::size_t children = m_root->childCount();
  ASSERT_TRUE(SoundsMan::PlayPitch("bicycle_ring2", 1.5f, 0.1f));
  EXPECT_FALSE(Source("bicycle_ring2").isPlaying()) << "the registered source itself stays idle";
  ASSERT_EQ(m_audio.plays().size(), 1u);
  // The factor multiplies the source's own pitch: 1.2 * 1.5 = 1.8.
  EXPECT_FLOAT_EQ(m_audio.plays()[0].pitch, 1.2f * 1.5f);
  // The float literal matters: 0.1f widened to double differs from 0.1 by more than this
  // comparison allows.
  EXPECT_DOUBLE_EQ(m_audio.plays()[0].delay, 0.1f);
  EXPECT_EQ(m_root->childCount(), children + 1);
  // The copy is due to go after 0.1 + 2 = 2.1 s.
  RunFor(2.2);
  EXPECT_EQ(m_root->childCount(), children);
}

TEST_F(SoundsManTest, WhileMutedTheOperationsFailAndALoopingSoundGoesOn) {
  RunFor(kFrame);
  ASSERT_TRUE(SoundsMan::Play("jetpack", 0.0f));
  SoundsMan::MuteSFX(true);
  EXPECT_TRUE(SoundsMan::m_sfxMute);
  EXPECT_FALSE(SoundsMan::Stop("jetpack"));
  EXPECT_FALSE(SoundsMan::Volume("jetpack", 0.1f));
  EXPECT_FALSE(SoundsMan::Play("fall", 0.0f));
  EXPECT_FALSE(SoundsMan::PlayPitch("fall", 2.0f, 0.0f));
  EXPECT_FLOAT_EQ(SoundsMan::GetVolume("jetpack"), 0.6f) << "reading the volume ignores mute";
  // Three times the clip's length, so the sound is still playing only because it loops.
  RunFor(3.0);
  EXPECT_TRUE(Source("jetpack").isPlaying());
  // The one play is the jetpack from before the mute; the refused calls never reached the back
  // end.
  EXPECT_EQ(m_audio.plays().size(), 1u);

  SoundsMan::MuteSFX(false);
  EXPECT_TRUE(SoundsMan::Stop("jetpack"));
  EXPECT_FALSE(Source("jetpack").isPlaying());
  EXPECT_TRUE(SoundsMan::Stop("jetpack")) << "stopping a sound that is not playing succeeds";
}

TEST_F(SoundsManTest, AnUnknownKeyFailsEveryOperationAndPlaysNothing) {
  RunFor(kFrame);
  const std::size_t children = m_root->childCount();
  // Near misses are included: keys are case-sensitive, and the name of a copy is not a key.
  for (const std::string key : {"no_such_sound", "", "Fall", "fall copy"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(SoundsMan::Play(key, 0.0f));
    EXPECT_FALSE(SoundsMan::PlayPitch(key, 1.0f, 0.0f));
    EXPECT_FALSE(SoundsMan::Stop(key));
    EXPECT_FALSE(SoundsMan::Volume(key, 0.5f));
    EXPECT_EQ(SoundsMan::GetVolume(key), 0.0f);
  }
  EXPECT_TRUE(m_audio.plays().empty());
  EXPECT_EQ(m_root->childCount(), children);
}

TEST_F(SoundsManTest, RegistersDirectChildrenWithSourcesAndTheLaterOfTwoNamesakes) {
  m_scene.CreateObject("silent", m_root);
  Object& nested = m_scene.CreateObject("holder", m_root);
  Object& deep = m_scene.CreateObject("deep", &nested);
  deep.AddComponent<AudioSource>(AudioClip{"deep", 1.0}, false, 1.0f, 1.0f);
  AddSound("fall", 0.3, false, 0.25f, 1.0f);
  RunFor(kFrame);
  // The three sounds from SetUp: the second "fall" replaces the first instead of adding an entry,
  // and neither "silent", which has no source, nor the nested "deep" counts.
  EXPECT_EQ(SoundsMan::m_clips.size(), 3u);
  EXPECT_FALSE(SoundsMan::Play("silent", 0.0f));
  EXPECT_FALSE(SoundsMan::Play("deep", 0.0f)) << "only direct children are sounds";
  EXPECT_FLOAT_EQ(SoundsMan::GetVolume("fall"), 0.25f);
}

// Deliberately runs no frame before the first play, unlike the other tests.
TEST_F(SoundsManTest, SoundsPlayBeforeTheFirstFrameAndNotAfterTheManagerIsGone) {
  EXPECT_TRUE(SoundsMan::Play("fall", 0.0f)) << "a play before the first frame finds the sound";
  EXPECT_EQ(SoundsMan::_instance, m_root->GetComponent<SoundsMan>());
  m_scene.Destroy(*m_root);
  // The frame lets the destruction take effect. It is far shorter than the 1 s clip, so the sound
  // cannot have ended by itself.
  RunFor(kFrame);
  EXPECT_EQ(SoundsMan::_instance, nullptr);
  EXPECT_TRUE(SoundsMan::m_clips.empty());
  EXPECT_FALSE(SoundsMan::Play("fall", 0.0f));
  EXPECT_EQ(m_audio.playingCount(), 0) << "the sounds stop with their objects";
}

TEST_F(SoundsManTest, WithoutAnAudioBackEndPlaysSucceedSilently) {
  Platform::Uninstall();
  RunFor(kFrame);
  EXPECT_TRUE(SoundsMan::Play("fall", 0.0f));
  EXPECT_TRUE(SoundsMan::Play("fall", 0.0f)) << "nothing plays, so no copy is needed";
  EXPECT_TRUE(SoundsMan::PlayPitch("fall", 2.0f, 0.0f));
  EXPECT_TRUE(SoundsMan::Stop("fall"));
  // Outlasts the two seconds a copy would live, so the count shows that nothing is left behind.
  RunFor(2.5);
  EXPECT_EQ(m_root->childCount(), 3u);
}

struct FadeCase {
  const char* label;
  float start;
  float target;
  float fadeTime;
  // The fade time at 60 frames a second: 0.35 s gives 21.
  int frames;  ///< frames the fade runs for, give or take one
};

void PrintTo(const FadeCase& c, std::ostream* out) { *out << c.label; }

class SoundsManFade : public SoundsManTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SoundsManFade, MovesLinearlyAndEndsExactlyOnTheTarget) {
  const FadeCase& c = GetParam();
  RunFor(kFrame);
  SoundsMan* man = SoundsMan::_instance;
  const RoutineId fade =
      man->StartRoutine(SoundsMan::VolumeFade("jetpack", c.start, c.target, c.fadeTime));
  // The first sample is taken before any frame has run. In the equalEnds case the registered
  // volume of 0.6 would fail the range check, so starting the routine must already have set the
  // start volume.
  std::vector<float> volumes{SoundsMan::GetVolume("jetpack")};
  int frames = 0;
  // The cap ends the loop if a fade never finishes; the IsRunning check after it then fails.
  while (m_scene.scheduler().IsRunning(fade) && frames < 1000) {
    RunFor(kFrame);
    ++frames;
    volumes.push_back(SoundsMan::GetVolume("jetpack"));
  }
  EXPECT_FALSE(m_scene.scheduler().IsRunning(fade));
  EXPECT_NEAR(frames, c.frames, 1);
  // Exact equality: the last step has to land on the target itself, not on a sum of rounded steps.
  EXPECT_EQ(SoundsMan::GetVolume("jetpack"), c.target);
  const float low = std::min(c.start, c.target);
  const float high = std::max(c.start, c.target);
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    EXPECT_GE(volumes[i], low - 1e-6f) << "frame " << i;
    EXPECT_LE(volumes[i], high + 1e-6f) << "frame " << i;
    if (i > 0 && c.target != c.start) {
      // The sign is flipped for a falling fade, so progress towards the target is positive in both
      // directions.
      const float step = (volumes[i] - volumes[i - 1]) * (c.target > c.start ? 1.0f : -1.0f);
      EXPECT_GE(step, -1e-6f) << "the fade never turns back, frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fades, SoundsManFade,
                         ::testing::Values(FadeCase{"up", 0.0f, 0.75f, 1.0f, 60},
                                           FadeCase{"down", 1.0f, 0.0f, 0.5f, 30},
                                           FadeCase{"unevenStep", 0.1f, 0.8f, 0.35f, 21},
                                           FadeCase{"equalEnds", 0.3f, 0.3f, 1.0f, 0},
                                           FadeCase{"noDuration", 0.2f, 0.9f, 0.0f, 0}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(SoundsManTest, AFadeRunsOnScaledTimeAndIsHeldWhileMuted) {
  RunFor(kFrame);
  m_scene.time().timeScale = 0.0;
  // A frame at time scale 0 passes first, so the fade does not start with scaled time left from
  // the frame before.
  RunFor(kFrame);
  SoundsMan::_instance->StartRoutine(SoundsMan::VolumeFade("jetpack", 0.0f, 1.0f, 1.0f));
  RunFor(0.5);
  // The start volume replaces the registered 0.6 even though time stands still.
  EXPECT_FLOAT_EQ(SoundsMan::GetVolume("jetpack"), 0.0f);
  m_scene.time().timeScale = 1.0;
  RunFor(0.5);
  const float halfway = SoundsMan::GetVolume("jetpack");
  // Half of a 1 s fade is 0.5; the tolerance of 0.02 allows for one frame's step of about 0.017.
  EXPECT_NEAR(halfway, 0.5f, 0.02f);
  SoundsMan::MuteSFX(true);
  // Long enough to finish the remaining half if the mute did not hold the fade.
  RunFor(1.0);
  EXPECT_EQ(SoundsMan::GetVolume("jetpack"), halfway);
}

}  // namespace
}  // namespace zv
