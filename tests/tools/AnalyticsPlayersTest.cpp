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

CollectedEvent Event(const std::string& device, std::int64_t seq, const std::string& name,
                     const std::string& time, int distance = 0) {
  const std::string params = R"([{"name":"level","type":"int","value":2},)"
                             R"({"name":"distance","type":"int","value":)" +
                             std::to_string(distance) + "}]";
  return {device, "s", seq, "device-analytics", name, params, time};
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
  EXPECT_DOUBLE_EQ(a[1]["minute"].get<double>(), 3.0);
  EXPECT_EQ((*doc)["players"][1]["runs"].size(), 1u);
  const nlohmann::json& milestone = (*doc)["summary"][0]["milestones"]["500m"];
  EXPECT_EQ(milestone["reached"], 1);
  EXPECT_EQ(milestone["runs"]["median"], 2.0);
  EXPECT_EQ((*doc)["summary"][0]["runs"], 3);

  std::ofstream(dir / "not.db") << "not a database at all, just text";
  EXPECT_FALSE(AnalyticsPlayers::Read(dir / "not.db", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv
