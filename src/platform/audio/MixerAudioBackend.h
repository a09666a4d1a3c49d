#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSynth.h"

namespace zv {

/// The audio back end of the window build: plays the synthesised clips through the SDL mixer,
/// one mixer channel per voice. When no audio device opens, not even the dummy driver, it
/// behaves like the null back end.
class MixerAudioBackend : public AudioBackend {
 public:
  /// Mixer channels at the start; all busy doubles them, up to kMaxChannels.
  static constexpr int kInitialChannels = 16;
  /// A play that finds this many channels busy is refused.
  static constexpr int kMaxChannels = 256;
  /// Pitches are held to this range (playback speed).
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;
  /// Pitched copies of clips kept ready; the least recently used idle one goes first.
  static constexpr std::size_t kMaxPitchedChunks = 32;
  static constexpr int kPreferredRate = 44100;

  MixerAudioBackend();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  /// When Open makes the clips: before it returns, or meanwhile in the background (a thread of
  /// its own; on the web, where there is none, one clip a Tick from a few frames on).
  enum class Synthesis { Now, Background };
  /// Opens SDL's audio and the mixer, retrying with the dummy driver when no device opens, then
  /// synthesises `clips` at the device's rate. Never fails: without any device it logs one line
  /// and from then on behaves like the null back end. A second call while open does nothing.
  /// Made in the background, a clip played before it is ready waits for it as a delayed play
  /// does (it plays, and its delay runs, from then on); its voice counts as playing meanwhile.
  void Open(const std::vector<SoundSynth::ClipRequest>& clips,
            Synthesis synthesis = Synthesis::Now);
  /// Whether every clip has been made (always, once opened with Synthesis::Now).
  bool clipsReady();
  /// Stops every voice and closes the mixer and SDL's audio. Also done by the destructor.
  void Close();

  /// A mixer plays (false before Open, after Close, or when no device opened).
  bool isOpen() const { return m_open; }
  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy"), empty when none.
  const std::string& driver() const { return m_driver; }
  /// The device's sample rate, 0 when none.
  int sampleRate() const { return m_rate; }

  /// Plays the clip of that name on a free mixer channel; the channels grow when all are busy,
  /// so copies overlap. A name without a clip is refused (0) with one log line per name.
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop, double delay) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;

  /// Advances delayed plays by `dt` real seconds and starts those that are due (call once a
  /// frame with the unscaled frame delta).
  void Tick(double dt);

  /// The volume of a playing voice (as the mixer holds it, in steps of 1/128), negative when it
  /// does not play.
  float VoiceVolume(VoiceId voice) const;
  /// Voices waiting out their delay.
  int pendingCount() const { return static_cast<int>(m_pending.size()); }
  /// Mixer channels that are sounding now.
  int activeChannelCount() const;
  int channelCount() const { return static_cast<int>(m_channels.size()); }
  /// Chunks held, one per clip and distinct pitch used.
  std::size_t chunkCount() const { return m_chunks.size(); }
  /// The clips, once open and made.
  const SoundSynth* synth() const { return m_synth ? &*m_synth : nullptr; }

  /// What the game asked of one clip's voices while the mixer was open.
  struct ClipCalls {
    int plays = 0;
    int stops = 0;
    int volumeChanges = 0;
    float lastVolume = -1.0f;  ///< of the last play or volume change
  };
  /// The calls that reached the mixer, by clip name.
  const std::map<std::string, ClipCalls>& calls() const { return m_calls; }

 private:
  struct Chunk;
  /// A clip at one pitch: its name and the pitch in hundredths.
  using ChunkKey = std::pair<std::string, int>;

  struct Pending {
    VoiceId voice = 0;
    std::string name;
    float volume = 1.0f;
    int pitch = 100;
    bool loop = false;
    double remaining = 0.0;  ///< real seconds until it starts
  };

  struct Channel {
    VoiceId voice = 0;
    ChunkKey chunk;
  };

  bool TryOpen();
  /// Logs what opened, once the clips are there.
  void LogOpened() const;
  /// Makes the next clip of those made a Tick at a time (the web build's background).
  void MakeNextClip();
  /// Starts a voice at once; false (logged) when no channel or chunk could be had.
  bool Start(VoiceId voice, const std::string& name, float volume, int pitch, bool loop);
  Chunk* ChunkFor(const std::string& name, int pitch);
  bool ChunkInUse(const ChunkKey& key) const;
  void TrimChunks();
  int FreeChannel();
  /// The mixer channel that plays `voice`, or -1.
  int ChannelOf(VoiceId voice) const;
  /// The tally of the clip that `voice` plays or waits to play; null when it does neither.
  ClipCalls* CallsOf(VoiceId voice);

  std::map<std::string, ClipCalls> m_calls;
  bool m_open = false;
  bool m_overrodeDriver = false;
  std::string m_driver;
  int m_rate = 0;
  int m_deviceChannels = 0;
  std::optional<SoundSynth> m_synth;
  /// The clips being made in the background, and the names asked for.
  std::future<SoundSynth> m_making;
  std::set<std::string> m_requested;
  /// Clips made a Tick at a time: those made so far, those still to make (last first), and the
  /// Ticks to wait before the first, so that the first frames show first.
  std::optional<SoundSynth> m_partial;
  std::vector<SoundSynth::ClipRequest> m_unmade;
  int m_ticksBeforeMaking = 0;
  std::map<ChunkKey, std::unique_ptr<Chunk>> m_chunks;
  std::uint64_t m_useClock = 0;
  std::vector<Channel> m_channels;
  std::vector<Pending> m_pending;
  std::set<std::string> m_refused;  ///< names already logged as missing
  NullAudioBackend m_fallback;      ///< plays when no device opened
  VoiceId m_nextVoice = 1;
};

}  // namespace zv
