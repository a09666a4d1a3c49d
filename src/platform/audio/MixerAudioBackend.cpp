/*
 * Plays synthesised clips through SDL_mixer, one channel per voice, and hands calls to the
 * fallback back end while nothing is open. Play either starts a voice at once or queues it; Tick
 * ages the queue and starts what is due, so delayed plays depend on it being called. Start joins
 * the two halves of the work: a cache of samples keyed by clip name and pitch, and a table of
 * channels that lies index for index beside the mixer's own. Voices are found again by searching
 * the queue and that table, with the mixer deciding whether a channel still sounds.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zv {
namespace {

constexpr int kChunkSamples = 1024;
constexpr int kUnitPitch = 100;
constexpr const char* kDummyDriver = "dummy";
#ifdef __EMSCRIPTEN__
/// Frames drawn before the web build, which has no thread for it, starts making its clips.
constexpr int kWebTicksBeforeMaking = 10;
#endif

/// `mono` played `pitch` hundredths as fast: linear interpolation, the loop wrapping round so
/// that it stays seamless.
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& mono, int pitch, bool loop) {
  // Interpolation needs two samples, so a shorter clip is returned as it is.
  if (pitch == kUnitPitch || mono.size() < 2) return mono;
  const double speed = pitch / static_cast<double>(kUnitPitch);
  const auto n = mono.size();
  // A loop of 1000 samples at pitch 300 gives m = 333 and a step of 1000 / 333, about 3.003. The
  // last output sample then reads near 996.997, one step before the wrap.
  const auto m = std::max<std::size_t>(
      2, static_cast<std::size_t>(std::lround(static_cast<double>(n) / speed)));
  // A loop steps by exactly n / m so that its end meets its start.
  const double step = loop ? static_cast<double>(n) / static_cast<double>(m) : speed;
  std::vector<std::int16_t> out(m);
  for (std::size_t j = 0; j < m; ++j) {
    const double at = static_cast<double>(j) * step;
    // The floor of two output samples can push a tiny one-shot past its end: n = 2 at pitch 400
    // reads position 4. Both indices are then held to 1, so the last sample is repeated whatever
    // frac is.
    const auto i = std::min(static_cast<std::size_t>(at), n - 1);
    const double frac = at - static_cast<double>(i);
    const std::size_t next = loop ? (i + 1) % n : std::min(i + 1, n - 1);
    const double v = mono[i] + (mono[next] - mono[i]) * frac;
    out[j] = static_cast<std::int16_t>(std::lround(v));
  }
  return out;
}

int QuantisePitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.0f) return kUnitPitch;
  const float held = std::clamp(pitch, MixerAudioBackend::kMinPitch, MixerAudioBackend::kMaxPitch);
  return static_cast<int>(std::lround(held * kUnitPitch));
}

// Maps 0..1 onto the mixer's integer steps, so 0.5 becomes 64 of 128. The clamp does not catch
// NaN; Play and SetVolume replace non-finite volumes before they get here.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

/// One clip at one pitch, as the mixer plays it: interleaved samples for every device channel.
/// The mixer borrows `pcm`; the chunk is freed before it.
struct MixerAudioBackend::Chunk {
  std::vector<std::int16_t> pcm;
  Mix_Chunk* chunk = nullptr;
  // Value of m_useClock at the last request; TrimChunks drops the smallest first.
  std::uint64_t lastUse = 0;

  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

// Defined here, where Chunk is complete, because the map of unique_ptr<Chunk> must be able to
// delete one.
MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() { Close(); }

// Leaves both SDL audio and the mixer open, or neither, so that Open can call it again with
// another driver.
bool MixerAudioBackend::TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kPreferredRate, AUDIO_S16SYS, 2, kChunkSamples) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may settle on another rate or channel count than asked for, so both are read back.
  // The format must match because chunks are filled with native 16-bit samples.
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    SDL_SetError("the mixer did not open 16-bit audio");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_rate = rate;
  m_deviceChannels = channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  m_driver = driver ? driver : "";
  return true;
}

void MixerAudioBackend::Open(const std::vector<SoundSynth::ClipRequest>& clips,
                             Synthesis synthesis) {
  if (m_open) return;
  bool opened = TryOpen();
  if (!opened) {
    // Copied now, since the second attempt can overwrite SDL's error text.
    const std::string error = SDL_GetError();
    const char* current = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (!current || SDL_strcasecmp(current, kDummyDriver) != 0) {
      // An override, so that an SDL_AUDIODRIVER naming a missing driver cannot block it.
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kDummyDriver, SDL_HINT_OVERRIDE);
      m_overrodeDriver = true;
      opened = TryOpen();
    }
    if (opened) {
      Log::Info("Audio: no device opened ({}); using the silent dummy driver", error);
    } else {
      Log::Warn("Audio: no device opened ({}); sounds are not played", SDL_GetError());
      // Without a device the override is withdrawn, so a later Open tries the normal driver choice
      // again.
      if (m_overrodeDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
      m_overrodeDriver = false;
      return;
    }
  }
  m_open = true;
  m_channels.assign(kInitialChannels, Channel{});
  Mix_AllocateChannels(kInitialChannels);
  if (synthesis == Synthesis::Now) {
    m_synth.emplace(m_rate);
    m_synth->Build(clips);
    LogOpened();
    return;
  }
  // Until the clips exist, Play judges by these names whether a clip will come or must be refused.
  for (const SoundSynth::ClipRequest& clip : clips) m_requested.insert(clip.name);
  // Captures copies, because the work may outlast both this call and the caller's list.
  const auto make = [rate = m_rate, clips] {
    SoundSynth synth(rate);
    synth.Build(clips);
    return synth;
  };
#ifdef __EMSCRIPTEN__
  // No thread: a clip a frame, from a few frames after the start.
  (void)make;
  // Stored in reverse so that pop_back takes the clips in the order requested.
  m_unmade.assign(clips.rbegin(), clips.rend());
  m_partial.emplace(m_rate);
  m_ticksBeforeMaking = kWebTicksBeforeMaking;
#else
  // The future is kept in a member; a temporary one would block in its destructor until the clips
  // were made.
  m_making = std::async(std::launch::async, make);
#endif
}

// With three clips, Ticks 1 to 10 only count down, Ticks 11 to 13 make one clip each, and the last
// of them also publishes the finished set. Until then m_synth stays empty, so no partial set is
// seen.
void MixerAudioBackend::MakeNextClip() {
  if (m_ticksBeforeMaking > 0) {
    --m_ticksBeforeMaking;
    return;
  }
  if (!m_partial) return;
  if (!m_unmade.empty()) {
    m_partial->Build({m_unmade.back()});
    m_unmade.pop_back();
  }
  if (m_unmade.empty()) {
    m_synth.emplace(std::move(*m_partial));
    m_partial.reset();
    LogOpened();
  }
}

void MixerAudioBackend::LogOpened() const {
  Log::Info("Audio: {} at {} Hz, {} channel(s), {} clips", m_driver, m_rate, m_deviceChannels,
            m_synth ? m_synth->clipCount() : 0);
}

bool MixerAudioBackend::clipsReady() {
  if (m_synth) return true;
  if (!m_making.valid()) return false;
  // A zero wait only polls, so a frame is not held up. The result can be taken once; afterwards
  // m_synth answers.
  if (m_making.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
  m_synth.emplace(m_making.get());
  LogOpened();
  return true;
}

void MixerAudioBackend::Close() {
  if (!m_open) return;
  // A synthesis still running is waited for: it owns no state of ours, only its result.
  if (m_making.valid()) m_making.wait();
  m_making = {};
  m_partial.reset();
  m_unmade.clear();
  m_requested.clear();
  m_ticksBeforeMaking = 0;
  // The order matters: voices halt before the samples they read are freed, and chunks are freed
  // while the mixer is still open. m_nextVoice is left alone, so reopening does not hand out the
  // mixer's earlier numbers again.
  Mix_HaltChannel(-1);
  m_chunks.clear();
  m_channels.clear();
  m_pending.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (m_overrodeDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  m_overrodeDriver = false;
  m_open = false;
  m_synth.reset();
  m_driver.clear();
  m_rate = 0;
  m_deviceChannels = 0;
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, float volume, float pitch, bool loop,
                                double delay) {
  if (!m_open) {
    const VoiceId voice = m_fallback.Play(clip, volume, pitch, loop, delay);
    // Keeps the mixer's numbers above those the fallback gave out, so an old handle cannot match a
    // voice started after Open.
    m_nextVoice = std::max(m_nextVoice, voice + 1);
    return voice;
  }
  const bool ready = clipsReady();
  if (ready ? !m_synth->Find(clip.name) : !m_requested.contains(clip.name)) {
    if (m_refused.insert(clip.name).second) {
      Log::Warn("Audio: no clip named \"{}\"; it is not played", clip.name);
    }
    return 0;
  }
  const VoiceId voice = m_nextVoice++;
  const int quantised = QuantisePitch(pitch);
  const float level = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  ClipCalls& calls = m_calls[clip.name];
  ++calls.plays;
  calls.lastVolume = level;
  // A play before the clips are ready is queued even with no delay; its wait of 0 makes it due on
  // the first Tick that finds them. A non-finite delay counts as none.
  if ((std::isfinite(delay) && delay > GameTime::kSlack) || !ready) {
    const double wait = std::isfinite(delay) ? std::max(0.0, delay) : 0.0;
    m_pending.push_back(Pending{voice, clip.name, level, quantised, loop, wait});
    return voice;
  }
  // The play has been tallied by now, even if no channel or chunk can be had and the caller gets
  // 0.
  return Start(voice, clip.name, level, quantised, loop) ? voice : 0;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (!m_open) return m_fallback.Stop(voice);
  // Must come before the erase and the halt, since the clip's name is looked up through the queue
  // or the sounding channel.
  if (ClipCalls* calls = CallsOf(voice)) ++calls->stops;
  std::erase_if(m_pending, [voice](const Pending& p) { return p.voice == voice; });
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  m_channels[static_cast<std::size_t>(channel)].voice = 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (!m_open) return m_fallback.SetVolume(voice, volume);
  const float level = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (ClipCalls* calls = CallsOf(voice)) {
    ++calls->volumeChanges;
    calls->lastVolume = level;
  }
  // A queued voice has no channel yet, so the new level is stored for its start.
  for (Pending& p : m_pending) {
    if (p.voice == voice) p.volume = level;
  }
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(level));
}

// A voice that has ended by itself is found in neither place, so later calls on it are not
// counted.
MixerAudioBackend::ClipCalls* MixerAudioBackend::CallsOf(VoiceId voice) {
  std::string name;
  for (const Pending& p : m_pending) {
    if (p.voice == voice) name = p.name;
  }
  if (const int channel = ChannelOf(voice); channel >= 0) {
    name = m_channels[static_cast<std::size_t>(channel)].chunk.first;
  }
  if (name.empty()) return nullptr;
  return &m_calls[name];
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  if (!m_open) return m_fallback.IsPlaying(voice);
  if (voice == 0) return false;
  const bool waiting = std::any_of(m_pending.begin(), m_pending.end(),
                                   [voice](const Pending& p) { return p.voice == voice; });
  return waiting || ChannelOf(voice) >= 0;
}

void MixerAudioBackend::Tick(double dt) {
  if (!m_open) {
    m_fallback.Tick(dt);
    m_fallback.ClearPlays();  // nobody reads them here; they would only pile up
    return;
  }
  if (!m_synth) MakeNextClip();
  // Plays asked for before the clips were made wait for them, their delays held.
  if (!clipsReady()) return;
  // A negative or non-finite delta counts as 0, so it cannot lengthen or spoil the waits.
  const double step = std::isfinite(dt) ? std::max(0.0, dt) : 0.0;
  std::vector<Pending> due;
  // Due voices leave the queue before any is started, and start in the order they were queued.
  // Overshoot is not made up: the clip begins at its first sample on this Tick.
  std::erase_if(m_pending, [&](Pending& p) {
    p.remaining -= step;
    if (p.remaining > GameTime::kSlack) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (const Pending& p : due) Start(p.voice, p.name, p.volume, p.pitch, p.loop);
}

float MixerAudioBackend::VoiceVolume(VoiceId voice) const {
  if (!m_open) return m_fallback.VoiceVolume(voice);
  for (const Pending& p : m_pending) {
    // Rounded as the mixer would, so the reading does not jump when the voice starts: 0.3 reads as
    // 38 / 128 = 0.296875 both before and after.
    if (p.voice == voice) return static_cast<float>(MixVolume(p.volume)) / MIX_MAX_VOLUME;
  }
  const int channel = ChannelOf(voice);
  if (channel < 0) return -1.0f;
  // Passing -1 asks for the volume without changing it.
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

int MixerAudioBackend::activeChannelCount() const {
  if (!m_open) return 0;
  int count = 0;
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    if (Mix_Playing(static_cast<int>(i))) ++count;
  }
  return count;
}

bool MixerAudioBackend::Start(VoiceId voice, const std::string& name, float volume, int pitch,
                              bool loop) {
  Chunk* chunk = ChunkFor(name, pitch);
  if (!chunk) return false;
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Warn("Audio: all {} channels are busy; \"{}\" is not played", kMaxChannels, name);
    return false;
  }
  // Set before playing, or the first samples could sound at the channel's previous volume.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) {
    Log::Warn("Audio: \"{}\" did not start ({})", name, Mix_GetError());
    return false;
  }
  // Recorded before trimming, so that ChunkInUse sees the new voice and its chunk is not dropped.
  m_channels[static_cast<std::size_t>(channel)] = Channel{voice, {name, pitch}};
  TrimChunks();
  return true;
}

MixerAudioBackend::Chunk* MixerAudioBackend::ChunkFor(const std::string& name, int pitch) {
  const ChunkKey key{name, pitch};
  auto it = m_chunks.find(key);
  if (it == m_chunks.end()) {
    const std::vector<std::int16_t>* mono = m_synth ? m_synth->Find(name) : nullptr;
    if (!mono || mono->empty()) return nullptr;
    auto chunk = std::make_unique<Chunk>();
    // The wrap follows how the clip was made, not the loop flag of this play, because the chunk is
    // shared by every play of that name and pitch.
    const std::vector<std::int16_t> samples = Resample(*mono, pitch, m_synth->Loops(name));
    const auto width = static_cast<std::size_t>(m_deviceChannels);
    chunk->pcm.resize(samples.size() * width);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Copies each mono sample to every device channel: in stereo, a b becomes a a b b.
      std::fill_n(chunk->pcm.begin() + static_cast<std::ptrdiff_t>(i * width), width, samples[i]);
    }
    // The mixer reads these samples in place, so pcm must not be resized from here on. The length
    // is in bytes.
    chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->pcm.data()),
                                     static_cast<Uint32>(chunk->pcm.size() * sizeof(std::int16_t)));
    if (!chunk->chunk) {
      Log::Warn("Audio: \"{}\" could not be prepared ({}); it is not played", name, Mix_GetError());
      return nullptr;
    }
    it = m_chunks.emplace(key, std::move(chunk)).first;
  }
  it->second->lastUse = ++m_useClock;
  return it->second.get();
}

bool MixerAudioBackend::ChunkInUse(const ChunkKey& key) const {
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    if (m_channels[i].voice != 0 && m_channels[i].chunk == key && Mix_Playing(static_cast<int>(i)))
      return true;
  }
  return false;
}

void MixerAudioBackend::TrimChunks() {
  // Clips at their own pitch stay; pitched copies are dropped oldest first, never while heard.
  const auto pitched = [this] {
    return static_cast<std::size_t>(
        std::count_if(m_chunks.begin(), m_chunks.end(),
                      [](const auto& e) { return e.first.second != kUnitPitch; }));
  };
  // If every pitched copy is being heard, the limit is exceeded for now and a later start trims
  // again. Freeing a chunk in use would cut its voice off.
  while (pitched() > kMaxPitchedChunks) {
    auto oldest = m_chunks.end();
    for (auto it = m_chunks.begin(); it != m_chunks.end(); ++it) {
      if (it->first.second == kUnitPitch || ChunkInUse(it->first)) continue;
      if (oldest == m_chunks.end() || it->second->lastUse < oldest->second->lastUse) oldest = it;
    }
    if (oldest == m_chunks.end()) return;
    m_chunks.erase(oldest);
  }
}

// Takes the lowest idle channel, or else doubles the table: 16 busy channels grow to 32 and
// channel 16, the first new one, is returned. At 256, or if the mixer grants fewer than asked, the
// answer is -1.
int MixerAudioBackend::FreeChannel() {
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  }
  const int count = static_cast<int>(m_channels.size());
  if (count >= kMaxChannels) return -1;
  const int grown = std::min(kMaxChannels, std::max(kInitialChannels, count * 2));
  if (Mix_AllocateChannels(grown) != grown) return -1;
  // Keeps the table as long as the mixer's channel list, since both are indexed together.
  m_channels.resize(static_cast<std::size_t>(grown));
  return count;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  // Zero marks a slot without a voice and would otherwise match one.
  if (voice == 0) return -1;
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    if (m_channels[i].voice == voice) {
      // A slot keeps its voice number after the sound ends, until the channel is reused, so the
      // mixer has the last word.
      return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    }
  }
  return -1;
}

}  // namespace zv
