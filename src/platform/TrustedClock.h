#pragma once

#include <functional>

#include "platform/DateTime.h"

namespace zv {

class PrefStore;

/// The trusted current time. It never reports a time earlier than the latest one it has
/// reported on this device: at start it takes the later of the system time and a stored
/// high-water mark, then adds the monotonic time elapsed since. Tests and the driver move it
/// forward with an offset.
class TrustedClock {
 public:
  /// Seconds from a monotonic source (the engine's real time since start).
  using MonotonicSource = std::function<double()>;

  /// `store` may be null (no high-water mark). `systemNow` defaults to the system's local time.
  TrustedClock(PrefStore* store, MonotonicSource monotonic,
               std::function<DateTime()> systemNow = &DateTime::SystemNowLocal);

  DateTime Now() const;
  /// Moves the clock forward (or back, for tests) by `seconds` from now on.
  void AddOffset(double seconds);
  double Offset() const { return m_offsetSeconds; }
  /// Saves the high-water mark; call at application pause and quit.
  void SaveMark();

  static constexpr const char* kMarkKey = "trusted_clock_mark";

 private:
  PrefStore* m_store = nullptr;
  MonotonicSource m_monotonic;
  DateTime m_base;
  double m_baseMonotonic = 0.0;
  double m_offsetSeconds = 0.0;
  /// The latest time reported; Now() never goes below it.
  mutable DateTime m_maxReported;
};

}  // namespace zv
