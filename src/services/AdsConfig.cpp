/*
 * Loads three service keys from the JSON configuration and hands them out through static
 * accessors. The first accessor call reads the default file, unless LoadFrom has already run with
 * another path. Everything lives in one function-local static State, which each load clears and
 * refills field by field. A value enters it only after passing its own format check, so callers
 * see either a well-formed key or an empty string.
 */
#include "services/AdsConfig.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "services/ConfigFile.h"

namespace zv {
namespace {

constexpr std::size_t kSdkKeyChars = 86;
constexpr std::size_t kAdUnitIdDigits = 16;
constexpr std::size_t kMaxDeviceAnalyticsKeyChars = 128;

bool IsSdkKey(const std::string& s) {
  // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can
  // be.
  return s.size() == kSdkKeyChars && std::all_of(s.begin(), s.end(), [](char ch) {
           return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_';
         });
}

bool IsAdUnitId(const std::string& s) {
  return s.size() == kAdUnitIdDigits && std::all_of(s.begin(), s.end(), [](char ch) {
           return std::isxdigit(static_cast<unsigned char>(ch));
         });
}

bool IsDeviceAnalyticsKey(const std::string& s) {
  return !s.empty() && s.size() <= kMaxDeviceAnalyticsKeyChars &&
         std::all_of(s.begin(), s.end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
}

}  // namespace

AdsConfig::State& AdsConfig::Storage() {
  static State state;
  return state;
}

const AdsConfig::Values& AdsConfig::Current() {
  // A failed load also counts as loaded, so a missing file is tried and warned about once, not at
  // every access.
  if (!Storage().loaded) LoadFrom(DefaultPath());
  return Storage().values;
}

const std::string& AdsConfig::SdkKey() { return Current().sdkKey; }
const std::string& AdsConfig::RewardedAdUnitId() { return Current().rewardedAdUnitId; }
const std::string& AdsConfig::DeviceAnalyticsKey() { return Current().deviceAnalyticsKey; }

std::string AdsConfig::DefaultPath() { return ConfigFile::DefaultPath(); }

bool AdsConfig::LoadFrom(const std::string& path) {
  State& state = Storage();
  // Set first: a later first use must not read the default file over what is loaded here.
  state.loaded = true;
  Values& values = state.values;
  // Clearing first means that a failed or partial load leaves empty fields, not keys from an
  // earlier file.
  values = Values{};

  const std::optional<nlohmann::json> file =
      ConfigFile::ReadObject(path, "ads and device analytics stay off");
  if (!file) return false;
  const nlohmann::json& root = *file;

  bool complete = true;
  // Takes section.key if it is a string that `valid` accepts; otherwise leaves the value empty.
  // Values are never quoted in the log: they are secret keys.
  const auto take = [&](const char* section, const char* key, std::string& field,
                        const std::function<bool(const std::string&)>& valid, const char* rule,
                        const char* consequence) {
    // Null ends up as "missing" in the warning, which also covers an absent or non-object section;
    // a value of the wrong type or format is "invalid".
    const nlohmann::json* value = nullptr;
    if (const auto sec = root.find(section); sec != root.end() && sec->is_object()) {
      if (const auto it = sec->find(key); it != sec->end()) value = &*it;
    }
    if (value && value->is_string() && valid(value->get<std::string>())) {
      field = value->get<std::string>();
      return;
    }
    // One rejected value makes the result false but does not stop the rest: a 15-digit ad-unit
    // identifier is dropped while a good sdkKey stays loaded.
    complete = false;
    Log::Warn("Config {}: {}.{} is {} (expected {}); {}", path, section, key,
              value ? "invalid" : "missing", rule, consequence);
  };
  take("ads", "sdkKey", values.sdkKey, IsSdkKey, "a text of 86 letters, digits, '-' or '_'",
       "no rewarded video will load");
  take("ads", "rewardedAdUnitId", values.rewardedAdUnitId, IsAdUnitId,
       "a text of 16 hexadecimal digits", "no rewarded video will load");
  take("analytics", "deviceAnalyticsKey", values.deviceAnalyticsKey, IsDeviceAnalyticsKey,
       "a text of 1 to 128 letters and digits", "device analytics stays off");
  return complete;
}

}  // namespace zv
