#pragma once

#include <string>
#include <vector>

namespace zv {

class Object;

/// The settings of one sound of the game, as the designers tune them.
struct SoundSettings {
  std::string key;      ///< the sound's name, its object's name and its clip's name
  double length = 1.0;  ///< clip length in seconds at pitch 1
  bool loop = false;
  float volume = 1.0f;  ///< 0..1
  float pitch = 1.0f;   ///< > 0
};

/// Every sound the game plays, with its built-in settings.
const std::vector<SoundSettings>& BuiltInSounds();

/// The designers' sound file, assets/sounds.json.
std::string SoundsPath();

/// Reads the sound settings from `path`: the built-in list with the file's values over it. A
/// missing or malformed file logs one line and gives the built-in list; a faulty value logs one
/// line and keeps its built-in value. `complete` (if given) tells whether every value came from
/// the file.
std::vector<SoundSettings> LoadSounds(const std::string& path, bool* complete = nullptr);

/// Creates one child of `soundsManObject` per sound, named by its key and carrying its
/// AudioSource, with the settings of `path`. The SoundsMan component on the object registers
/// them before its first frame.
void BuildSounds(Object& soundsManObject, const std::string& path);
/// The same with the designers' file.
void BuildSounds(Object& soundsManObject);

}  // namespace zv
