/*
 * Turns a JSON file into the game's sound settings, and those into child objects carrying audio
 * sources. The built-in table is the base: loading copies it and lays the file's values over the
 * copy field by field, so the result has the same keys in the same order whatever the file holds.
 * Problems with the file's content are logged, not thrown to the caller. A completeness flag,
 * raised once the JSON parses, drops at the first missing or faulty value.
 */
#include "content/SoundsContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace zv {
namespace {

/// A sound file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

/// The file's text, or false after logging why it could not be read.
bool ReadText(const std::string& path, std::string& text) {
  // The error_code overload reports a missing file here instead of throwing.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("Sounds {}: cannot read it ({}); using the built-in sounds", path, ec.message());
    return false;
  }
  // The limit itself still passes: 1048576 bytes are read, 1048577 are refused.
  if (size > kMaxFileBytes) {
    Log::Warn("Sounds {}: {} bytes is too large; using the built-in sounds", path, size);
    return false;
  }
  // Binary mode keeps the bytes as stored, so the offset logged for malformed JSON matches the
  // file.
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open leaves failbit set without eofbit, which this test catches.
  if (!in.good() && !in.eof()) {
    Log::Warn("Sounds {}: cannot read it; using the built-in sounds", path);
    return false;
  }
  return true;
}

/// Applies one sound's entry over its built-in settings; each faulty value logs one line.
bool ApplyEntry(const nlohmann::json& entry, const std::string& path, SoundSettings& sound) {
  if (!entry.is_object()) {
    Log::Warn("Sounds {}: \"{}\" is not an object; using its built-in settings", path, sound.key);
    return false;
  }
  bool complete = true;
  // Records the fault without leaving ApplyEntry, so the remaining fields are still read. For
  // "fall", an entry with length 2 and volume 1.5 takes the length, keeps volume 1.0, and also
  // logs the missing pitch and loop.
  const auto fault = [&](const char* field, const char* what) {
    Log::Warn("Sounds {}: \"{}\" {} {}; using the built-in value", path, sound.key, field, what);
    complete = false;
  };
  // Writes `out` only after every check has passed; until then it holds the built-in value.
  const auto number = [&](const char* field, auto valid, auto& out) {
    const auto it = entry.find(field);
    if (it == entry.end()) return fault(field, "is missing");
    if (!it->is_number()) return fault(field, "is not a number");
    const double value = it->template get<double>();
    // Valid as stored too: a pitch of 1e-300 is 0 as a float.
    const auto stored = static_cast<std::remove_reference_t<decltype(out)>>(value);
    // The double is tested too, because rounding could hide an excess: a volume of 1.00000001
    // becomes exactly 1 as a float.
    if (!valid(value) || !valid(static_cast<double>(stored)))
      return fault(field, "is out of range");
    out = stored;
  };
  const auto isLength = [](double v) { return v > 0.0 && v <= 600.0; };
  const auto isVolume = [](double v) { return v >= 0.0 && v <= 1.0; };
  const auto isPitch = [](double v) { return v > 0.0 && v <= 3.0; };
  number("length", isLength, sound.length);
  number("volume", isVolume, sound.volume);
  number("pitch", isPitch, sound.pitch);
  const auto loop = entry.find("loop");
  if (loop == entry.end()) {
    fault("loop", "is missing");
  } else if (!loop->is_boolean()) {
    fault("loop", "is not true or false");
  } else {
    sound.loop = loop->get<bool>();
  }
  return complete;
}

