/*
 * Converts between a tick count and calendar fields by way of a day number, and writes and reads
 * the text forms. DaysFromCivil and CivilFromDays count days from 1970 while ticks count from year
 * 1, so kUnixEpochDays is added in one direction and subtracted in the other. FromCivil does not
 * validate its fields; ParseRegional calls IsValidCivil before it. The round trip through
 * CivilTime keeps milliseconds and drops finer ticks.
 */
#include "platform/core/DateTime.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>

namespace zv {
namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
/// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1..12, since it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

/// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the very end.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are shifted by 399 first to round down: -1
  // gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year. (153 * n + 2) / 5 is the number of days before month n: 0 for
  // March, 31 for April, 61 for May.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146,097 days. For 1970-01-01 the first two terms are 4 * 146,097 and
  // 135,080, together 719,468, so the result is 0.
  return era * 146'097 + doe - 719'468;
}

/// Inverse of DaysFromCivil.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const std::int64_t doe = z - era * 146'097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146,096 - 100 + 4 -
  // 1 = 145,999 gives year 399; the uncorrected number would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months 10 and 11 of the March-based year are January and February, which is also why the year
  // is raised by one for them below.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

/// Reads a decimal field of `minDigits` to `maxDigits` digits at `pos`, moving past it.
bool ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& out) {
  int count = 0;
  int value = 0;
  while (count < maxDigits && pos < text.size() &&
         std::isdigit(static_cast<unsigned char>(text[pos]))) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  // Written even when the field turns out invalid, and `pos` has moved as well, so callers must
  // give up on false.
  out = value;
  // A longer run of digits than the field allows is no such field.
  const bool more = pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]));
  return count >= minDigits && !more;
}

// The position moves only on a match, which lets ParseRegional probe for the optional seconds.
bool ReadChar(std::string_view text, std::size_t& pos, char ch) {
  if (pos >= text.size() || text[pos] != ch) return false;
  ++pos;
  return true;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  return pos;
}

// Rounds down where plain division rounds towards zero: -1 / 10 gives -1 here, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

DateTime DateTime::FromCivil(const CivilTime& c) {
  const std::int64_t days = DaysFromCivil(c.year, c.month, c.day) + kUnixEpochDays;
  const std::int64_t seconds =
      days * kSecondsPerDay + std::int64_t{c.hour} * 3600 + std::int64_t{c.minute} * 60 + c.second;
  return DateTime{seconds * kTicksPerSecond + std::int64_t{c.millisecond} * kTicksPerMillisecond};
}

CivilTime DateTime::ToCivil() const {
  // Rounding down keeps the time within the day non-negative even for negative ticks: tick -1 is
  // the last tick of day -1.
  const std::int64_t dayIndex = FloorDiv(ticks, kTicksPerDay);
  std::int64_t inDay = ticks - dayIndex * kTicksPerDay;
  CivilTime c;
  CivilFromDays(dayIndex - kUnixEpochDays, c.year, c.month, c.day);
  const std::int64_t seconds = inDay / kTicksPerSecond;
  inDay -= seconds * kTicksPerSecond;
  c.hour = static_cast<int>(seconds / 3600);
  c.minute = static_cast<int>(seconds / 60 % 60);
  c.second = static_cast<int>(seconds % 60);
  c.millisecond = static_cast<int>(inDay / kTicksPerMillisecond);
  return c;
}

bool DateTime::IsValidCivil(const CivilTime& c) {
  // The month has to pass before DaysInMonth uses it as an index.
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12) return false;
  if (c.day < 1 || c.day > DaysInMonth(c.year, c.month)) return false;
  return c.hour >= 0 && c.hour < 24 && c.minute >= 0 && c.minute < 60 && c.second >= 0 &&
         c.second < 60 && c.millisecond >= 0 && c.millisecond < 1000;
}

