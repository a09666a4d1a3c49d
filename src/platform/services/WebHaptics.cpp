/*
 * Turns an impact's strength into a comma-separated list of milliseconds and passes it to the
 * page's vibration call through a JavaScript bridge. Builds without Emscripten have no bridge, so
 * availability stays false and an enabled impact ends at its log line.
 */
#include "platform/services/WebHaptics.h"

#include <string>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, zorvane_can_vibrate, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
// A page that has not been touched yet may refuse; that is no fault.
EM_JS(void, zorvane_vibrate, (const char* pattern), {
  try {
    var text = UTF8ToString(pattern);
    // "40,30,20" becomes the array [40, 30, 20]; text with nothing in it becomes 0, which stops a
    // running vibration.
    navigator.vibrate(text ? text.split(',').map(Number) : 0);
  } catch (e) {}
});
// clang-format on
#endif

namespace zv {

WebHaptics::WebHaptics() {
#ifdef __EMSCRIPTEN__
  m_available = zorvane_can_vibrate() != 0;
#endif
  Log::Info("Haptics: {}", m_available ? "the browser's vibration"
                                       : "the browser cannot vibrate; impacts are only logged");
}

std::vector<unsigned> WebHaptics::PatternFor(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light:
      return {10};
    case HapticStrength::Medium:
      return {22};
    case HapticStrength::Heavy:
      // A firm knock, then a short echo.
      return {40, 30, 20};
  }
  // A value that matches no case gets the same pulse as Light.
  return {10};
}

void WebHaptics::Impact(HapticStrength strength) {
  if (!m_enabled) return;
  spdlog::debug("haptics: {} impact", HapticStrengthName(strength));
  if (!m_available) return;
  // Heavy gives "40,30,20": a comma goes in only once something precedes it.
  std::string pattern;
  for (unsigned ms : PatternFor(strength)) {
    if (!pattern.empty()) pattern += ',';
    pattern += std::to_string(ms);
  }
#ifdef __EMSCRIPTEN__
  zorvane_vibrate(pattern.c_str());
#endif
}

void WebHaptics::SetEnabled(bool enabled) {
  m_enabled = enabled;
#ifdef __EMSCRIPTEN__
  if (!enabled && m_available) zorvane_vibrate("");
#endif
}

}  // namespace zv
