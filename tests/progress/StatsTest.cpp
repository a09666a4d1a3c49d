/*
 * Drives Stats through its getters and setters and checks what reaches the preference store, under
 * which key and whether it was saved. The fixture installs an in-memory store, a remote service
 * and a hand-moved clock through Platform, and S() then gives the one Stats object working on
 * them. Relaunch() drops that object but keeps the store, which separates what is persisted from
 * what lives only in memory. Time moves only when a test calls Advance() or shifts the clock's
 * offset, so day counts and timers can be compared with exact values.
 */
#include "progress/Stats.h"
#include "progress/StatsDump.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/Platform.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/MemoryPrefStore.h"

namespace zv {
namespace {

/// The device clock at the test's launch, and that day's midnight.
const DateTime kLaunch = DateTime::FromCivil({2024, 3, 10, 10, 0, 0, 0});
const DateTime kLaunchDay = DateTime::FromCivil({2024, 3, 10, 0, 0, 0, 0});

// The form in which the store keeps dates and timers: the tick count as decimal text.
std::string Ticks(DateTime dt) { return std::to_string(dt.ticks); }

/// An in-memory store, a remote service without a server and a clock the test moves by hand.
class StatsTest : public ::testing::Test {
 protected:
  // An object left from an earlier test is dropped before the services change, so the first S()
  // works on this test's store and clock.
  void SetUp() override {
    Stats::ResetInstance();
    Platform::Install({.prefs = &m_prefs, .remote = &m_remote, .clock = &m_clock});
  }
  // The object goes while its services are still installed. The special skin count is static and
  // outlives the object, so a test that changed it would otherwise alter the default mask seen by
  // later ones.
  void TearDown() override {
    Stats::ResetInstance();
    Stats::SetSpecialSkinsCount(Stats::kDefaultSpecialSkinsCount);
    Platform::Uninstall();
  }

  // Asked for anew at each use, because a reference kept across Relaunch() would refer to a
  // dropped object.
  Stats& S() { return Stats::Instance(); }
  /// Seconds of real time pass.
  void Advance(double seconds) { m_monotonic += seconds; }
  /// Drops the store object as a process end would, keeping the preference store.
  void Relaunch() { Stats::ResetInstance(); }

  MemoryPrefStore m_prefs;
  RemoteSettings m_remote;
  // Declared before m_clock, whose callback reads it, so it is initialised by the time the clock
  // is constructed.
  double m_monotonic = 0.0;
  // The device time is fixed at kLaunch, so the clock's progress comes from m_monotonic alone,
  // plus any offset a test adds.
  TrustedClock m_clock{nullptr, [this] { return m_monotonic; }, [] { return kLaunch; }};
};

TEST_F(StatsTest, FirstLaunch) {
  // These are the names used by the dump, which can differ from the preference keys: "coins" here
  // is stored as "num_coins". The whole object is compared, so a property added to the dump has to
  // be added here too.
  const nlohmann::json expected = {
      {"coins", 0},
      {"Diamonds", 0},
      {"TotalCoins", 0},
      {"TotalDiamonds", 0},
      {"level", 1},
      {"MaxFlyDistance", 0.0},
      {"firstJumpLevel", 1},
      {"forwardLevel", 1},
      {"cashLevel", 1},
      {"parachuteLevel", 1},
      {"HatSkin", 0},
      {"HatSkinsOpened", 1},
      {"JetpackSkin", 0},
      {"CharSkin", 0},
      {"BikeSkin", 0},
      {"JetpackShopMask", "1"},
      {"CharShopMask", "1"},
      {"BikeShopMask", "1"},
      {"NewSkinsShopMask", "111111"},
      {"muteSFX", false},
      {"muteVibro", false},
      {"muteMusic", false},
      {"IsTutorialPassed", 0},
      {"AchivEnable", -1},
      {"AchivDistance", 0},
      {"AchivLevel", 0},
      {"AchivTramplin", 0},
      {"AchivJetpack", 0},
      {"AchivOffline", 0},
      {"AchivTotalCoins", 0},
      {"AchivTotalDiamonds", 0},
      {"AchivOpenHats", 0},
      {"AchivOpenJetpacks", 0},
      {"AchivOpenCharacters", 0},
      {"AchivOpenBikes", 0},
      {"AchivRewardedVideo", 0},
      {"scores", 0},
      {"LastDayStart", 0},
      {"DaysFromStart", 0},
  };
  EXPECT_EQ(StatsDump::ToJson(S()), expected);
  EXPECT_EQ(S().FirstStart(), kLaunchDay);
  EXPECT_EQ(m_prefs.GetString("n_first_start_day"), Ticks(kLaunchDay));
  // The first start day is both written and saved by the first use of the object, with no setter
  // called.
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());
  EXPECT_EQ(S().DaysBetweenStart(), 0);