// Expects `complete` to be true on entry and only ever clears it.
std::vector<SoundSettings> Parsed(const nlohmann::json& root, const std::string& path,
                                  bool& complete) {
  std::vector<SoundSettings> sounds = BuiltInSounds();
  const auto list = root.is_object() ? root.find("sounds") : root.end();
  if (!root.is_object() || list == root.end() || !list->is_object()) {
    Log::Warn("Sounds {}: no \"sounds\" object; using the built-in sounds", path);
    complete = false;
    return sounds;
  }
  // Walking the built-in list rather than the file fixes the order and lets absent entries be
  // noticed.
  for (SoundSettings& sound : sounds) {
    const auto entry = list->find(sound.key);
    if (entry == list->end()) {
      Log::Warn("Sounds {}: no entry for \"{}\"; using its built-in settings", path, sound.key);
      complete = false;
    } else if (!ApplyEntry(*entry, path, sound)) {
      complete = false;
    }
  }
  // Unknown keys, such as a misspelt name, are only logged; they add no sound and leave `complete`
  // alone.
  for (const auto& item : list->items()) {
    const std::string& key = item.key();
    const bool known = std::any_of(sounds.begin(), sounds.end(),
                                   [&name = key](const SoundSettings& s) { return s.key == name; });
    if (!known) Log::Warn("Sounds {}: \"{}\" is not a sound of the game; ignored", path, key);
  }
  return sounds;
}

}  // namespace

const std::vector<SoundSettings>& BuiltInSounds() {
  // Each row gives key, length, loop, volume and pitch, in the struct's order. The table is built
  // on the first call and shared by reference; callers that change settings work on a copy.
  static const std::vector<SoundSettings> sounds = {
      {"jetpack", 1.0, true, 0.8f, 1.0f},
      {"jetpack_start", 0.8, false, 0.9f, 1.0f},
      {"start_jetpack_fx", 1.2, false, 0.8f, 1.0f},
      // Rolls until the launch or the early jump stops it.
      {"bike_moving", 1.5, true, 0.75f, 1.0f},
      {"bicycle_ring1", 0.6, false, 0.7f, 1.0f},
      {"bicycle_ring2", 0.7, false, 0.7f, 1.1f},
      {"fall", 1.0, false, 1.0f, 1.0f},
      {"stick", 0.4, false, 0.9f, 1.0f},
      {"detouch", 0.5, false, 0.9f, 1.0f},
      {"record_fx_flash", 1.5, false, 1.0f, 1.0f},
      {"4pok", 0.4, false, 0.8f, 1.0f},
      {"button_click", 0.15, false, 0.7f, 1.0f},
      {"jewel_fly", 0.3, false, 0.6f, 1.0f},
      {"jewel_shot", 0.4, false, 0.8f, 1.0f},
      // Under the menu and the run, quiet enough for every sound to cut through.
      {"music", 16.0, true, 0.3f, 1.0f},
  };
  return sounds;
}

std::string SoundsPath() { return std::string(ZORVANE_ASSETS_DIR) + "/sounds.json"; }

std::vector<SoundSettings> LoadSounds(const std::string& path, bool* complete) {
  bool allFromFile = false;
  std::vector<SoundSettings> sounds = BuiltInSounds();
  std::string text;
  if (ReadText(path, text)) {
    nlohmann::json root;
    try {
      root = nlohmann::json::parse(text);
      // Must precede the call to Parsed, which can lower the flag but not raise it.
      allFromFile = true;
      // Assigned only once Parsed returns, so an exception leaves `sounds` as the built-in list.
      sounds = Parsed(root, path, allFromFile);
    } catch (const nlohmann::json::parse_error& e) {
      Log::Warn("Sounds {}: malformed JSON at byte {}; using the built-in sounds", path, e.byte);
      allFromFile = false;
    } catch (const nlohmann::json::exception& e) {
      // A number beyond any double, and the like.
      Log::Warn("Sounds {}: {}; using the built-in sounds", path, e.what());
      allFromFile = false;
    }
  }
  // Still false here if the file could not be read, since parsing was never reached.
  if (complete) *complete = allFromFile;
  return sounds;
}

void BuildSounds(Object& soundsManObject, const std::string& path) {
  Scene& scene = soundsManObject.scene();
  // Does not ask for the completeness flag: a faulty or missing file still yields a child for
  // every built-in sound.
  for (const SoundSettings& sound : LoadSounds(path)) {
    Object& child = scene.CreateObject(sound.key, &soundsManObject);
    child.AddComponent<AudioSource>(AudioClip{sound.key, sound.length}, sound.loop, sound.volume,
                                    sound.pitch);
  }
}

void BuildSounds(Object& soundsManObject) { BuildSounds(soundsManObject, SoundsPath()); }

}  // namespace zv
