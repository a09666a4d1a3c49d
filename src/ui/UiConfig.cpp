/*
 * Serves interface settings from a single cached set of values, read from the default config file
 * when first asked for. The getters go through Current, which triggers that load; LoadFrom resets
 * the set to the built-in values and then overwrites each key that passes its check.
 */
#include "ui/UiConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "services/ConfigFile.h"

namespace zv {

namespace {
/// Gesture values are three-digit numbers.
bool IsGestureValue(const nlohmann::json& v) {
  // The type test comes first because get<int> throws on a string. 100 and 999 pass; 99, 300.0 and
  // "300" do not.
  return v.is_number_integer() && v.get<int>() >= 100 && v.get<int>() <= 999;
}
}  // namespace

UiConfig::Values& UiConfig::Current() {
  static Values values;
  if (!values.loaded) {
    // Set before loading, because LoadFrom calls Current again and would otherwise recurse without
    // end.
    values.loaded = true;
    LoadFrom(ConfigFile::DefaultPath());
  }
  return values;
}

int UiConfig::DebuggerGestureValue() { return Current().debugger; }
int UiConfig::AttributionDebugGestureValue() { return Current().attributionDebug; }
std::string UiConfig::SocialPageUrl() { return Current().socialPageUrl; }

bool UiConfig::LoadFrom(const std::string& path) {
  Values& values = Current();
  values = Values{};
  // The reset above also cleared this flag; left false, the next getter would load the default
  // file over these values.
  values.loaded = true;
  const std::optional<nlohmann::json> root =
      ConfigFile::ReadObject(path, "the interface keeps its built-in values");
  if (!root) return false;
  const auto section = root->find("ui");
  if (section == root->end() || !section->is_object()) {
    Log::Error("ui config: no \"ui\" section in {}; built-in values used", path);
    return false;
  }
  bool all = true;
  // Keys are judged one by one: a debugger value of 42 is refused and stays 271, the remaining
  // keys are still read, and the result is false.
  auto read = [&](const char* key, int& out) {
    const auto v = section->find(key);
    if (v != section->end() && IsGestureValue(*v)) {
      out = v->get<int>();
    } else {
      Log::Error("ui config: \"{}\" missing or not a three-digit number", key);
      all = false;
    }
  };
  read("debuggerGestureValue", values.debugger);
  read("attributionDebugGestureValue", values.attributionDebug);
  const auto url = section->find("socialPageUrl");
  if (url != section->end() && url->is_string() && Device::IsOpenableUrl(url->get<std::string>())) {
    values.socialPageUrl = url->get<std::string>();
  } else {
    Log::Error(
        "ui config: \"socialPageUrl\" missing or not an http(s) address; the built-in one "
        "is used");
    all = false;
  }
  return all;
}

}  // namespace zv
