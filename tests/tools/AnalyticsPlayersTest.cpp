/*
 * Stores made-up events in a collector database, reads the file back through AnalyticsPlayers and
 * checks the runs of each player and the summary over them. Each test writes inside an inner
 * scope, so the database object is gone before the reader opens its file. Read gives a JSON
 * document, or an empty result with the reason in its error argument. The directories carry the
 * process id and are cleared before use, so test processes running side by side do not share
 * files.
 */
#include "tools/AnalyticsPlayers.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tools/CollectorDatabase.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Builds the parameters as the JSON text of an array, with the level fixed at 2. The default
// distance of 0 is written out like any other, so a LEVEL_START from here also carries a distance
// and is kept out of the runs by its name alone.
CollectedEvent Event(const std::string& device, std::int64_t seq, const std::string& name,
                     const std::string& time, int distance = 0) {
  const std::string params = R"([{"name":"level","type":"int","value":2},)"
                             R"({"name":"distance","type":"int","value":)" +
                             std::to_string(distance) + "}]";
  return {device, "s", seq, "device-analytics", name, params, time};
}

/// A run's end with its upgrade levels (springboard, rocket, offline earnings), as "LEVEL_FAIL2"
/// would arrive were the game to send it.
CollectedEvent Levels(const std::string& device, std::int64_t seq, const std::string& time,
                      int jump, int rocket, int cash) {
  // Wrapping the name in std::string makes the chain a string concatenation; a literal and a char
  // pointer cannot be added.
  const auto param = [](const char* name, int value) {
    return R"({"name":")" + std::string(name) + R"(","type":"int","value":)" +
           std::to_string(value) + "}";
  };
  // The distance is fixed at 1, even beside a LEVEL_FAIL of distance 0 for the same run; the tests
  // take lost runs from the latter.
  const std::string params = "[" + param("distance", 1) + "," + param("skill_jump", jump) + "," +
                             param("skill_rocket", rocket) + "," + param("skill_cash", cash) + "]";
  return {device, "s", seq, "product-analytics", "LEVEL_FAIL2", params, time};
}