  // The default mask has one "1" for each special skin, so a count of 3 gives "111" where the
  // default count gave six.
  Stats::SetSpecialSkinsCount(3);
  EXPECT_EQ(S().NewSkinsShopMask(), "111");

  // Negative scores are stored as 0, unlike the integer properties below, which keep a negative
  // value.
  S().scores(-5);
  EXPECT_EQ(S().scores(), 0);
  S().scores(321);
  Relaunch();
  EXPECT_EQ(S().scores(), 0) << "scores are not persisted";
}

TEST_F(StatsTest, FirstStartDayIsKeptOnLaterLaunches) {
  // Creates the object at launch time so that the first start day is stored before the clock
  // moves.
  S();
  Advance(3 * 86'400.0);
  Relaunch();
  EXPECT_EQ(S().FirstStart(), kLaunchDay);
  // From 10 March 10:00 to 13 March 10:00, counted from the stored day; had the relaunch stored a
  // new first day, this would be 0.
  EXPECT_EQ(S().DaysFromStart(), 3);
  EXPECT_EQ(m_prefs.GetString("n_first_start_day"), Ticks(kLaunchDay));
}

// One stored integer with its key, accessors and default. Getter and setter share a name in Stats,
// and the member pointer types here select the right overload.
struct IntProperty {
  const char* key;
  int (Stats::*get)() const;
  void (Stats::*set)(int);
  int def;
};

const IntProperty kIntProperties[] = {
    {"num_coins", &Stats::coins, &Stats::coins, 0},
    {"diamonds", &Stats::Diamonds, &Stats::Diamonds, 0},
    {"total_coins", &Stats::TotalCoins, &Stats::TotalCoins, 0},
    {"total_diamonds", &Stats::TotalDiamonds, &Stats::TotalDiamonds, 0},
    {"curr_level", &Stats::level, &Stats::level, 1},
    {"firstJumpDistanceLevel", &Stats::firstJumpLevel, &Stats::firstJumpLevel, 1},
    {"forwardVelocityLevel", &Stats::forwardLevel, &Stats::forwardLevel, 1},
    {"cashLevel", &Stats::cashLevel, &Stats::cashLevel, 1},
    {"parachuteLevel", &Stats::parachuteLevel, &Stats::parachuteLevel, 1},
    {"hat_skin", &Stats::HatSkin, &Stats::HatSkin, 0},
    {"hat_skins_opened", &Stats::HatSkinsOpened, &Stats::HatSkinsOpened, 1},
    {"jetpack_skin", &Stats::JetpackSkin, &Stats::JetpackSkin, 0},
    {"char_skin", &Stats::CharSkin, &Stats::CharSkin, 0},
    {"bike_skin", &Stats::BikeSkin, &Stats::BikeSkin, 0},
    {"isTutorialPassed", &Stats::IsTutorialPassed, &Stats::IsTutorialPassed, 0},
    {"achiv_enable", &Stats::AchivEnable, &Stats::AchivEnable, -1},
    {"achiv_distance", &Stats::AchivDistance, &Stats::AchivDistance, 0},
    {"achiv_level", &Stats::AchivLevel, &Stats::AchivLevel, 0},
    {"achiv_tramplin", &Stats::AchivTramplin, &Stats::AchivTramplin, 0},
    {"achiv_jetpack", &Stats::AchivJetpack, &Stats::AchivJetpack, 0},
    {"achiv_offline", &Stats::AchivOffline, &Stats::AchivOffline, 0},
    {"achiv_total_coins", &Stats::AchivTotalCoins, &Stats::AchivTotalCoins, 0},
    {"achiv_total_diamonds", &Stats::AchivTotalDiamonds, &Stats::AchivTotalDiamonds, 0},
    {"achiv_open_hats", &Stats::AchivOpenHats, &Stats::AchivOpenHats, 0},
    {"achiv_open_jetpacks", &Stats::AchivOpenJetpacks, &Stats::AchivOpenJetpacks, 0},
    {"achiv_open_characters", &Stats::AchivOpenCharacters, &Stats::AchivOpenCharacters, 0},
    {"achiv_open_bikes", &Stats::AchivOpenBikes, &Stats::AchivOpenBikes, 0},
    {"achiv_rewarded_video", &Stats::AchivRewardedVideo, &Stats::AchivRewardedVideo, 0},
};

TEST_F(StatsTest, IntegerPropertiesUseTheirKeysAndSaveAtOnce) {
  // All rows share one store, so a setter that touched another row's key would upset that row's
  // default check later on.
  for (const IntProperty& p : kIntProperties) {
    Stats& s = S();
    EXPECT_EQ((s.*p.get)(), p.def) << p.key;
    // Written behind the object's back: a getter that cached its value would still return the
    // default.
    m_prefs.SetInt(p.key, 41);
    EXPECT_EQ((s.*p.get)(), 41) << p.key << " is read from the store every time";
    // Clears the test's own unsaved write, so that the save counted below can only come from the
    // setter.
    m_prefs.Save();
    const int saves = m_prefs.SaveCount();
    (s.*p.set)(-3);
    // The fallback 999 differs from the value set, so a missing key cannot pass for a stored one.
    // For coins and diamonds, going from 41 to -3 is a fall, which leaves their totals at the
    // default 0 their own rows expect.
    EXPECT_EQ(m_prefs.GetInt(p.key, 999), -3) << p.key;
    EXPECT_EQ((s.*p.get)(), -3) << p.key;
    EXPECT_GT(m_prefs.SaveCount(), saves) << p.key;
    EXPECT_FALSE(m_prefs.HasUnsavedChanges()) << p.key;
  }
}

TEST_F(StatsTest, FlagsAndMasksUseTheirKeysAndSaveAtOnce) {
  struct BoolProperty {
    const char* key;
    bool (Stats::*get)() const;
    void (Stats::*set)(bool);
  };
  // The music first: without its own key it follows the sound's.
  const BoolProperty flags[] = {{"music_mute", &Stats::muteMusic, &Stats::muteMusic},
                                {"sfx_mute", &Stats::muteSFX, &Stats::muteSFX},
                                {"vibro_mute", &Stats::muteVibro, &Stats::muteVibro}};
  for (const BoolProperty& p : flags) {
    Stats& s = S();
    EXPECT_FALSE((s.*p.get)()) << p.key;
    (s.*p.set)(true);
    // Flags are stored as the integers 1 and 0; the fallback -1 tells a stored 0 from a key that
    // was never written.
    EXPECT_EQ(m_prefs.GetInt(p.key, -1), 1) << p.key;
    EXPECT_FALSE(m_prefs.HasUnsavedChanges()) << p.key;
    (s.*p.set)(false);
    EXPECT_EQ(m_prefs.GetInt(p.key, -1), 0) << p.key;
    m_prefs.SetInt(p.key, 5);
    EXPECT_TRUE((s.*p.get)()) << p.key << ": any non-zero value reads as true";
  }

  struct MaskProperty {
    const char* key;
    std::string (Stats::*get)() const;
    void (Stats::*set)(const std::string&);
    const char* def;
  };
  const MaskProperty masks[] = {
      {"jetpack_shop", &Stats::JetpackShopMask, &Stats::JetpackShopMask, "1"},
      {"char_shop", &Stats::CharShopMask, &Stats::CharShopMask, "1"},
      {"bike_shop", &Stats::BikeShopMask, &Stats::BikeShopMask, "1"},
      {"new_skins_shop", &Stats::NewSkinsShopMask, &Stats::NewSkinsShopMask, "111111"},
  };
  for (const MaskProperty& p : masks) {
    Stats& s = S();
    EXPECT_EQ((s.*p.get)(), p.def) << p.key;
    (s.*p.set)("0101");
    EXPECT_EQ(m_prefs.GetString(p.key), "0101") << p.key;
    EXPECT_EQ((s.*p.get)(), "0101") << p.key;
    EXPECT_FALSE(m_prefs.HasUnsavedChanges()) << p.key;
  }
}

// Only the rise over the previous balance is added to the total. Setting 100 and then 150 adds 100
// and 50; falling to 20 or setting 20 again adds nothing; going back to 150 adds 130, giving 280.
TEST_F(StatsTest, BalanceRisesCountTowardsTheTotal) {
  struct Balance {
    const char* name;
    void (Stats::*set)(int);
    int (Stats::*total)() const;
  };
  const Balance balances[] = {{"coins", &Stats::coins, &Stats::TotalCoins},
                              {"Diamonds", &Stats::Diamonds, &Stats::TotalDiamonds}};
  struct Step {
    int value;
    int total;
  };
  const Step steps[] = {{100, 100}, {150, 150}, {20, 150}, {20, 150}, {150, 280}, {-10, 280}};
  for (const Balance& b : balances) {
    Stats& s = S();
    for (const Step& step : steps) {
      (s.*b.set)(step.value);
      EXPECT_EQ((s.*b.total)(), step.total) << b.name << " set to " << step.value;
    }
  }

  // A total near the limit stays at the limit rather than wrapping negative.
  S().coins(0);
  // Replaces the total, which the step from -10 up to 0 has just raised. The next rise of 100
  // would pass INT_MAX by 95.
  S().TotalCoins(INT_MAX - 5);
  S().coins(100);
  EXPECT_EQ(S().TotalCoins(), INT_MAX);
}

TEST_F(StatsTest, SpendCoins) {
  S().coins(500);
  // The whole balance may be spent; the price need only be no greater than the balance.
  EXPECT_TRUE(S().SpendCoins(500));
  EXPECT_EQ(S().coins(), 0);

  S().coins(499);
  const int saves = m_prefs.SaveCount();
  EXPECT_FALSE(S().SpendCoins(500));
  EXPECT_EQ(S().coins(), 499);
  // The 500 set first plus the rise from 0 to 499. Spending lowers the balance but never the
  // total.
  EXPECT_EQ(S().TotalCoins(), 999);
  // A refused purchase leaves the store untouched, without even a save of unchanged values.
  EXPECT_EQ(m_prefs.SaveCount(), saves);

  EXPECT_TRUE(S().SpendCoins(0));
  EXPECT_EQ(S().coins(), 499);
}

TEST_F(StatsTest, MaxFlyDistanceOnlyRises) {
  S().MaxFlyDistance(130.0f);
  EXPECT_FLOAT_EQ(m_prefs.GetFloat("maxFly"), 130.0f);
  const int saves = m_prefs.SaveCount();
  S().MaxFlyDistance(120.5f);
  S().MaxFlyDistance(130.0f);
  EXPECT_FLOAT_EQ(S().MaxFlyDistance(), 130.0f);
  EXPECT_EQ(m_prefs.SaveCount(), saves) << "nothing is written unless the record rises";
  S().MaxFlyDistance(130.1f);
  EXPECT_FLOAT_EQ(S().MaxFlyDistance(), 130.1f);
  // Widened to double, 130.1f would print as about 130.100006, so the dump has to carry the
  // float's short decimal form.
  EXPECT_EQ(StatsDump::ToJson(S())["MaxFlyDistance"].dump(), "130.1");
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());
}

TEST_F(StatsTest, Timers) {
  // An unset timer and one that ends right now both read as 0, so HasTimer() is what tells them
  // apart.
  EXPECT_EQ(S().GetTimer("hatTimer"), 0.0f);
  EXPECT_FALSE(S().HasTimer("hatTimer"));
  EXPECT_FALSE(m_prefs.HasKey("n_timer_hatTimer")) << "reading an unset timer writes nothing";

  S().SetTimer("hatTimer", 300);
  // What is stored is the moment the timer ends, not the time left; GetTimer() subtracts the
  // current time from it.
  EXPECT_EQ(m_prefs.GetString("n_timer_hatTimer"), Ticks(kLaunch.AddSeconds(300.0)));
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());
  EXPECT_TRUE(S().HasTimer("hatTimer"));
  Advance(0.25);
  const float left = S().GetTimer("hatTimer");
  EXPECT_LT(left, 300.0f);
  EXPECT_GT(left, 299.0f);
  Advance(301.0);
  // 301.25 seconds have passed of 300, so about -1.25 is left. An expired timer is neither clamped
  // to 0 nor removed.
  EXPECT_LT(S().GetTimer("hatTimer"), 0.0f);
  EXPECT_TRUE(S().HasTimer("hatTimer"));

