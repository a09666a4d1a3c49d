#include "ui/UiConfig.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace zv {

namespace {
/// Gesture values are three-digit numbers.
bool IsGestureValue(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<int>() >= 100 && v.get<int>() <= 999;
}
}  // namespace

UiConfig::Values& UiConfig::Current() {
  static Values values;
  if (!values.loaded) {
    values.loaded = true;
    LoadFrom(std::string(ZORVANE_ASSETS_DIR) + "/config.json");
  }
  return values;
}

int UiConfig::DebuggerGestureValue() { return Current().debugger; }
int UiConfig::AttributionDebugGestureValue() { return Current().attributionDebug; }

bool UiConfig::LoadFrom(const std::string& path) {
  Values& values = Current();
  values = Values{};
  values.loaded = true;
  std::ifstream in(path);
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("ui config: {} is not a JSON object; built-in values used", path);
    return false;
  }
  const auto section = root.find("ui");
  if (section == root.end() || !section->is_object()) {
    Log::Error("ui config: no \"ui\" section in {}; built-in values used", path);
    return false;
  }
  bool all = true;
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
  return all;
}

}  // namespace zv
