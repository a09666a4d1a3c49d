/*
 * Finds sounds by name and plays, stops or fades them on the AudioSource components of the
 * SoundsMan object's direct children. The static calls that take a name look it up through Find in
 * the shared map m_clips, which Register fills in Start, or sooner if a lookup comes first. A play
 * that would disturb the registered source goes to PlayCopy, which builds a short-lived child
 * object instead. Awake has to set _instance before a lookup can register sounds early.
 */
#include "services/SoundsMan.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace zv {

std::map<std::string, Ref<AudioSource>> SoundsMan::m_clips;
bool SoundsMan::m_sfxMute = false;
bool SoundsMan::m_musicMute = false;
SoundsMan* SoundsMan::_instance = nullptr;

SoundsMan::~SoundsMan() {
  // The check keeps an old SoundsMan from clearing the sounds of a newer one that has already
  // taken _instance.
  if (_instance == this) {
    _instance = nullptr;
    m_clips.clear();
  }
}

void SoundsMan::Awake() { _instance = this; }

void SoundsMan::Start() { Register(); }

void SoundsMan::OnDestroy() {
  if (_instance == this) {
    _instance = nullptr;
    m_clips.clear();
  }
}

void SoundsMan::Register() {
  m_clips.clear();
  for (Object* child : object().children()) {
    // A child marked for destruction must not replace a live one of the same name.
    if (child->destroying()) continue;
    if (AudioSource* source = child->GetComponent<AudioSource>()) {
      m_clips[child->name()] = Ref<AudioSource>(source);
    }
  }
  m_registered = true;
}

AudioSource* SoundsMan::Find(const std::string& name) {
  // A sound asked for before the first frame registers the sounds early.
  if (_instance && !_instance->m_registered) _instance->Register();
  const auto it = m_clips.find(name);
  return it == m_clips.end() ? nullptr : it->second.get();
}

bool SoundsMan::Play(const std::string& name, float delay) {
  if (m_sfxMute) return false;
  AudioSource* source = Find(name);
  if (!source) return false;
  if (!source->isPlaying()) {
    source->PlayDelayed(delay > 0.0f ? delay : 0.0);
  } else {
    PlayCopy(*source, 1.0f, delay);
  }
  return true;
}

bool SoundsMan::PlayPitch(const std::string& name, float pitch, float delay) {
  if (m_sfxMute) return false;
  AudioSource* source = Find(name);
  if (!source) return false;
  // A copy is used even when the sound is idle, so the registered source keeps its own pitch.
  PlayCopy(*source, pitch, delay);
  return true;
}

bool SoundsMan::Stop(const std::string& name) {
  if (m_sfxMute) return false;
  AudioSource* source = Find(name);
  if (!source) return false;
  if (source->isPlaying()) source->Stop();
  return true;
}

bool SoundsMan::Volume(const std::string& name, float volume) {
  if (m_sfxMute) return false;
  AudioSource* source = Find(name);
  if (!source) return false;
  source->SetVolume(volume);
  return true;
}

float SoundsMan::GetVolume(const std::string& name) {
  const AudioSource* source = Find(name);
  return source ? source->volume() : 0.0f;
}

Routine SoundsMan::VolumeFade(std::string name, float startVolume, float targetVolume,
                              float fadeTime) {
  // Signed: a fade from 1 to 0 over 0.5 seconds has delta -1, and a frame of 0.1 seconds moves
  // offset by -0.2. The end tests compare absolute values, so they serve both directions.
  const float delta = targetVolume - startVolume;
  float offset = 0.0f;
  for (;;) {
    const AudioSource* source = Find(name);
    if (!source) co_return;
    // A fade without a duration (or a bad one) lands on the target at once.
    if (std::fabs(offset) >= std::fabs(delta) || !(fadeTime > 0.0f)) {
      Volume(name, targetVolume);
      co_return;
    }
    offset += delta / fadeTime * source->time().deltaTime();
    // Never past the target: the last step lands on it, the next frame finishes.
    if (std::fabs(offset) > std::fabs(delta)) offset = delta;
    Volume(name, startVolume + offset);
    co_await WaitFrames(1);
  }
}

void SoundsMan::PlayCopy(AudioSource& source, float pitchFactor, float delay) {
  Object& original = source.object();
  Scene& scene = original.scene();
  Object* parent = _instance ? &_instance->object() : original.parent();
  Object& copy = scene.CreateObject(original.name() + " copy", parent);
  copy.transform().SetLocalPosition(original.transform().localPosition());
  AudioSource& copySource = copy.AddComponent<AudioSource>();
  copySource.CopySettingsFrom(source);
  copySource.SetPitch(source.pitch() * pitchFactor);
  copySource.PlayDelayed(delay > 0.0f ? delay : 0.0);
  // With a delay of 0.5 the copy goes after 2.5 seconds, however long its clip is.
  scene.Destroy(copy, (delay > 0.0f ? delay : 0.0f) + kCopyLifetime);
}

}  // namespace zv