  // A timer set on an earlier launch keeps running on the trusted time.
  S().SetTimer("diamonds_x2", 60);
  Relaunch();
  // Exactly 60 because the clock did not move over the relaunch; the end moment came back from the
  // store.
  EXPECT_FLOAT_EQ(S().GetTimer("diamonds_x2"), 60.0f);
  EXPECT_FALSE(S().HasTimer("next_diamonds_x2"));
}

TEST_F(StatsTest, OlderTextFormMovesToTicksOnFirstRead) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // Only a real date in month/day/year order is converted. A day-first form or 30 February falls
  // back to the launch day, and either way the old key is removed and the new one saved.
  const Case cases[] = {
      {"01/15/2024 00:00:00", DateTime::FromCivil({2024, 1, 15, 0, 0, 0, 0})},
      {"", kLaunchDay},
      {"15.01.2024 00:00", kLaunchDay},
      {"02/30/2024 00:00:00", kLaunchDay},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh object and an empty store, so that nothing read for the case before
    // can answer for this one.
    Relaunch();
    m_prefs.DeleteAll();
    m_prefs.SetString("first_start_day", c.text);
    EXPECT_EQ(S().FirstStart(), c.expected) << "'" << c.text << "'";
    EXPECT_FALSE(m_prefs.HasKey("first_start_day")) << "'" << c.text << "'";
    EXPECT_EQ(m_prefs.GetString("n_first_start_day"), Ticks(c.expected)) << "'" << c.text << "'";
    EXPECT_FALSE(m_prefs.HasUnsavedChanges());
  }
  EXPECT_EQ(S().DaysFromStart(), 0);

  Relaunch();
  m_prefs.DeleteAll();
  m_prefs.SetString("first_start_day", "1/15/2024 12:00:00 AM");
  // 12:00:00 AM is midnight, and single-digit months are accepted. From 15 January to 10 March
  // 2024 are 16 + 29 + 10 = 55 days, February having 29.
  EXPECT_EQ(S().DaysFromStart(), 55);

  // Timers written in the older form.
  m_prefs.SetString("timer_rewarded_video", "03/10/2024 10:05:00");
  EXPECT_TRUE(S().HasTimer("rewarded_video"));
  // The old text gives the end as 10:05:00 and the clock stands at 10:00:00.
  EXPECT_FLOAT_EQ(S().GetTimer("rewarded_video"), 300.0f);
  EXPECT_FALSE(m_prefs.HasKey("timer_rewarded_video"));
  EXPECT_EQ(m_prefs.GetString("n_timer_rewarded_video"), Ticks(kLaunch.AddSeconds(300.0)));

  m_prefs.SetString("timer_hatTimer", "garbage");
  EXPECT_EQ(S().GetTimer("hatTimer"), 0.0f);
  EXPECT_FALSE(m_prefs.HasKey("timer_hatTimer"));
  // Unreadable text becomes a timer that ends now, so it reads as 0 and the bad text is not parsed
  // again.
  EXPECT_EQ(m_prefs.GetString("n_timer_hatTimer"), Ticks(kLaunch));
}

