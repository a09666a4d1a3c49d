#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zv {

/// The audio back end of headless runs and tests: no device. It keeps each voice on its own
/// clock, advanced by Tick, and records every play so that tests and the automation can read
/// what would have been heard.
class NullAudioBackend : public AudioBackend {
 public:
  /// One call of Play, as it was asked for.
  struct PlayRecord {
    VoiceId voice = 0;
    std::string name;  ///< the clip's name
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    double delay = 0.0;
    double time = 0.0;  ///< the back end's clock at the call
  };

  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop, double delay) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;

  /// Advances the clock by `dt` real seconds (call once a frame with the unscaled frame delta).
  /// A voice that does not loop ends once its delay plus its clip length / |pitch| have passed;
  /// at pitch 0 it never ends by itself.
  void Tick(double dt);

  double now() const { return m_now; }
  /// The latest plays, oldest first: at most kMaxPlayRecords, so a long session stays small.
  const std::vector<PlayRecord>& plays() const { return m_plays; }
  void ClearPlays() { m_plays.clear(); }
  static constexpr std::size_t kMaxPlayRecords = 4096;
  /// Plays of the clip named `name` among the latest plays.
  int PlayCount(const std::string& name) const;
  /// Voices that are playing now (waiting out their delay included).
  int playingCount() const { return static_cast<int>(m_voices.size()); }
  /// The volume of a playing voice, or a negative value when it does not play.
  float VoiceVolume(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id = 0;
    float volume = 1.0f;
    double endsAt = 0.0;  ///< clock time; ignored when `endless`
    bool endless = false;
  };

  const Voice* FindVoice(VoiceId voice) const;

  std::vector<Voice> m_voices;
  std::vector<PlayRecord> m_plays;
  double m_now = 0.0;
  VoiceId m_nextVoice = 1;
};

}  // namespace zv