TEST(AnalyticsPlayersTest, EachDeviceIsAPlayerWithItsRunsInOrder) {
  const fs::path dir =
      fs::temp_directory_path() / ("zorvane-aplayers-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    CollectorDatabase db(dir / "events.db");
    ASSERT_TRUE(db.Store(
        {Event("a", 1, "LEVEL_START", "2027-01-03T10:00:00.000Z"),
         Event("a", 2, "LEVEL_FAIL", "2027-01-03T10:01:30.000Z", 120),
         Event("a", 3, "LEVEL_FAIL", "2027-01-03T10:03:00.000Z", 640),
         Event("a", 4, "LEVEL_FAIL", "2027-01-03T10:04:00.000Z", 700),
         Event("b", 1, "LEVEL_FAIL", "2027-01-03T11:00:00.000Z", 90),
         // A line without a distance counts no run.
         {"b", "s", 2, "device-analytics", "LEVEL_FAIL", "[]", "2027-01-03T11:01:00.000Z"}},
        "now"));
  }
  std::string error;
  const auto doc = AnalyticsPlayers::Read(dir / "events.db", error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ((*doc)["players"].size(), 2u);
  const nlohmann::json& a = (*doc)["players"][0]["runs"];
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1]["distance"], 640.0);
  // Minutes count from the player's first event: 10:00:00 to 10:03:00 gives 3.0 for the second
  // run.
  EXPECT_DOUBLE_EQ(a[1]["minute"].get<double>(), 3.0);
  EXPECT_EQ((*doc)["players"][1]["runs"].size(), 1u);
  const nlohmann::json& milestone = (*doc)["summary"][0]["milestones"]["500m"];
  // Only player a passes 500 m, first with the 640 of its second run, so the median is 2; player
  // b's best is 90 and it stays out of the median.
  EXPECT_EQ(milestone["reached"], 1);
  EXPECT_EQ(milestone["runs"]["median"], 2.0);
  // Three is the run count of player a, not the four runs of both players together.
  EXPECT_EQ((*doc)["summary"][0]["runs"], 3);
  // Without the levels of "LEVEL_FAIL2" (the game sends it nowhere yet) no first upgrade is told.
  EXPECT_FALSE((*doc)["summary"][0]["milestones"].contains("first_upgrade"));
  EXPECT_EQ((*doc)["summary"][0]["unavailable"],
            nlohmann::json::array({"missed_zones", "first_upgrade"}));

  // The temporary stream closes at the end of this statement, so the text is on disk before Read
  // opens it.
  std::ofstream(dir / "not.db") << "not a database at all, just text";
  EXPECT_FALSE(AnalyticsPlayers::Read(dir / "not.db", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

TEST(AnalyticsPlayersTest, FirstUpgradeFromTheLevelsAndEarlyTapsFromRunsOfNoDistance) {
  const fs::path dir =
      fs::temp_directory_path() / ("zorvane-aupgrade-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    CollectorDatabase db(dir / "events.db");
    ASSERT_TRUE(db.Store(
        {// a: starts with a springboard level already (kept from before), then buys a rocket
         // level before its third run; its second run never left the ramp.
         Event("a", 1, "LEVEL_START", "2027-01-03T10:00:00.000Z"),
         Event("a", 2, "LEVEL_FAIL", "2027-01-03T10:01:00.000Z", 80),
         Levels("a", 3, "2027-01-03T10:01:00.000Z", 1, 0, 0),
         Event("a", 4, "LEVEL_FAIL", "2027-01-03T10:02:00.000Z", 0),
         Levels("a", 5, "2027-01-03T10:02:00.000Z", 1, 0, 0),
         Event("a", 6, "LEVEL_FAIL", "2027-01-03T10:04:30.000Z", 95),
         Levels("a", 7, "2027-01-03T10:04:30.000Z", 1, 1, 0),
         // b: never buys; an event without all levels counts no run of the product log.
         Event("b", 1, "LEVEL_FAIL", "2027-01-03T11:00:00.000Z", 70),
         Levels("b", 2, "2027-01-03T11:00:00.000Z", 0, 0, 0),
         {"b", "s", 3, "product-analytics", "LEVEL_FAIL2",
          R"([{"name":"skill_jump","type":"int","value":5}])", "2027-01-03T11:01:00.000Z"},
         Event("b", 4, "LEVEL_FAIL", "2027-01-03T11:01:00.000Z", 0),
         Levels("b", 5, "2027-01-03T11:01:00.000Z", 0, 0, 0)},
        "now"));
  }
  std::string error;
  const auto doc = AnalyticsPlayers::Read(dir / "events.db", error);
  ASSERT_TRUE(doc) << error;
  const nlohmann::json& summary = (*doc)["summary"][0];
  const nlohmann::json& upgrade = summary["milestones"]["first_upgrade"];
  // Player b must not count: its incomplete event shows a springboard level of 5, which would look
  // like a purchase if it were taken as a run.
  EXPECT_EQ(upgrade["reached"], 1);
  // The level present at player a's first run is its starting point, not a purchase. The rocket
  // level going from 0 to 1 at the third run is the first one, at 10:04:30, 4.5 minutes after the
  // start.
  EXPECT_EQ(upgrade["runs"]["median"], 3.0);
  EXPECT_DOUBLE_EQ(upgrade["minutes"]["median"].get<double>(), 4.5);
  const nlohmann::json& lost = summary["lost_runs"];
  // One run of distance 0 from each player, out of three and two LEVEL_FAIL runs, gives the share
  // of 2 in 5.
  EXPECT_EQ(lost["early"], 2);
  // Null, not zero: a missed zone cannot be told from these events, and the summary keeps that
  // apart from none missed.
  EXPECT_TRUE(lost["missed"].is_null());
  EXPECT_DOUBLE_EQ(lost["share"].get<double>(), 2.0 / 5.0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv
