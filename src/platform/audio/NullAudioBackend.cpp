/*
 * Simulates playback by time alone: Play logs the request and lists a voice with a precomputed
 * end, and Tick moves the clock and drops voices whose end has come. A voice plays exactly as long
 * as it is listed, so without Tick only Stop ends it. The play log outlives the voices.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace zv {

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, float pitch, bool loop,
                               double delay) {
  const VoiceId id = m_nextVoice++;
  delay = std::max(0.0, delay);
  volume = std::clamp(volume, 0.0f, 1.0f);
  // Dropping half at once keeps the shifting rare: at 4096 records the oldest 2048 go.
  if (m_plays.size() >= kMaxPlayRecords) {
    m_plays.erase(m_plays.begin(),
                  m_plays.begin() + static_cast<std::ptrdiff_t>(kMaxPlayRecords / 2));
  }
  m_plays.push_back(PlayRecord{id, clip.name, volume, pitch, loop, delay, m_now});
  // Pitch 0 must count as endless, since the end time divides by it.
  Voice voice{id, volume, 0.0, loop || pitch == 0.0f};
  if (!voice.endless) {
    // A 2 s clip at pitch -2 with 0.5 s delay ends 1.5 s from now.
    voice.endsAt = m_now + delay + std::max(0.0, clip.length) / std::fabs(pitch);
  }
  m_voices.push_back(voice);
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  for (Voice& v : m_voices) {
    if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
  }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return FindVoice(voice) != nullptr; }

void NullAudioBackend::Tick(double dt) {
  m_now += std::max(0.0, dt);
  // The game clocks' slack, so that summed frame deltas reach an end exactly.
  std::erase_if(m_voices, [this](const Voice& v) {
    return !v.endless && v.endsAt <= m_now + GameTime::kSlack;
  });
}

int NullAudioBackend::PlayCount(const std::string& name) const {
  return static_cast<int>(std::count_if(m_plays.begin(), m_plays.end(),
                                        [&name](const PlayRecord& p) { return p.name == name; }));
}

float NullAudioBackend::VoiceVolume(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  // Held volumes are clamped to 0..1, so -1 can't be mistaken for a muted voice.
  return v ? v->volume : -1.0f;
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
  for (const Voice& v : m_voices) {
    if (v.id == voice) return &v;
  }
  return nullptr;
}

}  // namespace zv
