#include "services/MusicPlayer.h"

#include "services/SoundsMan.h"

namespace zv {

void MusicPlayer::Update() {
  AudioSource* music = m_music.get();
  if (!music) return;
  if (SoundsMan::m_musicMute) {
    if (music->isPlaying()) music->Stop();
  } else if (!music->isPlaying()) {
    music->SetLoop(true);
    music->Play();
  }
}

}  // namespace zv
