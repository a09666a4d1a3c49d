/*
 * Exercises sound playback without a device, first on the silent back end alone and then through a
 * scene component that plays on it. Time moves only when a test calls Tick, so voice ends can be
 * checked to the frame. The back end also keeps a log of its plays, which the later tests read to
 * see what a component really asked for. Those tests share a fixture that installs its back end in
 * the global Platform before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"

namespace zv {
namespace {

struct VoiceEndCase {
  // Also becomes the suffix of the generated test name, so it must be unique and made of letters
  // and digits.
  const char* label;
  double length;
  float pitch;
  bool loop;
  double delay;
  // Equals delay + length / pitch: for "slowAndDelayed" that is 0.25 + 1.0 / 0.5 = 2.25.
  double endsAt;  ///< real seconds after the play; infinity: never by itself
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VoiceEndCase; a failure then shows the label.
void PrintTo(const VoiceEndCase& c, std::ostream* out) { *out << c.label; }

class NullAudioVoiceEnd : public ::testing::TestWithParam<VoiceEndCase> {};

TEST_P(NullAudioVoiceEnd, EndsAfterItsDelayPlusLengthOverPitch) {
  const VoiceEndCase& c = GetParam();
  NullAudioBackend audio;
  audio.Tick(3.0);  // the clock need not start at zero
  const VoiceId voice = audio.Play({"clip", c.length}, 0.5f, c.pitch, c.loop, c.delay);
  ASSERT_NE(voice, 0);
  EXPECT_TRUE(audio.IsPlaying(voice)) << "a voice plays from the call, during its delay too";
  // Endless cases must leave here, because an infinite endsAt cannot be turned into a frame count
  // below. A long tick shows that the voice outlives its clip length, and Stop is then what ends
  // it.
  if (std::isinf(c.endsAt)) {
    audio.Tick(1000.0);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    return;
  }
  // Frame-sized ticks that sum to the end exactly must end it on the last of them.
  const int frames = static_cast<int>(std::lround(c.endsAt * 60.0));
  // For endsAt 2.25 there are 135 frames: 134 pass here with the voice still playing, and the one
  // after ends it. As 1/60 has no exact binary form, the sum may miss the end by a hair, and the
  // back end has to absorb that.
  for (int i = 0; i < frames - 1; ++i) audio.Tick(1.0 / 60.0);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Tick(1.0 / 60.0);
  EXPECT_FALSE(audio.IsPlaying(voice));
  EXPECT_EQ(audio.playingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, NullAudioVoiceEnd,
    ::testing::Values(VoiceEndCase{"plain", 1.0, 1.0f, false, 0.0, 1.0},
                      VoiceEndCase{"fast", 1.0, 2.0f, false, 0.0, 0.5},
                      VoiceEndCase{"slowAndDelayed", 1.0, 0.5f, false, 0.25, 2.25},
                      VoiceEndCase{"looping", 0.5, 1.0f, true, 0.0, INFINITY},
                      VoiceEndCase{"pitchZero", 0.5, 0.0f, false, 0.0, INFINITY}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(NullAudioBackend, RecordsEveryPlayAndKeepsVoicesApart) {
  NullAudioBackend audio;
  audio.Tick(0.5);
  const VoiceId a = audio.Play({"fall", 1.0}, 0.7f, 1.0f, false, 0.0);
  const VoiceId b = audio.Play({"fall", 1.0}, 2.0f, 1.5f, true, 0.25);
  EXPECT_NE(a, b);
  ASSERT_EQ(audio.plays().size(), 2u);
  // Entries are in call order, so index 1 is the play that returned b.
  const auto& second = audio.plays()[1];
  EXPECT_EQ(second.voice, b);
  EXPECT_EQ(second.name, "fall");
  EXPECT_EQ(second.volume, 1.0f) << "volume is clamped to 0..1";
  EXPECT_EQ(second.pitch, 1.5f);
  EXPECT_TRUE(second.loop);
  EXPECT_EQ(second.delay, 0.25);
  // The recorded time is the clock at the call, 0.5 after the first tick; the delay of 0.25 is not
  // added to it.
  EXPECT_EQ(second.time, 0.5);
  EXPECT_EQ(audio.PlayCount("fall"), 2);

  // Both voices play the same clip, so a change that reached voices by clip name instead of id
  // would show up in b.
  audio.SetVolume(a, 0.2f);
  EXPECT_FLOAT_EQ(audio.VoiceVolume(a), 0.2f);
  EXPECT_FLOAT_EQ(audio.VoiceVolume(b), 1.0f);
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  // A negative volume is the answer for a voice that no longer plays, which keeps it apart from a
  // voice playing at 0.
  EXPECT_LT(audio.VoiceVolume(a), 0.0f);
  audio.Stop(a);  // stopping twice, or an unknown voice, is harmless
  audio.Stop(12345);
  audio.SetVolume(12345, 0.5f);
  EXPECT_EQ(audio.playingCount(), 1);
}

// Gives each test its own back end, scene and loop. Platform is handed a pointer to m_audio, so
// TearDown uninstalls it while the member still exists.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Install({.audio = &m_audio}); }
  void TearDown() override { Platform::Uninstall(); }

  // Adds a source with a one-second clip at volume 0.5 and pitch 1 to a new object in the scene;
  // the reference is good only while that object lives.
  AudioSource& Create(bool loop = false) {
    return m_scene.CreateObject("sound").AddComponent<AudioSource>(AudioClip{"ring", 1.0}, loop,
                                                                   0.5f, 1.0f);
  }

  // Declared before the scene so that it is destroyed after it, and components that go down with
  // the scene never outlive the back end they played on.
  NullAudioBackend m_audio;
  Scene m_scene;
  Input m_input;
  // Built from the scene and the input, so it has to be declared after both.
  MainLoop m_loop{m_scene, m_input};
};

TEST_F(AudioSourceTest, PlaysWithItsSettingsAndRestartsWhenPlayedAgain) {
  AudioSource& source = Create();
  EXPECT_FALSE(source.isPlaying());
  source.PlayDelayed(0.3);
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(m_audio.plays().size(), 1u);
  EXPECT_EQ(m_audio.plays()[0].name, "ring");
  EXPECT_EQ(m_audio.plays()[0].volume, 0.5f);
  EXPECT_EQ(m_audio.plays()[0].delay, 0.3);
  EXPECT_FALSE(m_audio.plays()[0].loop);

  source.Play();
  EXPECT_EQ(m_audio.playingCount(), 1) << "a second play restarts, it does not overlap";
  EXPECT_EQ(m_audio.plays()[1].delay, 0.0);
  // The restarted voice has no delay, so 0.99 + 0.01 reaches its one-second end. Had the first
  // play's 0.3 delay survived, the voice would last until 1.3.
  m_audio.Tick(0.99);
  EXPECT_TRUE(source.isPlaying());
  m_audio.Tick(0.01);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndAPlayingVoiceFollowsIt) {
  AudioSource& source = Create(true);
  // Set before any play, so the clamped 0 has to be stored in the source and passed on by Play;
  // the later 1.7 has to reach the running voice as 1.
  source.SetVolume(-0.5f);
  EXPECT_EQ(source.volume(), 0.0f);
  source.Play();
  EXPECT_EQ(m_audio.plays()[0].volume, 0.0f);
  source.SetVolume(1.7f);
  EXPECT_EQ(source.volume(), 1.0f);
  EXPECT_EQ(m_audio.VoiceVolume(m_audio.plays()[0].voice), 1.0f);
}

TEST_F(AudioSourceTest, HidingOrDestroyingTheObjectStopsTheVoice) {
  // Looping, so the voice cannot end by itself and only the deactivation can explain its stop. No
  // frame is run: it stops within SetActive.
  AudioSource& hidden = Create(true);
  hidden.Play();
  hidden.object().SetActive(false);
  EXPECT_FALSE(hidden.isPlaying());
  EXPECT_EQ(m_audio.playingCount(), 0);

  AudioSource& doomed = Create(true);
  doomed.Play();
  m_scene.Destroy(doomed.object());
  EXPECT_EQ(m_audio.playingCount(), 1) << "destruction waits for the frame boundary";
  // The frame carries out the pending destruction, and that stops the voice. The `doomed`
  // reference must not be used after this.
  m_loop.RunFrame(1.0 / 60.0);
  EXPECT_EQ(m_audio.playingCount(), 0);
}

TEST_F(AudioSourceTest, WithoutABackEndNothingPlaysAndNothingBreaks) {
  AudioSource& source = Create(true);
  source.Play();
  Platform::Uninstall();
  EXPECT_FALSE(source.isPlaying()) << "a voice on a back end that is gone does not play";
  // Without a back end the volume is still stored, while Stop and PlayDelayed have nothing to act
  // on.
  source.SetVolume(0.3f);
  source.Stop();
  source.PlayDelayed(1.0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.volume(), 0.3f);

  NullAudioBackend other;
  Platform::Install({.audio = &other});
  EXPECT_FALSE(source.isPlaying()) << "voice ids of another back end are not ours";
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // Still the single play from the start: the PlayDelayed made with no back end was dropped, not
  // kept for later.
  EXPECT_EQ(m_audio.plays().size(), 1u);
  EXPECT_EQ(other.plays().size(), 1u);
  // `other` dies at the end of this body, before TearDown runs, so Platform must be pointed away
  // from it first.
  Platform::Install({.audio = &m_audio});
}

}  // namespace
}  // namespace zv
