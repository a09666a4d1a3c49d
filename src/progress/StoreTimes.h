#pragma once

#include <set>
#include <string>

#include "platform/core/DateTime.h"

namespace zv {

/// Date-times kept in the preference store, as decimal ticks under "n_" + name, and the named
/// countdown timers made of them (under "timer_" + name), read against the trusted clock.
class StoreTimes {
 public:
  /// The named timer runs out `seconds` after now.
  void SetTimer(const std::string& name, int seconds);
  /// Seconds left: positive while it runs, zero or negative after, exactly 0 if never set.
  float GetTimer(const std::string& name);
  bool HasTimer(const std::string& name) const;

  /// Stores `dt` under "n_" + paramName and saves.
  void SaveDTime(const std::string& paramName, DateTime dt);
  /// The stored date-time, or `def`; an older text form under `paramName` is moved to ticks.
  /// A value that is not a tick count reads as absent (logged once a key).
  DateTime LoadDTime(const std::string& paramName, DateTime def);
  bool HasSavedDTime(const std::string& paramName) const;

 private:
  /// Keys already reported as unreadable, so a per-frame read logs once.
  std::set<std::string> m_reportedKeys;
};

}  // namespace zv