TEST_F(StatsTest, TickTextThatIsNotDecimalCountsAsAbsent) {
  // Trailing letters, a sign, a leading space, a hexadecimal prefix and a number too large for 64
  // bits are all refused as a whole; "12abc" does not count as 12.
  for (const char* text : {"12abc", "-100", "", " 5", "99999999999999999999999", "0x10"}) {
    Relaunch();
    m_prefs.DeleteAll();
    m_prefs.SetString("n_first_start_day", text);
    m_prefs.SetString("n_timer_x", text);
    EXPECT_EQ(S().FirstStart(), kLaunchDay) << "'" << text << "'";
    EXPECT_EQ(m_prefs.GetString("n_first_start_day"), Ticks(kLaunchDay)) << "'" << text << "'";
    EXPECT_EQ(S().GetTimer("x"), 0.0f) << "'" << text << "'";
    // Read twice on purpose: the first read must not leave behind anything that changes the
    // second.
    EXPECT_EQ(S().GetTimer("x"), 0.0f) << "'" << text << "'";
  }
  m_prefs.SetInt("n_timer_y", 1234);
  EXPECT_EQ(S().GetTimer("y"), 0.0f) << "a tick count must be text";
}

TEST_F(StatsTest, DaysTurnAtLocalMidnight) {
  S();
  // Launch is at 10:00, so 14 hours lead to midnight.
  Advance(14 * 3600.0 - 0.1);  // 23:59:59.9
  EXPECT_EQ(S().DaysFromStart(), 0);
  Advance(0.2);
  // Now 00:00:00.1 on the next day. The count turns with the calendar date, though only 14 hours
  // have passed since launch.
  EXPECT_EQ(S().DaysFromStart(), 1);
  EXPECT_EQ(S().DaysBetweenStart(), 1);
  Advance(86'400.0);
  EXPECT_EQ(S().DaysFromStart(), 2);
  Advance(86'400.0 - 0.2);
  // 23:59:59.9 on the second day, the last moment before the count would become 3.
  EXPECT_EQ(S().DaysFromStart(), 2);
}

TEST_F(StatsTest, ClockEarlierThanTheFirstStart) {
  S();
  m_clock.AddOffset(-33 * 3600.0);  // 23 hours before the first midnight
  EXPECT_LT(S().TimeNow(), S().FirstStart());
  // Less than a whole day before the first midnight still counts as 0: the division by a day
  // truncates toward zero, so -23 hours give 0, -25 give -1 and -49 give -2.
  EXPECT_EQ(S().DaysFromStart(), 0);
  m_clock.AddOffset(-2 * 3600.0);  // 25 hours before
  EXPECT_EQ(S().DaysFromStart(), -1);
  m_clock.AddOffset(-24 * 3600.0);
  EXPECT_EQ(S().DaysFromStart(), -2);
}

TEST_F(StatsTest, TemporaryVariables) {
  EXPECT_FALSE(S().GetTempVar("offer").has_value());
  EXPECT_EQ(S().GetTempVarInt("offer", 7), 7);

  S().SetTempVar("offer", 3);
  EXPECT_EQ(S().GetTempVarInt("offer", 7), 3);
  S().SetTempVar("offer", 4);
  EXPECT_EQ(S().GetTempVarInt("offer", 7), 4);

  S().SetTempVar("name", std::string("bike"));
  // std::any_cast matches the exact stored type, so the value above goes in as a std::string.
  EXPECT_EQ(std::any_cast<std::string>(S().GetTempVar("name")), "bike");
  EXPECT_EQ(S().GetTempVarInt("name", 7), 7) << "a value that is not an int gives the default";
  // A long is not converted to int, even when its value would fit.
  S().SetTempVar("wide", 5L);
  EXPECT_EQ(S().GetTempVarInt("wide", 7), 7);

  // Temporary values never touch the preference store.
  EXPECT_EQ(m_prefs.HasUnsavedChanges(), false);
  Relaunch();
  EXPECT_EQ(S().GetTempVarInt("offer", 7), 7) << "temporary values die with the store object";
}

TEST_F(StatsTest, GenericKeys) {
  EXPECT_FALSE(S().HasParam("x2_skipped"));
  EXPECT_EQ(S().GetParamInt("x2_skipped", 0), 0);
  // An absent key counts as 0, and the returned value is the one after the increment.
  EXPECT_EQ(S().ParamIncInt("x2_skipped", 1), 1);
  EXPECT_EQ(S().ParamIncInt("x2_skipped", 1), 2);
  EXPECT_EQ(m_prefs.GetInt("x2_skipped"), 2);
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());

  S().SetParam("bike_showed", "0110");
  EXPECT_EQ(S().GetParamStr("bike_showed", "0"), "0110");
  EXPECT_EQ(S().GetParamStr("char_showed", "0"), "0");
  S().SetParam("rateus_next", 4);
  EXPECT_TRUE(S().HasParam("rateus_next"));
  EXPECT_EQ(S().GetParamInt("rateus_next", 0), 4);
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());

  S().SetParam("big", INT_MAX - 1);
  // The sum would be INT_MAX + 4 and stops at the limit.
  EXPECT_EQ(S().ParamIncInt("big", 5), INT_MAX);
}

