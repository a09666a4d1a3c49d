#pragma once

#include <cstdint>
#include <string>

namespace zv {

/// Civil (calendar) fields of a date-time, proleptic Gregorian, no time zone.
struct CivilTime {
  int year = 1;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

/// A local date-time as a count of 100 ns ticks since 0001-01-01 00:00:00 (no time zone).
struct DateTime {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  /// Ticks of 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  std::int64_t ticks = 0;

  static DateTime FromCivil(const CivilTime& c);
  CivilTime ToCivil() const;
  /// Whether the fields name a real calendar date and clock time.
  static bool IsValidCivil(const CivilTime& c);

  /// The current local time of the system clock (not trusted: see TrustedClock).
  static DateTime SystemNowLocal();

  /// Midnight at the start of this date-time's day.
  DateTime Date() const { return DateTime{ticks - ticks % kTicksPerDay}; }
  DateTime AddSeconds(double seconds) const;
  /// (this - other) in seconds and in fractional days.
  double SecondsSince(DateTime other) const;
  double DaysSince(DateTime other) const;

  /// The culture-independent text form "MM/dd/yyyy HH:mm:ss".
  std::string ToInvariantString() const;

  friend auto operator<=>(DateTime, DateTime) = default;
};

}  // namespace zv
