/*
 * Tests the mixer back end against SDL's dummy and disk drivers, so no sound hardware is needed.
 * Open picks a driver from the environment and makes the clips, at once or in the background; Play
 * then returns a voice id, or 0 when it refuses. Delays are counted down by Tick, while a voice
 * that has started runs on in real time, which is why some tests tick and others wait. The driver
 * variable has to be set before Open, and a scoped helper restores it afterwards.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/SoundsContent.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Builds the requests from the game's own sound settings, so a sound added there is covered
// without a change here.
std::vector<SoundSynth::ClipRequest> GameClips() {
  std::vector<SoundSynth::ClipRequest> clips;
  for (const SoundSettings& s : LoadSounds(SoundsPath()))
    clips.push_back({s.key, s.length, s.loop});
  return clips;
}

/// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional records that the variable was not set, so it is later unset instead of being
    // given a value.
    m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // Goes backwards so that a name set twice ends at its first value: A set to B and then C saves
    // A and B, and restores B and then A.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

/// Waits (at most `limit`) until `voice` has ended by itself.
bool EndsWithin(const MixerAudioBackend& audio, VoiceId voice, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // Polls without calling Tick, because a started voice ends through the mixer's own playback. The
  // limit keeps a voice that never ends from hanging the test.
  while (audio.IsPlaying(voice)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.Set("SDL_AUDIODRIVER", "dummy");
    // A few clips keep the start quick; opening with all of them is tested on its own.
    m_audio.Open({{"jetpack", 1.0, true}, {"fall", 1.0, false}, {"button_click", 0.15, false}});
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an open
    // device.
    ASSERT_TRUE(m_audio.isOpen());
  }

  // Declared before m_audio and so destroyed after it: the back end shuts down while the driver
  // variable is still in place.
  ScopedEnv m_env;
  MixerAudioBackend m_audio;
  const AudioClip m_jetpack{"jetpack", 1.0};
  const AudioClip m_fall{"fall", 1.0};
  const AudioClip m_click{"button_click", 0.15};
};

TEST(MixerAudioOpen, OpensOnTheDummyDriverWithEveryClipAtTheDeviceRate) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  MixerAudioBackend audio;
  audio.Open(GameClips());
  ASSERT_TRUE(audio.isOpen());
  EXPECT_EQ(audio.driver(), "dummy");
  ASSERT_GT(audio.sampleRate(), 0);
  ASSERT_NE(audio.synth(), nullptr);
  EXPECT_EQ(audio.synth()->sampleRate(), audio.sampleRate());
  for (const auto& clip : GameClips()) {
    const auto* samples = audio.synth()->Find(clip.name);
    ASSERT_NE(samples, nullptr) << clip.name;
    // One entry per frame at the device rate, rounded: at 44100 Hz a clip of 0.15 seconds would
    // have 6615.
    EXPECT_EQ(samples->size(),
              static_cast<std::size_t>(std::lround(clip.length * audio.sampleRate())));
    EXPECT_NE(audio.Play({clip.name, clip.length}, 1.0f, 1.0f, clip.loop, 0.0), 0) << clip.name;
  }
  EXPECT_EQ(audio.activeChannelCount(), static_cast<int>(GameClips().size()));
  audio.Close();
  EXPECT_FALSE(audio.isOpen());
}

TEST(MixerAudioOpen, PlaysAskedForWhileTheClipsAreMadeInTheBackgroundWaitForThem) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  MixerAudioBackend audio;
  // Open returns with the device open while the clips are still being made, so the plays below get
  // ids for sounds that need not exist yet.
  audio.Open({{"music", 16.0, true}, {"fall", 1.0, false}},
             MixerAudioBackend::Synthesis::Background);
  ASSERT_TRUE(audio.isOpen());
  const VoiceId music = audio.Play({"music", 16.0}, 0.3f, 1.0f, true, 0.0);
  const VoiceId fall = audio.Play({"fall", 1.0}, 1.0f, 1.0f, false, 0.05);
  const VoiceId stopped = audio.Play({"fall", 1.0}, 1.0f, 1.0f, false, 0.0);
  // Refused at once, without waiting for the synthesis, because the name is not among the clips
  // given to Open.
  EXPECT_EQ(audio.Play({"jetpack", 1.0}, 1.0f, 1.0f, true, 0.0), 0) << "never asked for";
  ASSERT_NE(music, 0);
  ASSERT_NE(fall, 0);
  ASSERT_NE(stopped, 0);
  EXPECT_TRUE(audio.IsPlaying(music));
  // Stopped while it waits for its clip; the counts further down show that it does not start once
  // the clips are ready.
  audio.Stop(stopped);
  EXPECT_FALSE(audio.IsPlaying(stopped));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!audio.clipsReady() && std::chrono::steady_clock::now() < until) {
    // Frames go by meanwhile; a delay starts running only once the clips are there.
    audio.Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(audio.clipsReady());
  ASSERT_NE(audio.synth(), nullptr);
  EXPECT_EQ(audio.synth()->clipCount(), 2);
  // A tick of zero starts the plays that waited only for their clips, without using up any of the
  // fall's 0.05 delay. The 0.06 tick further down then runs past it.
  audio.Tick(0.0);
  EXPECT_EQ(audio.activeChannelCount(), 1) << "the music, the fall still waits out its delay";
  EXPECT_EQ(audio.pendingCount(), 1);
  audio.Tick(0.06);
  EXPECT_EQ(audio.activeChannelCount(), 2);
  EXPECT_TRUE(audio.IsPlaying(fall));
  audio.Close();
}

TEST_F(MixerAudio, PlaysOverlappingCopiesAndStopsOneWithoutTheOthers) {
  const VoiceId thrust = m_audio.Play(m_jetpack, 0.8f, 1.0f, true, 0.0);
  const VoiceId first = m_audio.Play(m_fall, 1.0f, 1.0f, false, 0.0);
  const VoiceId second = m_audio.Play(m_fall, 1.0f, 1.0f, false, 0.0);
  ASSERT_NE(thrust, 0);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_EQ(std::set<VoiceId>({thrust, first, second}).size(), 3u);
  EXPECT_EQ(m_audio.activeChannelCount(), 3);
  EXPECT_TRUE(m_audio.IsPlaying(first) && m_audio.IsPlaying(second));

  // Stopping a voice twice, an unknown id or 0, the id that means no voice, must leave the other
  // voices playing, even the one with the same clip.
  m_audio.Stop(first);
  m_audio.Stop(first);
  m_audio.Stop(12345);
  m_audio.Stop(0);
  EXPECT_FALSE(m_audio.IsPlaying(first));
  EXPECT_TRUE(m_audio.IsPlaying(second));
  EXPECT_TRUE(m_audio.IsPlaying(thrust));
  EXPECT_FALSE(m_audio.IsPlaying(0));

  // A freed channel goes to the next voice; the stopped id stays stopped.
  const VoiceId third = m_audio.Play(m_fall, 1.0f, 1.0f, false, 0.0);
  EXPECT_TRUE(m_audio.IsPlaying(third));
  EXPECT_FALSE(m_audio.IsPlaying(first));
}

TEST_F(MixerAudio, GrowsItsChannelsWhenAllAreBusy) {
  std::vector<VoiceId> voices;
  // The voices loop, so none can end and free a channel; the back end has to add channels to fit
  // three times its initial number.
  for (int i = 0; i < 3 * MixerAudioBackend::kInitialChannels; ++i) {
    voices.push_back(m_audio.Play(m_jetpack, 0.5f, 1.0f, true, 0.0));
  }
  // At least, not exactly, since the back end may add more channels than it needs at the moment.
  EXPECT_GE(m_audio.channelCount(), 3 * MixerAudioBackend::kInitialChannels);
  for (VoiceId v : voices) {
    ASSERT_NE(v, 0);
    EXPECT_TRUE(m_audio.IsPlaying(v));
  }
  EXPECT_EQ(m_audio.activeChannelCount(), 3 * MixerAudioBackend::kInitialChannels);
}

TEST_F(MixerAudio, ADelayedPlayWaitsOutItsDelayInTicksAndCanBeStoppedOrTurnedDownMeanwhile) {
  const VoiceId delayed = m_audio.Play(m_jetpack, 0.5f, 1.0f, true, 0.5);
  const VoiceId dropped = m_audio.Play(m_fall, 1.0f, 1.0f, false, 0.2);
  ASSERT_NE(delayed, 0);
  EXPECT_TRUE(m_audio.IsPlaying(delayed)) << "a voice plays during its delay";
  EXPECT_EQ(m_audio.pendingCount(), 2);
  EXPECT_EQ(m_audio.activeChannelCount(), 0);

  // Both changes are made while the voices are pending: the dropped one must never reach a
  // channel, and the other must start at its new volume.
  m_audio.Stop(dropped);
  m_audio.SetVolume(delayed, 0.25f);
  // 29 of the 30 frames, about 0.483 of the 0.5 seconds. The dropped voice's 0.2 passes on the way
  // without any channel becoming active.
  for (int i = 0; i < 29; ++i) m_audio.Tick(1.0 / 60.0);
  EXPECT_EQ(m_audio.activeChannelCount(), 0);
  EXPECT_TRUE(m_audio.IsPlaying(delayed));
  m_audio.Tick(1.0 / 60.0);  // thirty frames make the half second exactly
  EXPECT_EQ(m_audio.pendingCount(), 0);
  EXPECT_EQ(m_audio.activeChannelCount(), 1);
  EXPECT_TRUE(m_audio.IsPlaying(delayed));
  EXPECT_FALSE(m_audio.IsPlaying(dropped));
  EXPECT_NEAR(m_audio.VoiceVolume(delayed), 0.25f, 1.0f / 128);
}

TEST_F(MixerAudio, SetsTheVolumeOfAPlayingVoiceOnly) {
  const VoiceId voice = m_audio.Play(m_jetpack, 0.5f, 1.0f, true, 0.0);
  EXPECT_NEAR(m_audio.VoiceVolume(voice), 0.5f, 1.0f / 128);
  m_audio.SetVolume(voice, 0.2f);
  // The tolerance is one step of a volume scale of 128 steps: 0.2 would be 25.6 steps, so it
  // cannot be met exactly.
  EXPECT_NEAR(m_audio.VoiceVolume(voice), 0.2f, 1.0f / 128);
  m_audio.SetVolume(voice, 7.0f);
  EXPECT_FLOAT_EQ(m_audio.VoiceVolume(voice), 1.0f);

  const VoiceId quiet = m_audio.Play(m_fall, -1.0f, 1.0f, false, 0.0);
  EXPECT_FLOAT_EQ(m_audio.VoiceVolume(quiet), 0.0f);
  m_audio.Stop(quiet);
  // The id is no longer playing, so the call must change nothing, neither reviving the voice nor
  // touching another one.
  m_audio.SetVolume(quiet, 0.9f);
  EXPECT_LT(m_audio.VoiceVolume(quiet), 0.0f);
  EXPECT_FLOAT_EQ(m_audio.VoiceVolume(voice), 1.0f) << "the other voice is untouched";
}

TEST_F(MixerAudio, RefusesAMissingClipWithOneLogLine) {
  // Has to exist before the plays, so that their warnings are captured.
  test::LogCapture log;
  EXPECT_EQ(m_audio.Play({"no_such_clip", 1.0}, 1.0f, 1.0f, false, 0.0), 0);
  // The delayed play is refused at the call, not when its delay ends, so nothing becomes pending.
  // It is also the second request for the same missing name and adds no second warning.
  EXPECT_EQ(m_audio.Play({"no_such_clip", 1.0}, 1.0f, 1.0f, false, 0.5), 0);
  EXPECT_EQ(m_audio.pendingCount(), 0);
  EXPECT_EQ(m_audio.activeChannelCount(), 0);
  const auto warnings = log.Lines("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_clip"), std::string::npos);
}

TEST_F(MixerAudio, AOneShotEndsByItself) {
  const VoiceId click = m_audio.Play(m_click, 1.0f, 1.0f, false, 0.0);
  ASSERT_TRUE(m_audio.IsPlaying(click));
  // The clip lasts 0.15 seconds; the far longer limit leaves room for a slow machine.
  EXPECT_TRUE(EndsWithin(m_audio, click, std::chrono::seconds(5)));
  EXPECT_EQ(m_audio.activeChannelCount(), 0);
}

TEST_F(MixerAudio, KeepsOneChunkPerPitchAndBoundsThemWithoutCuttingAVoiceOff) {
  m_audio.Play(m_jetpack, 1.0f, 1.0f, true, 0.0);
  EXPECT_EQ(m_audio.chunkCount(), 1u);
  const VoiceId high = m_audio.Play(m_jetpack, 1.0f, 2.0f, true, 0.0);
  m_audio.Play(m_jetpack, 1.0f, 2.0f, true, 0.0);
  // A pitch of 2.001 is close enough to 2.0 to share its chunk, so four voices use two chunks: one
  // for pitch 1 and one for pitch 2.
  m_audio.Play(m_jetpack, 1.0f, 2.001f, true, 0.0);
  EXPECT_EQ(m_audio.chunkCount(), 2u);
  EXPECT_EQ(m_audio.activeChannelCount(), 4);

  // Asks for many more pitches than may be kept: 1.50, 1.51, 1.52 and so on. Each voice is stopped
  // at once, so its chunk is no longer heard and can be dropped to make room.
  for (int i = 0; i < 3 * static_cast<int>(MixerAudioBackend::kMaxPitchedChunks); ++i) {
    const VoiceId v = m_audio.Play(m_fall, 1.0f, 1.5f + 0.01f * static_cast<float>(i), false, 0.0);
    ASSERT_NE(v, 0);
    m_audio.Stop(v);
  }
  // The extra one is the chunk at pitch 1, which does not count towards the limit on pitched
  // chunks.
  EXPECT_LE(m_audio.chunkCount(), 1u + MixerAudioBackend::kMaxPitchedChunks);
  EXPECT_TRUE(m_audio.IsPlaying(high)) << "a chunk that is heard is never freed";
}

TEST(MixerAudioFallback, RetriesWithTheDummyDriverWhenNoDeviceOpens) {
  ScopedEnv env;
  // A driver name that SDL does not know makes the first attempt to open fail, which forces the
  // retry.
  env.Set("SDL_AUDIODRIVER", "no_such_driver");
  test::LogCapture log;
  {
    MixerAudioBackend audio;
    audio.Open({{"fall", 1.0, false}});
    ASSERT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.driver(), "dummy");
    EXPECT_NE(audio.Play({"fall", 1.0}, 1.0f, 1.0f, false, 0.0), 0);
  }
  bool said = false;
  for (const auto& line : log.Lines()) said |= line.find("dummy driver") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST(MixerAudioFallback, BehavesLikeTheNullBackEndWhileNotOpen) {
  MixerAudioBackend audio;
  EXPECT_FALSE(audio.isOpen());
  // Nothing was opened or requested, yet the play gets an id. It lasts 1.0 / 2.0 = 0.5 seconds,
  // and here Tick alone moves it to its end.
  const VoiceId voice = audio.Play({"fall", 1.0}, 0.5f, 2.0f, false, 0.0);
  ASSERT_NE(voice, 0);
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_FLOAT_EQ(audio.VoiceVolume(voice), 0.5f);
  audio.Tick(0.5);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST(MixerAudioOutput, WritesTheClipsSamplesToTheDevice) {
  // The process id in the name keeps test runs at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("zorvane_mixer_" + std::to_string(::getpid()) + ".raw");
  {
    // The block ends before the file is read: the back end, declared last, is destroyed first and
    // closes its output, and then the environment is restored.
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", file.string());
    MixerAudioBackend audio;
    audio.Open({{"jewel_shot", 0.4, false}});
    ASSERT_TRUE(audio.isOpen());
    ASSERT_EQ(audio.driver(), "disk");
    const VoiceId voice = audio.Play({"jewel_shot", 0.4}, 1.0f, 1.0f, false, 0.0);
    EXPECT_TRUE(EndsWithin(audio, voice, std::chrono::seconds(5)));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  int loudest = 0;
  // Reads the bytes in pairs as signed 16-bit samples. The bound ignores an odd last byte, and
  // with an empty file the loudest value stays 0, so the check below fails.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t v = 0;
    // Copied instead of cast, since a char buffer promises no alignment for a 16-bit read.
    std::memcpy(&v, &bytes[i], sizeof v);
    loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  }
  // About 30 percent of the 16-bit full scale of 32767, so silence or faint noise would not pass.
  EXPECT_GT(loudest, 10000) << bytes.size() << " bytes written";
}

}  // namespace
}  // namespace zv
