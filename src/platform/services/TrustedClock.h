#pragma once

#include <functional>

#include "platform/core/DateTime.h"

namespace zv {

class PrefStore;

/// The trusted current time. It does not go back when the device clock does: at start it takes
/// the later of the system time and a stored high-water mark, then adds the monotonic time
/// elapsed since. The mark is saved at start and whenever the time has moved a minute on, and
/// it is never saved more than an hour past the device clock, so no start (a developer's
/// offset, a clock set far ahead and back) can pin the time in the future: a device clock more
/// than an hour behind the mark is followed, an hour ahead of it. An offset (developers, tests)
/// moves this launch's time only; the mark never carries it.
class TrustedClock {
 public:
  /// Seconds from a monotonic source (the engine's real time since start).
  using MonotonicSource = std::function<double()>;

  /// `store` may be null (no high-water mark). `systemNow` defaults to the system's local time.
  TrustedClock(PrefStore* store, MonotonicSource monotonic,
               std::function<DateTime()> systemNow = &DateTime::SystemNowLocal);

  /// Now; saves the mark when it has moved kMarkStepSeconds on since the last save.
  DateTime Now() const;
  /// Moves the clock forward (or back, for tests) by `seconds` from now on.
  void AddOffset(double seconds);
  double Offset() const { return m_offsetSeconds; }
  /// Saves the high-water mark now (at application pause and quit, too).
  void SaveMark();
  /// The latest time that earlier launches saw (without their offsets), even where the mark has
  /// since followed the device clock back: times away are measured from it, so a clock moved
  /// forward and back again pays one absence at most. Ticks 0 on a first launch.
  DateTime LatestBeforeLaunch() const { return m_latestBefore; }

  static constexpr const char* kMarkKey = "trusted_clock_mark";
  /// The highest mark ever saved; it never goes back.
  static constexpr const char* kLatestKey = "trusted_clock_latest";
  /// The most that a saved mark, and so a start, may run ahead of the device clock.
  static constexpr double kMaxLeadSeconds = 3600.0;
  /// How far the time moves on between two saves of the mark.
  static constexpr double kMarkStepSeconds = 60.0;
  /// How far it moves on between two notes of the latest time to the browser's synchronous
  /// storage (WebStorage::NoteLastSeen); the mark's saves note it too.
  static constexpr double kNoteStepSeconds = 5.0;

 private:
  void SaveMarkAt(DateTime reported) const;
  /// The mark for a reported time: without this launch's offset, at most the lead past the
  /// device clock.
  DateTime MarkOf(DateTime reported) const;

  PrefStore* m_store = nullptr;
  MonotonicSource m_monotonic;
  std::function<DateTime()> m_systemNow;
  DateTime m_base;
  double m_baseMonotonic = 0.0;
  double m_offsetSeconds = 0.0;
  /// The latest time reported; Now() never goes below it.
  mutable DateTime m_maxReported;
  /// The reported time at the last save of the mark.
  mutable DateTime m_savedAt;
  /// The reported time at the last note of the latest time to the browser.
  mutable DateTime m_notedAt;
  /// The highest mark of earlier launches, and the highest saved so far.
  DateTime m_latestBefore;
  mutable DateTime m_latestSaved;
};

}  // namespace zv
