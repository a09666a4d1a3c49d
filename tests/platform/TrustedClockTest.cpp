#include "platform/services/TrustedClock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/store/MemoryPrefStore.h"

namespace zv {
namespace {

const DateTime kNoon = DateTime::FromCivil({2024, 3, 10, 12, 0, 0, 0});

/// A system clock and a monotonic source that the test sets by hand.
class TrustedClockTest : public ::testing::Test {
 protected:
  TrustedClock MakeClock(PrefStore* store) {
    return TrustedClock(
        store, [this] { return m_monotonic; }, [this] { return m_system; });
  }

  MemoryPrefStore m_store;
  DateTime m_system = kNoon;
  double m_monotonic = 1000.0;
};

TEST_F(TrustedClockTest, AdvancesWithTheMonotonicSourceOnly) {
  TrustedClock clock = MakeClock(&m_store);
  const int saves = m_store.SaveCount();
  EXPECT_EQ(clock.Now(), kNoon);
  m_monotonic += 30.0;
  EXPECT_EQ(clock.Now(), kNoon.AddSeconds(30.0));
  EXPECT_EQ(m_store.SaveCount(), saves) << "the mark is written once a minute, not at each read";
  m_monotonic += 60.5;
  m_system = kNoon.AddSeconds(-7200.0);  // the device clock is set back meanwhile
  EXPECT_EQ(clock.Now(), kNoon.AddSeconds(90.5));
}

TEST_F(TrustedClockTest, TheLatestTimeSeenStaysWhenTheMarkFollowsTheDeviceClockBack) {
  EXPECT_EQ(MakeClock(&m_store).LatestBeforeLaunch(), DateTime{})
      << "a first launch has seen nothing";
  const DateTime ahead = kNoon.AddSeconds(30.0 * 86400.0);
  m_system = ahead;
  { MakeClock(&m_store).SaveMark(); }
  m_system = kNoon;  // set back a month
  {
    TrustedClock back = MakeClock(&m_store);
    EXPECT_EQ(back.LatestBeforeLaunch(), ahead);
    EXPECT_LT(back.Now(), ahead) << "the clock itself follows the device";
    back.SaveMark();
  }
  m_system = ahead.AddSeconds(10.0);  // forward again
  EXPECT_EQ(MakeClock(&m_store).LatestBeforeLaunch(), ahead) << "the latest never goes back";
}

TEST_F(TrustedClockTest, NeverReportsAnEarlierTime) {
  TrustedClock clock = MakeClock(nullptr);
  m_monotonic += 60.0;
  const DateTime reported = clock.Now();
  m_monotonic -= 30.0;  // a misbehaving source
  EXPECT_EQ(clock.Now(), reported);
  m_monotonic += 40.0;
  EXPECT_EQ(clock.Now(), kNoon.AddSeconds(70.0));
}

TEST_F(TrustedClockTest, MarkCarriesTheTimeAcrossLaunchesWhenTheDeviceClockGoesBack) {
  {
    TrustedClock first = MakeClock(&m_store);
    m_monotonic += 3600.0;
    m_system = m_system.AddSeconds(3600.0);
    first.SaveMark();
  }
  EXPECT_FALSE(m_store.HasUnsavedChanges());
  EXPECT_EQ(m_store.GetString(TrustedClock::kMarkKey),
            std::to_string(kNoon.AddSeconds(3600.0).ticks));

  // Next launch: the device clock is set back half an hour and the monotonic source restarted.
  m_system = kNoon.AddSeconds(1800.0);
  m_monotonic = 5.0;
  TrustedClock second = MakeClock(&m_store);
  EXPECT_EQ(second.Now(), kNoon.AddSeconds(3600.0));
  m_monotonic += 10.0;
  EXPECT_EQ(second.Now(), kNoon.AddSeconds(3610.0));

  // A device clock ahead of the mark wins.
  m_system = kNoon.AddSeconds(86'400.0);
  TrustedClock third = MakeClock(&m_store);
  EXPECT_EQ(third.Now(), kNoon.AddSeconds(86'400.0));
}

TEST_F(TrustedClockTest, NoStartPinsTheTimeInTheFuture) {
  {
    // A start far ahead (a developer's offset) leaves the mark where the device's time is.
    TrustedClock far = MakeClock(&m_store);
    far.AddOffset(3'000'000'000.0);
    EXPECT_EQ(far.Now(), kNoon.AddSeconds(3'000'000'000.0));
    far.SaveMark();
    EXPECT_EQ(m_store.GetString(TrustedClock::kMarkKey), std::to_string(kNoon.ticks));
  }
  m_monotonic = 1.0;
  TrustedClock next = MakeClock(&m_store);
  EXPECT_EQ(next.Now(), kNoon);

  // A mark far ahead of the device clock (a clock set ahead and back, or an older save) is
  // recovered from: the device clock is followed, the lead ahead of it, and the mark rewritten.
  m_store.SetString(TrustedClock::kMarkKey, std::to_string(kNoon.AddSeconds(3e9).ticks));
  TrustedClock recovered = MakeClock(&m_store);
  EXPECT_EQ(recovered.Now(), kNoon.AddSeconds(TrustedClock::kMaxLeadSeconds));
  EXPECT_EQ(m_store.GetString(TrustedClock::kMarkKey),
            std::to_string(kNoon.AddSeconds(TrustedClock::kMaxLeadSeconds).ticks));
}

TEST_F(TrustedClockTest, TheMarkIsSavedAsTheTimeMovesSoAKillLosesAMinuteAtMost) {
  TrustedClock clock = MakeClock(&m_store);
  for (int minute = 1; minute <= 3; ++minute) {
    m_monotonic += 61.0;
    m_system = m_system.AddSeconds(61.0);
    clock.Now();
    EXPECT_EQ(m_store.GetString(TrustedClock::kMarkKey),
              std::to_string(kNoon.AddSeconds(61.0 * minute).ticks));
  }
}

TEST_F(TrustedClockTest, UnreadableMarkIsIgnored) {
  for (const char* text : {"", "soon", "12x", "-5", "99999999999999999999999", " 1"}) {
    m_store.SetString(TrustedClock::kMarkKey, text);
    TrustedClock clock = MakeClock(&m_store);
    EXPECT_EQ(clock.Now(), kNoon) << "'" << text << "'";
  }
  m_store.DeleteKey(TrustedClock::kMarkKey);
  m_store.SetInt(TrustedClock::kMarkKey, 42);
  EXPECT_EQ(MakeClock(&m_store).Now(), kNoon);
}

TEST_F(TrustedClockTest, OffsetMovesTheClockBothWays) {
  TrustedClock clock = MakeClock(&m_store);
  clock.AddOffset(3600.0);
  EXPECT_DOUBLE_EQ(clock.Offset(), 3600.0);
  EXPECT_EQ(clock.Now(), kNoon.AddSeconds(3600.0));
  m_monotonic += 1.0;
  EXPECT_EQ(clock.Now(), kNoon.AddSeconds(3601.0));
  clock.AddOffset(-7200.0);
  EXPECT_EQ(clock.Now(), kNoon.AddSeconds(-3599.0));

  // The offset moves this launch only: the mark, and so the next launch, go without it.
  clock.AddOffset(7200.0);
  clock.SaveMark();
  m_system = kNoon.AddSeconds(1.0);
  EXPECT_EQ(MakeClock(&m_store).Now(), kNoon.AddSeconds(1.0));
}

TEST_F(TrustedClockTest, SaveMarkWithoutAStoreDoesNothing) {
  TrustedClock clock = MakeClock(nullptr);
  clock.SaveMark();
  EXPECT_EQ(clock.Now(), kNoon);
}

}  // namespace
}  // namespace zv
