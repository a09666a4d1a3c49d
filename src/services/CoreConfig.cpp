#include "services/CoreConfig.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "services/ConfigFile.h"

namespace zv {
namespace {

constexpr std::size_t kAppIdDigits = 10;
constexpr std::size_t kAttributionKeyChars = 22;
constexpr std::size_t kMaxBundleChars = 255;

bool IsBundleId(const std::string& s) {
  // It goes into the store page's query, so only characters that need no escaping.
  return !s.empty() && s.size() <= kMaxBundleChars && std::all_of(s.begin(), s.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || c == '.' || c == '_';
  });
}

bool IsAppId(const std::string& s) {
  return s.size() == kAppIdDigits && std::all_of(s.begin(), s.end(), [](char ch) {
           return std::isdigit(static_cast<unsigned char>(ch));
         });
}

bool IsAttributionKey(const std::string& s) {
  return s.size() == kAttributionKeyChars && std::all_of(s.begin(), s.end(), [](char ch) {
           return std::isalnum(static_cast<unsigned char>(ch));
         });
}

/// An http(s) address with a host and no query or fragment, so that a path can follow it.
bool IsStoreAddress(const std::string& s) {
  return Device::IsOpenableUrl(s) && s.find_first_of("?#") == std::string::npos;
}

std::string WithoutTrailingSlashes(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

CoreConfig::State& CoreConfig::Storage() {
  static State state;
  return state;
}

const CoreConfig::Values& CoreConfig::Current() {
  if (!Storage().loaded) LoadFrom(DefaultPath());
  return Storage().values;
}

const std::string& CoreConfig::BundleAndroid() { return Current().bundleAndroid; }
const std::string& CoreConfig::BundleIOS() { return Current().bundleIOS; }
const std::string& CoreConfig::AppID_IOS() { return Current().appIdIOS; }
const std::string& CoreConfig::AttributionKey() { return Current().attributionKey; }
const std::string& CoreConfig::StoreWebAddress() { return Current().storeWebAddress; }

std::string CoreConfig::GetMyURL() {
  return StoreWebAddress() + "/store/apps/details?id=" + BundleAndroid();
}

std::string CoreConfig::DefaultPath() { return ConfigFile::DefaultPath(); }

bool CoreConfig::LoadFrom(const std::string& path) {
  State& state = Storage();
  // Set first: a later first use must not read the default file over what is loaded here.
  state.loaded = true;
  Values& values = state.values;
  values = Values{};

  const std::optional<nlohmann::json> file =
      ConfigFile::ReadObject(path, "using the built-in configuration");
  if (!file) return false;
  const nlohmann::json& root = *file;
  const auto core = root.is_object() ? root.find("core") : root.end();
  if (!root.is_object() || core == root.end() || !core->is_object()) {
    Log::Warn("Config {}: no \"core\" object; using the built-in configuration", path);
    return false;
  }

  bool complete = true;
  // Takes core[key] if it is a string that `valid` accepts; otherwise keeps the built-in value.
  // Values are never quoted in the log: one of them is a secret key.
  const auto take = [&](const char* key, std::string& field,
                        const std::function<bool(const std::string&)>& valid, const char* rule,
                        const char* fallback) {
    const auto it = core->find(key);
    if (it != core->end() && it->is_string() && valid(it->get<std::string>())) {
      field = it->get<std::string>();
      return;
    }
    complete = false;
    Log::Warn("Config {}: core.{} is {} (expected {}); {}", path, key,
              it == core->end() ? "missing" : "invalid", rule, fallback);
  };
  take("bundleAndroid", values.bundleAndroid, IsBundleId, "letters, digits, '.' or '_'",
       "using the built-in identifier");
  take("bundleIOS", values.bundleIOS, IsBundleId, "letters, digits, '.' or '_'",
       "using the built-in identifier");
  take("appIdIOS", values.appIdIOS, IsAppId, "a text of 10 digits",
       "using the built-in identifier");
  take("attributionKey", values.attributionKey, IsAttributionKey, "a text of 22 letters and digits",
       "attribution has no key");
  take("storeWebAddress", values.storeWebAddress, IsStoreAddress,
       "an http or https address without query", "using the built-in address");
  // The address keeps its host: IsStoreAddress required one.
  values.storeWebAddress = WithoutTrailingSlashes(values.storeWebAddress);
  return complete;
}

}  // namespace zv
