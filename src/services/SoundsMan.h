#pragma once

#include <map>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace zv {

/// Plays the game's sound effects by name. Each sound is a direct child object of the
/// SoundsMan object, named by its key and carrying an AudioSource; game code never holds audio
/// references. Overlapping plays run on temporary copies of the sound's object.
class SoundsMan : public Component {
 public:
  /// Seconds a copy made for an overlapping play outlives its delay.
  static constexpr float kCopyLifetime = 2.0f;

  /// The registered sounds by key, filled in Start (or by a lookup made before it).
  static std::map<std::string, Ref<AudioSource>> m_clips;
  /// While true, Play, PlayPitch, Stop and Volume do nothing and return false.
  static bool m_sfxMute;
  /// While true, the music loop is silent (the music switch, and any advertisement on screen).
  static bool m_musicMute;
  /// The scene's SoundsMan, or null.
  static SoundsMan* _instance;

  /// Plays the sound after `delay` seconds (0: at once). If it is already playing, a copy plays
  /// and the first play goes on. False if muted or the key is unknown.
  static bool Play(const std::string& name, float delay = 0.0f);
  /// Plays a copy at the sound's pitch times `pitch`, after `delay` seconds. False if muted or
  /// the key is unknown.
  static bool PlayPitch(const std::string& name, float pitch, float delay = 0.0f);
  /// Stops the sound. False if muted (it keeps playing) or the key is unknown.
  static bool Stop(const std::string& name);
  /// Sets the sound's volume (clamped to 0..1). False if muted or the key is unknown.
  static bool Volume(const std::string& name, float volume);
  /// The sound's volume; 0 for an unknown key. Mute does not matter.
  static float GetVolume(const std::string& name);
  /// Moves the sound's volume linearly from `startVolume` to `targetVolume` over `fadeTime`
  /// seconds of scaled game time, ending exactly on the target. Run it with StartRoutine on the
  /// caller's component; it ends at once for an unknown key.
  static Routine VolumeFade(std::string name, float startVolume, float targetVolume,
                            float fadeTime);
  static void MuteSFX(bool mute) { m_sfxMute = mute; }

  ~SoundsMan() override;
  void Awake() override;
  /// Registers every direct child with an AudioSource under its name.
  void Start() override;
  void OnDestroy() override;

 private:
  static AudioSource* Find(const std::string& name);
  /// Copies the sound's object under the SoundsMan object and plays it; the copy is destroyed
  /// `delay` + kCopyLifetime seconds later.
  static void PlayCopy(AudioSource& source, float pitchFactor, float delay);
  /// Fills m_clips from the direct children; a later child with the same name wins.
  void Register();

  bool m_registered = false;
};

}  // namespace zv