TEST_F(StatsTest, RemoteValuesWithDefaults) {
  EXPECT_EQ(S().GetRemoteInt("jewels_per_day", 10), 10);
  EXPECT_FLOAT_EQ(S().GetRemoteFloat("parachute_fly_time", 2.0f), 2.0f);
  EXPECT_FALSE(S().GetRemoteBool("vibration_rocket", false));
  EXPECT_EQ(S().GetRemoteStr("ab_group", "default"), "default");

  m_remote.Set("jewels_per_day", 25);
  m_remote.Set("parachute_fly_time", 2.5);
  m_remote.Set("vibration_rocket", true);
  m_remote.Set("ab_group", "b");
  m_remote.Set("shop_visible_level", "three");
  EXPECT_EQ(S().GetRemoteInt("jewels_per_day", 10), 25);
  EXPECT_FLOAT_EQ(S().GetRemoteFloat("parachute_fly_time", 2.0f), 2.5f);
  EXPECT_TRUE(S().GetRemoteBool("vibration_rocket", false));
  EXPECT_EQ(S().GetRemoteStr("ab_group", "default"), "b");
  // Text where a number is asked for gives the caller's default, just as an absent key does.
  EXPECT_EQ(S().GetRemoteInt("shop_visible_level", 3), 3);

  // After the store object is dropped its completion handler must be gone.
  Relaunch();
  // Changes the service while no Stats object exists; a handler still registered would run on the
  // dropped one.
  m_remote.Set("jewels_per_day", 30);
  EXPECT_EQ(S().GetRemoteInt("jewels_per_day", 10), 30);
}

}  // namespace
}  // namespace zv
