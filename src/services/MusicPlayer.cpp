/*
 * Each frame moves the source's volume toward a level picked by the duck deadline, then starts or
 * stops playback to match the mute flag. Duck only extends the deadline, so the sound changes at
 * the next Update.
 */
#include "services/MusicPlayer.h"

#include <algorithm>

#include "services/SoundsMan.h"

namespace zv {

MusicPlayer* MusicPlayer::Instance = nullptr;

MusicPlayer::MusicPlayer() { Instance = this; }

MusicPlayer::~MusicPlayer() {
  if (Instance == this) Instance = nullptr;
}

void MusicPlayer::Duck(double seconds) {
  m_duckUntil = std::max(m_duckUntil, time().unscaledTime + seconds);
}

bool MusicPlayer::ducked() const { return time().unscaledTime < m_duckUntil; }

void MusicPlayer::Update() {
  AudioSource* music = m_music.get();
  if (!music) return;
  if (m_volume < 0.0f) m_volume = music->volume();
  const float target = ducked() ? m_volume * kDuckLevel : m_volume;
  // Scaled to the gap between both levels: at volume 0.5 the gap of 0.4 closes in 0.15 s.
  const float step =
      m_volume * (1.0f - kDuckLevel) * static_cast<float>(time().unscaledDeltaTime()) / kDuckFade;
  const float now = music->volume();
  if (now != target) {
    music->SetVolume(now > target ? std::max(target, now - step) : std::min(target, now + step));
  }
  if (SoundsMan::m_musicMute) {
    if (music->isPlaying()) music->Stop();
  } else if (!music->isPlaying()) {
    music->SetLoop(true);
    music->Play();
  }
}

}  // namespace zv
