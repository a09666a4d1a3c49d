#pragma once

#include <string>

namespace zv {

/// A sound a voice can play: its name (the back end's key for the sample) and its length in
/// seconds at pitch 1. Whether it loops is the source's choice, not the clip's.
struct AudioClip {
  std::string name;
  double length = 0.0;
};

/// A voice that is playing, or 0 for none. Ids are never reused by one back end.
using VoiceId = int;

/// The audio device: plays clips on voices. Implemented by the null back end (no device) and,
/// for the window build, by a mixer back end. Delays and lengths run on real time: the global
/// time scale does not slow sounds down.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts `clip` on a new voice, audible after `delay` seconds (0: at once), at `volume`
  /// (0..1) and `pitch` (playback speed, 1 normal), looping until stopped if `loop`. The voice
  /// counts as playing from this call on, during the delay as well. Returns 0 if it could not
  /// be started.
  virtual VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop,
                       double delay) = 0;
  /// Stops a voice; an unknown or finished voice is ignored.
  virtual void Stop(VoiceId voice) = 0;
  /// Changes the volume (0..1) of a voice that plays; others are ignored.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// True from Play until the voice ends or is stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace zv
