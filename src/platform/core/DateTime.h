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
  /// The last tick of the year 9999, where every sum of date-times stops.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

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
  /// The device region's general form, short date and long time: "M/d/yyyy h:mm:ss tt", as in
  /// "12/24/2026 7:30:06 AM". The device reports no region, so this one form is used everywhere.
  /// Fractions of a second are dropped.
  std::string ToRegionalString() const;
  /// Reads the regional general form back: "M/d/yyyy h:mm[:ss] AM|PM" (the designator in any
  /// case; without one the hour is read as 0..23). Surrounding blanks are allowed. False, with
  /// `out` untouched, for anything else or a date or time that does not exist.
  static bool ParseRegional(const std::string& text, DateTime& out);

  friend auto operator<=>(DateTime, DateTime) = default;
};

}  // namespace zv
