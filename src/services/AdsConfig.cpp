#include "services/AdsConfig.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace zv {
namespace {

/// A configuration file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr std::size_t kSdkKeyChars = 86;
constexpr std::size_t kAdUnitIdDigits = 16;
constexpr std::size_t kMaxDeviceAnalyticsKeyChars = 128;

bool IsSdkKey(const std::string& s) {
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
  if (!Storage().loaded) LoadFrom(DefaultPath());
  return Storage().values;
}

const std::string& AdsConfig::SdkKey() { return Current().sdkKey; }
const std::string& AdsConfig::RewardedAdUnitId() { return Current().rewardedAdUnitId; }
const std::string& AdsConfig::DeviceAnalyticsKey() { return Current().deviceAnalyticsKey; }

std::string AdsConfig::DefaultPath() { return std::string(ZORVANE_ASSETS_DIR) + "/config.json"; }

bool AdsConfig::LoadFrom(const std::string& path) {
  State& state = Storage();
  // Set first: a later first use must not read the default file over what is loaded here.
  state.loaded = true;
  Values& values = state.values;
  values = Values{};

  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("Config {}: cannot read it ({}); ads and device analytics stay off", path,
              ec.message());
    return false;
  }
  if (size > kMaxFileBytes) {
    Log::Warn("Config {}: {} bytes is too large; ads and device analytics stay off", path, size);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    Log::Warn("Config {}: cannot read it; ads and device analytics stay off", path);
    return false;
  }

  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's message quotes the text it read, which may be a secret key: only the place.
    Log::Warn("Config {}: malformed JSON at byte {}; ads and device analytics stay off", path,
              e.byte);
    return false;
  }
  if (!root.is_object()) {
    Log::Warn("Config {}: not a JSON object; ads and device analytics stay off", path);
    return false;
  }

  bool complete = true;
  // Takes section.key if it is a string that `valid` accepts; otherwise leaves the value empty.
  // Values are never quoted in the log: they are secret keys.
  const auto take = [&](const char* section, const char* key, std::string& field,
                        const std::function<bool(const std::string&)>& valid, const char* rule,
                        const char* consequence) {
    const nlohmann::json* value = nullptr;
    if (const auto sec = root.find(section); sec != root.end() && sec->is_object()) {
      if (const auto it = sec->find(key); it != sec->end()) value = &*it;
    }
    if (value && value->is_string() && valid(value->get<std::string>())) {
      field = value->get<std::string>();
      return;
    }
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