DateTime DateTime::SystemNowLocal() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // to_time_t may round; take the milliseconds relative to the second it chose.
  auto millis = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds)).count();
  millis = millis < 0 ? 0 : (millis > 999 ? 999 : millis);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    // Without a local conversion the result is UTC in whole seconds.
    return DateTime{kUnixEpochTicks + static_cast<std::int64_t>(seconds) * kTicksPerSecond};
  }
  CivilTime c;
  c.year = local.tm_year + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  c.millisecond = static_cast<int>(millis);
  return FromCivil(c);
}

DateTime DateTime::AddSeconds(double seconds) const {
  const double delta = std::round(seconds * static_cast<double>(kTicksPerSecond));
  // Half the 64-bit range keeps the cast below defined and leaves room for the negation and
  // subtraction in the saturation checks.
  constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
  if (!(delta > -kLimit && delta < kLimit)) return *this;  // NaN or beyond any calendar
  // Saturates at the calendar's ends, so repeated additions never wrap.
  const std::int64_t d = static_cast<std::int64_t>(delta);
  // Compared by subtraction, because ticks + d could overflow before it was tested.
  if (d > 0 && ticks > kMaxTicks - d) return DateTime{kMaxTicks};
  if (d < 0 && ticks < -d) return DateTime{0};
  return DateTime{ticks + d};
}

double DateTime::SecondsSince(DateTime other) const {
  // The integers are subtracted first: present-day tick counts exceed what a double holds exactly,
  // so converting each one first would lose small differences.
  return static_cast<double>(ticks - other.ticks) / static_cast<double>(kTicksPerSecond);
}

double DateTime::DaysSince(DateTime other) const {
  return static_cast<double>(ticks - other.ticks) / static_cast<double>(kTicksPerDay);
}

std::string DateTime::ToInvariantString() const {
  const CivilTime c = ToCivil();
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour,
                c.minute, c.second);
  return text;
}

std::string DateTime::ToRegionalString() const {
  const CivilTime c = ToCivil();
  // Hours 0 and 12 both print as 12, and 13 prints as 1.
  const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", c.month, c.day, c.year, hour12,
                c.minute, c.second, c.hour < 12 ? "AM" : "PM");
  return text;
}

bool DateTime::ParseRegional(const std::string& textIn, DateTime& out) {
  const std::string_view text(textIn);
  CivilTime c;
  std::size_t pos = SkipBlanks(text, 0);
  if (!ReadNumber(text, pos, 1, 2, c.month) || !ReadChar(text, pos, '/') ||
      !ReadNumber(text, pos, 1, 2, c.day) || !ReadChar(text, pos, '/') ||
      !ReadNumber(text, pos, 4, 4, c.year)) {
    return false;
  }
  const std::size_t timeStart = SkipBlanks(text, pos);
  if (timeStart == pos) return false;  // the time is part of the general form
  pos = timeStart;
  if (!ReadNumber(text, pos, 1, 2, c.hour) || !ReadChar(text, pos, ':') ||
      !ReadNumber(text, pos, 1, 2, c.minute)) {
    return false;
  }
  // Without a second colon the seconds stay 0; a colon with no digits after it is refused.
  if (ReadChar(text, pos, ':') && !ReadNumber(text, pos, 1, 2, c.second)) return false;
  pos = SkipBlanks(text, pos);
  if (pos + 2 <= text.size()) {
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
    if ((first == 'A' || first == 'P') && second == 'M') {
      if (c.hour < 1 || c.hour > 12) return false;
      // 12 AM becomes 0, 12 PM stays 12 and 7 PM becomes 19.
      c.hour = c.hour % 12 + (first == 'P' ? 12 : 0);
      pos = SkipBlanks(text, pos + 2);
    }
  }
  // Leftover text fails here, as do an hour of 24 without a designator and a date such as 2/30.
  // `out` is written only after this check.
  if (pos != text.size() || !IsValidCivil(c)) return false;
  out = FromCivil(c);
  return true;
}

}  // namespace zv
