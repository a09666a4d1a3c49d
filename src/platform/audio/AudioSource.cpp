/*
 * Drives one voice at a time on the installed audio back end. PlayDelayed stops the previous
 * voice, then keeps the new id together with the back end that issued it. Stop, SetVolume and
 * isPlaying reach the voice through LiveBackend.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Platform.h"

namespace zv {

AudioSource::AudioSource(AudioClip clip, bool loop, float volume, float pitch)
    : m_clip(std::move(clip)),
      m_loop(loop),
      m_volume(std::clamp(volume, 0.0f, 1.0f)),
      m_pitch(pitch) {}

void AudioSource::SetVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioBackend* backend = LiveBackend()) backend->SetVolume(m_voice, m_volume);
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
  m_clip = other.m_clip;
  m_loop = other.m_loop;
  m_volume = other.m_volume;
  m_pitch = other.m_pitch;
}

void AudioSource::PlayDelayed(double seconds) {
  Stop();
  AudioBackend* backend = Platform::Services().audio;
  if (!backend) return;
  m_voice = backend->Play(m_clip, m_volume, m_pitch, m_loop, std::max(0.0, seconds));
  // Id 0 means the play failed, so no back end is remembered.
  m_backend = m_voice != 0 ? backend : nullptr;
}

void AudioSource::Stop() {
  if (AudioBackend* backend = LiveBackend()) backend->Stop(m_voice);
  m_voice = 0;
  m_backend = nullptr;
}

bool AudioSource::isPlaying() const {
  const AudioBackend* backend = LiveBackend();
  return backend && backend->IsPlaying(m_voice);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioBackend* AudioSource::LiveBackend() const {
  // An id has meaning only to the back end that issued it; after a swap the old pointer is
  // compared but not used.
  if (m_voice == 0 || !m_backend || m_backend != Platform::Services().audio) return nullptr;
  return m_backend;
}

}  // namespace zv
