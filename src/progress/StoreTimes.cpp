/*
 * Keeps moments in the preference store as tick counts and builds countdown timers on them. A
 * timer is just its end moment, saved by SetTimer; GetTimer subtracts the present from it, so
 * nothing has to tick in between. Loading also converts an older text form the first time it meets
 * one.
 */
#include "progress/StoreTimes.h"

#include <charconv>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/PrefStore.h"
#include "progress/DateText.h"

namespace zv {
namespace {

constexpr const char* kTickPrefix = "n_";
constexpr const char* kTimerPrefix = "timer_";
/// Ticks of 9999-12-31 24:00:00, the end of the calendar a date-time can name.
constexpr std::int64_t kMaxTicks = 3'155'378'976'000'000'000;

/// A tick count written as decimal digits only, within the calendar.
bool ParseTicks(const std::string& text, std::int64_t& ticks) {
  // from_chars accepts a leading minus, so demanding a digit first is what refuses "-5".
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Refuses overflow, trailing characters as in "12ab", and counts past the calendar's end;
  // `ticks` is written on success only.
  if (ec != std::errc{} || ptr != end || value > kMaxTicks) return false;
  ticks = value;
  return true;
}

}  // namespace

void StoreTimes::SetTimer(const std::string& name, int seconds) {
  // The two prefixes add up: timer "x" is stored under "n_timer_x".
  SaveDTime(kTimerPrefix + name, Platform::Clock().Now().AddSeconds(seconds));
}

float StoreTimes::GetTimer(const std::string& name) {
  // One clock reading serves as both default and subtrahend; two readings could differ and make an
  // unset timer nonzero.
  const DateTime now = Platform::Clock().Now();
  return static_cast<float>(LoadDTime(kTimerPrefix + name, now).SecondsSince(now));
}

bool StoreTimes::HasTimer(const std::string& name) const {
  return HasSavedDTime(kTimerPrefix + name);
}

void StoreTimes::SaveDTime(const std::string& paramName, DateTime dt) {
  PrefStore& prefs = Platform::Prefs();
  prefs.SetString(kTickPrefix + paramName, std::to_string(dt.ticks));
  prefs.Save();
}

DateTime StoreTimes::LoadDTime(const std::string& paramName, DateTime def) {
  PrefStore& prefs = Platform::Prefs();
  // The old text wins over a tick value that may also exist, and is replaced by it below.
  if (prefs.HasKey(paramName)) {
    // Older versions kept the date-time as text under the bare name: move it to ticks.
    const std::string text = prefs.GetString(paramName);
    DateTime result = def;
    // Empty text gives the default without a warning.
    if (!text.empty() && !DateText::Parse(text, result)) {
      Log::Warn("Stats: unreadable date-time text under '{}'; using the default", paramName);
      result = def;
    }
    // Deleted before SaveDTime, whose Save then covers both the removal and the new key. The
    // default is stored too when the text was unreadable, so the warning does not return.
    prefs.DeleteKey(paramName);
    SaveDTime(paramName, result);
    return result;
  }
  const std::string key = kTickPrefix + paramName;
  // Passing the default as text sends a missing key through the same parse as a stored one.
  const std::string text = prefs.GetString(key, std::to_string(def.ticks));
  std::int64_t ticks = 0;
  if (!ParseTicks(text, ticks)) {
    if (m_reportedKeys.insert(key).second) {
      Log::Warn("Stats: '{}' holds no tick count; treating it as absent", key);
    }
    return def;
  }
  return DateTime{ticks};
}

bool StoreTimes::HasSavedDTime(const std::string& paramName) const {
  const PrefStore& prefs = Platform::Prefs();
  return prefs.HasKey(kTickPrefix + paramName) || prefs.HasKey(paramName);
}

}  // namespace zv
