/*
 * Pins down a calendar type that holds a single tick count, 10,000 ticks to the millisecond,
 * starting at 0 on 1 January of year 1. Known values fix the scale, and a walk over the calendar
 * checks the conversion to civil fields and back. Further tests cover arithmetic at the calendar's
 * ends and the two text forms, of which the regional one is also parsed. The clock test sets its
 * own time zone, because the system reading is in local time.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace zv {
namespace {

// Compares all seven fields, so a difference of one millisecond already counts.
bool SameCivil(const CivilTime& a, const CivilTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
}

TEST(DateTimeTest, CivilToTicksMatchesKnownValues) {
  struct Case {
    CivilTime civil;
    std::int64_t ticks;
  };
  // The 2000 entry shows how a value is made up: 730,178 whole days of 864,000,000,000 ticks give
  // 630,873,792,000,000,000, and 12:34:56.789 is 45,296.789 seconds, or 452,967,890,000 ticks
  // more.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0, 0}, DateTime::kUnixEpochTicks},
      {{1600, 3, 1, 0, 0, 0, 0}, 504'646'848'000'000'000},
      {{2000, 2, 29, 12, 34, 56, 789}, 630'874'244'967'890'000},
      {{2024, 3, 10, 0, 0, 0, 0}, 638'456'256'000'000'000},
      {{9999, 12, 31, 23, 59, 59, 999}, 3'155'378'975'999'990'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::FromCivil(c.civil).ticks, c.ticks) << c.civil.year;
    // Converts back from the expected ticks and not from the computed ones, so each direction is
    // tested by itself.
    EXPECT_TRUE(SameCivil(DateTime{c.ticks}.ToCivil(), c.civil)) << c.civil.year;
  }
}

TEST(DateTimeTest, EveryDayOfTheCalendarRoundTrips) {
  // Walks day by day through leap years, century rules and month ends; consecutive days are
  // exactly one day of ticks apart.
  CivilTime c{1, 1, 1, 13, 7, 9, 250};
  // Empty until the first valid day has been seen, since that day has no predecessor to compare
  // with.
  std::optional<std::int64_t> previous;
  // Visits each year up to 2100, then every 97th, ending at 9957. Past that point neighbouring
  // visits are no longer neighbouring days, so the spacing check below stops before 2100.
  for (int year = 1; year <= 9999; year += (year < 2100 ? 1 : 97)) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        c.year = year;
        c.month = month;
        c.day = day;
        // Each month is offered 31 days and the validity check drops those that do not exist. A
        // real day wrongly refused before 2100 would leave a gap of two days and fail the spacing
        // check.
        if (!DateTime::IsValidCivil(c)) continue;
        const DateTime dt = DateTime::FromCivil(c);
        ASSERT_TRUE(SameCivil(dt.ToCivil(), c)) << year << "-" << month << "-" << day;
        if (previous && year < 2100) {
          ASSERT_EQ(dt.ticks - *previous, DateTime::kTicksPerDay);
        }
        previous = dt.ticks;
      }
    }
  }
}

TEST(DateTimeTest, ValidCivilFields) {
  struct Case {
    CivilTime civil;
    bool valid;
  };
  // Each refused entry steps just past one limit. 1900 has no 29 February because it divides by
  // 100 but not by 400, while 2000 does. Second 60 is refused, so leap seconds cannot be
  // expressed.
  const Case cases[] = {
      {{2024, 2, 29, 0, 0, 0, 0}, true},    {{2023, 2, 29, 0, 0, 0, 0}, false},
      {{1900, 2, 29, 0, 0, 0, 0}, false},   {{2000, 2, 29, 0, 0, 0, 0}, true},
      {{2023, 4, 31, 0, 0, 0, 0}, false},   {{2023, 12, 31, 23, 59, 59, 999}, true},
      {{2023, 13, 1, 0, 0, 0, 0}, false},   {{2023, 0, 1, 0, 0, 0, 0}, false},
      {{2023, 1, 0, 0, 0, 0, 0}, false},    {{2023, 1, 1, 24, 0, 0, 0}, false},
      {{2023, 1, 1, 0, 60, 0, 0}, false},   {{2023, 1, 1, 0, 0, 60, 0}, false},
      {{2023, 1, 1, 0, 0, 0, 1000}, false}, {{2023, 1, 1, -1, 0, 0, 0}, false},
      {{0, 1, 1, 0, 0, 0, 0}, false},       {{10000, 1, 1, 0, 0, 0, 0}, false},
      {{1, 1, 1, 0, 0, 0, 0}, true},        {{9999, 12, 31, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::IsValidCivil(c.civil), c.valid)
        << c.civil.year << "-" << c.civil.month << "-" << c.civil.day << " " << c.civil.hour << ":"
        << c.civil.minute << ":" << c.civil.second << "." << c.civil.millisecond;
  }
}

TEST(DateTimeTest, ArithmeticAndDate) {
  const DateTime t = DateTime::FromCivil({2024, 12, 31, 23, 59, 30, 500});
  // Adding 30 seconds to 23:59:30.500 carries through every field into the next year and keeps the
  // half second.
  const DateTime later = t.AddSeconds(30.0);
  EXPECT_TRUE(SameCivil(later.ToCivil(), {2025, 1, 1, 0, 0, 0, 500}));
  EXPECT_DOUBLE_EQ(later.SecondsSince(t), 30.0);
  EXPECT_DOUBLE_EQ(t.SecondsSince(later), -30.0);
  EXPECT_DOUBLE_EQ(t.AddSeconds(-1.5).SecondsSince(t), -1.5);
  EXPECT_DOUBLE_EQ(t.AddSeconds(86'400.0 * 1.5).DaysSince(t), 1.5);
  EXPECT_TRUE(SameCivil(t.Date().ToCivil(), {2024, 12, 31, 0, 0, 0, 0}));
  EXPECT_EQ(t.Date().Date(), t.Date());
  // A NaN step leaves the time as it was.
  EXPECT_EQ(t.AddSeconds(std::nan("")), t);
  // Far moves stop at the calendar's ends instead of wrapping round.
  DateTime far = t;
  // One step is 4e18 ticks, already more than the whole calendar of about 3.16e18. Unclamped, the
  // third step would also pass the 64-bit limit of about 9.2e18.
  for (int i = 0; i < 3; ++i) far = far.AddSeconds(4e11);
  EXPECT_EQ(far.ticks, DateTime::kMaxTicks);
  EXPECT_EQ(t.AddSeconds(-4e11).ticks, 0);
}

TEST(DateTimeTest, InvariantText) {
  // The 999 milliseconds are cut off, not rounded up to second 10. The year is padded to four
  // digits, as 0007 shows.
  EXPECT_EQ(DateTime::FromCivil({2024, 3, 5, 7, 8, 9, 999}).ToInvariantString(),
            "03/05/2024 07:08:09");
  EXPECT_EQ(DateTime::FromCivil({7, 11, 25, 23, 0, 0, 0}).ToInvariantString(),
            "11/25/0007 23:00:00");
}

TEST(DateTimeTest, RegionalTextIsTheTwelveHourGeneralFormAndReadsBack) {
  // Hour 0 is written as 12 AM and hour 12 as 12 PM, while 23 becomes 11 PM. Month, day and hour
  // are not padded; minutes and seconds are.
  struct Case {
    CivilTime civil;
    const char* text;
  } cases[] = {{{2026, 12, 24, 7, 30, 6, 0}, "12/24/2026 7:30:06 AM"},
               {{2026, 1, 2, 0, 5, 0, 0}, "1/2/2026 12:05:00 AM"},
               {{2026, 1, 2, 12, 0, 59, 0}, "1/2/2026 12:00:59 PM"},
               {{2024, 2, 29, 23, 59, 59, 0}, "2/29/2024 11:59:59 PM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DateTime dt = DateTime::FromCivil(c.civil);
    EXPECT_EQ(dt.ToRegionalString(), c.text);
    DateTime read;
    ASSERT_TRUE(DateTime::ParseRegional(c.text, read));
    EXPECT_EQ(read, dt);
  }
  // The fraction of a second is not kept.
  const DateTime withMillis = DateTime::FromCivil({2026, 5, 6, 18, 1, 2, 900});
  DateTime read;
  ASSERT_TRUE(DateTime::ParseRegional(withMillis.ToRegionalString(), read));
  EXPECT_EQ(read, DateTime::FromCivil({2026, 5, 6, 18, 1, 2, 0}));
}

TEST(DateTimeTest, RegionalTextAcceptsItsVariantsAndRefusesEverythingElse) {
  // Spaces at the ends, a lower-case marker, missing seconds and a 24-hour time without a marker
  // are accepted. With a marker the hour must be 1 to 12, so both 13 PM and 0 AM fail. The month
  // comes first, which rules out 24/12.
  const std::pair<const char*, std::optional<CivilTime>> cases[] = {
      {"  12/24/2026 7:30:06 pm  ", CivilTime{2026, 12, 24, 19, 30, 6, 0}},
      {"12/24/2026 7:30 AM", CivilTime{2026, 12, 24, 7, 30, 0, 0}},
      {"12/24/2026 19:30:06", CivilTime{2026, 12, 24, 19, 30, 6, 0}},
      {"12/24/2026", std::nullopt},
      {"24/12/2026 7:30:06 AM", std::nullopt},
      {"2/30/2026 7:30:06 AM", std::nullopt},
      {"12/24/2026 13:30:06 PM", std::nullopt},
      {"12/24/2026 0:30:06 AM", std::nullopt},
      {"12/24/2026 7:60:06 AM", std::nullopt},
      {"12/24/26 7:30:06 AM", std::nullopt},
      {"12/24/2026 7:30:06 AMX", std::nullopt},
      {"12/24/20267:30:06 AM", std::nullopt},
      {"638712345678901234", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The text has no fraction of a second, so a parsed time is a multiple of 10,000,000 ticks.
    // The value 42 can therefore survive only if the parser wrote nothing.
    DateTime read{42};
    EXPECT_EQ(DateTime::ParseRegional(text, read), expected.has_value());
    EXPECT_EQ(read, expected ? DateTime::FromCivil(*expected) : DateTime{42})
        << "untouched on failure";
  }
}

/// Sets TZ for the scope of a test and restores it afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The old value is copied because setenv may invalidate the pointer from getenv. An empty
    // optional records that TZ was not set, which differs from set but empty.
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ value now; the destructor does the same after
    // restoring.
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_old) {
      setenv("TZ", m_old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> m_old;
};

TEST(DateTimeTest, SystemNowIsLocalTime) {
  // POSIX "UTC-3" means three hours east of Greenwich.
  const ScopedTimeZone zone("ZVT-3");
  using namespace std::chrono;
  // Shifts the UTC milliseconds by three hours, 10,800,000 ms, before scaling by 10,000 to ticks.
  const auto toLocalTicks = [](system_clock::time_point tp) {
    const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count();
    return DateTime::kUnixEpochTicks + (ms + 3 * 3'600'000) * 10'000;
  };
  // Two clock samples bracket the reading, so the test needs neither a fixed time nor a tolerance.
  const std::int64_t before = toLocalTicks(system_clock::now());
  const DateTime now = DateTime::SystemNowLocal();
  const std::int64_t after = toLocalTicks(system_clock::now());
  EXPECT_LE(before, now.ticks);
  EXPECT_GE(after, now.ticks);
}

}  // namespace
}  // namespace zv
