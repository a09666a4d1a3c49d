#pragma once

#include <string>
#include <utility>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace zv {

/// A prepared sound on an object: a clip with its loop flag, volume and pitch, played on the
/// installed audio back end. Without a back end every play does nothing and the source never
/// reads as playing. Disabling or destroying the source stops its voice.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(AudioClip clip, bool loop, float volume, float pitch);

  const AudioClip& clip() const { return m_clip; }
  void SetClip(AudioClip clip) { m_clip = std::move(clip); }
  bool loop() const { return m_loop; }
  /// Applies to the next play.
  void SetLoop(bool loop) { m_loop = loop; }
  float volume() const { return m_volume; }
  /// Clamped to 0..1; a playing voice follows at once.
  void SetVolume(float volume);
  float pitch() const { return m_pitch; }
  /// Applies to the next play.
  void SetPitch(float pitch) { m_pitch = pitch; }
  /// Takes clip, loop, volume and pitch of `other` (not its voice).
  void CopySettingsFrom(const AudioSource& other);

  /// Plays from the beginning at once; a voice already playing is restarted.
  void Play() { PlayDelayed(0.0); }
  /// Plays from the beginning after `seconds` of real time (0 or less: at once); a voice
  /// already playing is restarted. The source reads as playing during the delay.
  void PlayDelayed(double seconds);
  void Stop();
  bool isPlaying() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// The back end the voice was started on, if it is still the installed one.
  AudioBackend* LiveBackend() const;

  AudioClip m_clip;
  bool m_loop = false;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  VoiceId m_voice = 0;
  AudioBackend* m_backend = nullptr;  ///< where m_voice plays; borrowed
};

}  // namespace zv
