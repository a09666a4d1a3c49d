// The progression simulator: the milestone rules over made-up players, and the tool itself on
// a few short players: its files and plots, a comparison of two settings, and bad input.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/BalanceReport.h"
#include "tools/CollectorDatabase.h"
#include "tools/PlayerSimulation.h"

namespace zv {
namespace {

// The best distance, the upgrades bought and the minute are running values as they stand after the
// run, so a caller must not let them fall from one run to the next. Each run earns 100 coins,
// which keeps the coin rates easy to work out.
RunRecord MadeRun(int run, float distance, int level, float best, int bought, double minute) {
  RunRecord r;
  r.run = run;
  r.distance = distance;
  r.level = level;
  r.best = best;
  r.upgradesBought = bought;
  r.minute = minute;
  r.coinsEarned = 100;
  return r;
}

TEST(BalanceReport, MilestonesAreTheFirstRunsThatReachThem) {
  SeedResult player;
  player.parachuteDistance = 600.0f;
  player.boosterLevel = 3;
  player.runs = {MadeRun(1, 80, 2, 80, 0, 0.5), MadeRun(2, 520, 3, 520, 0, 1.0),
                 MadeRun(3, 400, 4, 520, 1, 1.5), MadeRun(4, 650, 5, 650, 2, 2.0)};
  // The parachute at 600 waits for the 650 of run 4. The booster level of 3 gives run 3, whose
  // level is 4, and not run 2, whose level is 3.
  const struct {
    const char* milestone;
    int run;
  } cases[] = {{"first_upgrade", 3}, {"500m", 2}, {"parachute", 4}, {"booster_level", 3}};
  for (const auto& c : cases)
    EXPECT_EQ(BalanceReport::RunReaching(player, c.milestone), c.run) << c.milestone;

  // The copy keeps the thresholds. Only the runs and the seed differ, so both players fall into
  // one row of the summary.
  SeedResult never = player;
  never.runs = {MadeRun(1, 80, 2, 80, 0, 0.5)};
  never.seed = 2;
  const nlohmann::json summary = BalanceReport::Summary({player, never});
  ASSERT_EQ(summary.size(), 1u);
  const nlohmann::json& m = summary[0]["milestones"]["500m"];
  EXPECT_EQ(m["reached"], 1) << "the player that never flew 500 m is not in the median";
  EXPECT_EQ(m["runs"]["median"], 2.0);
  EXPECT_EQ(m["minutes"]["median"], 1.0);
  // 400 coins in 2 minutes, and 100 in half a minute.
  EXPECT_EQ(summary[0]["coins_per_minute"]["median"], 200.0);
}

TEST(BalanceReport, TheLongestWaitBetweenUpgradesCountsFromTheFirstPurchaseToTheLastRun) {
  const auto player = [](std::vector<int> bought) {
    SeedResult p;
    for (std::size_t i = 0; i < bought.size(); ++i)
      p.runs.push_back(MadeRun(static_cast<int>(i) + 1, 100, 1, 100, bought[i], 0.1 * i));
    return p;
  };
  // A purchase is a run whose total is higher than the one before it. For 3, 3, 5, 5, 5, 6 these
  // are runs 1, 3 and 6, so the waits are 2 and 3 runs and the longest is 3. With no purchase at
  // all the wait is the whole span.
  const struct {
    std::vector<int> bought;  // upgrades bought after each run
    int through;
    int wait;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6}, 6, 1},  // one every run
      {{0, 1, 1, 2, 2, 3}, 6, 2},  // every second run
      {{1, 1, 1, 1, 2, 3}, 6, 4},  // the long wait in the middle
      {{1, 2, 2, 2, 2, 2}, 6, 4},  // still waiting at the last run
      {{1, 2, 2, 2, 2, 2}, 3, 1},  // ... but not yet at run 3
      {{0, 0, 0, 0, 0, 0}, 6, 6},  // nothing bought
      {{3, 3, 5, 5, 5, 6}, 6, 3},  // several at once count as one purchase
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BalanceReport::LongestUpgradeWait(player(c.bought), c.through), c.wait)
        << ::testing::PrintToString(c.bought) << " through " << c.through;
  }
}

TEST(BalanceReport, CasualTapsFollowTheirChances) {
  SimulationConfig config;
  config.casualPerfect = 0.25;
  config.casualGood = 0.5;
  // The chances are stacked from zero: below 0.25 is perfect, from there to 0.25 + 0.5 = 0.75 is
  // good, and the rest is the weakest tap. Each limit belongs to the range above it, and these
  // values are exact in binary, so the limits themselves can be tested.
  const struct {
    double u;
    float factor;
  } cases[] = {{0.0, 1.0f},     {0.2499, 1.0f}, {0.25, 0.75f},
               {0.7499, 0.75f}, {0.75, 0.5f},   {0.999, 0.5f}};
  for (const auto& c : cases)
    EXPECT_EQ(PlayerSimulation::CasualFactor(config, c.u), c.factor) << c.u;

  config.casualEarlyTaps = 0.1;
  config.casualMissedZones = 0.05;
  // Early taps take the range below 0.1 and missed zones the next 0.05. That sum is not exact in
  // binary, so the upper limit is tested just beside 0.15 and not on it.
  const struct {
    double u;
    RunLoss loss;
  } losses[] = {{0.0, RunLoss::Early},     {0.0999, RunLoss::Early}, {0.1, RunLoss::Missed},
                {0.1499, RunLoss::Missed}, {0.1501, RunLoss::None},  {0.999, RunLoss::None}};
  for (const auto& c : losses) EXPECT_EQ(PlayerSimulation::CasualLoss(config, c.u), c.loss) << c.u;
}

/// The tool in a directory of its own.
class BalanceTool : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run at the same time out of each other's
  // files.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvane-balance-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// Runs the tool; its exit code, with standard error in `err`.
  int Tool(const std::string& args) {
    // The paths are quoted for the shell, while the arguments go in as they are so that one string
    // can hold several options; a caller has to quote a path with spaces itself. Standard error
    // goes through a file because std::system returns only a status, and each call overwrites that
    // file.
    const std::string command = std::string(ZORVANE_BALANCE_BINARY) + " --out '" +
                                (dir / "out").string() + "' " + args + " >/dev/null 2>'" +
                                (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "err.txt");
    std::ostringstream text;
    text << in.rdbuf();
    err = text.str();
    // A tool ended by a signal gives -1, which matches neither the 0 nor the 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Parsing without exceptions turns an absent or broken file into a discarded value. Calls of the
  // tool within one test share the output directory, so this reads what the latest one left there.
  nlohmann::json Result() const {
    std::ifstream in(dir / "out" / "balance.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::vector<std::string> CsvRows() const {
    std::ifstream in(dir / "out" / "balance.csv");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  // The file's name without its extension is what the report calls these settings, so the name
  // matters to a caller that looks them up.
  std::string Settings(const std::string& name, const std::string& json) const {
    const std::filesystem::path p = dir / name;
    std::ofstream(p) << json;
    return p.string();
  }

  std::filesystem::path dir;
  std::string err;
};

TEST_F(BalanceTool, ShortPlayersGiveRowsSummaryAndPlots) {
  ASSERT_EQ(Tool("--runs 3 --seeds 2 --jobs 2 --policy casual,always-video --session-runs 2"), 0)
      << err;
  // A header and three runs for each of two players: two policies with --seeds 2 give two players
  // here, not four.
  EXPECT_EQ(CsvRows().size(), 1u + 2 * 3);
  const nlohmann::json doc = Result();
  ASSERT_FALSE(doc.is_discarded());
  EXPECT_EQ(doc["speed"]["runs"], 6);
  ASSERT_EQ(doc["players"].size(), 2u);
  for (const nlohmann::json& player : doc["players"]) {
    ASSERT_EQ(player["runs"].size(), 3u);
    for (const nlohmann::json& run : player["runs"]) {
      EXPECT_TRUE(run["ended"].get<bool>());
      EXPECT_GT(run["coins_earned"].get<int>(), 0);
      const float f = run["launch_factor"].get<float>();
      // A lost run has no launch, so its factor is 0 and the distance and factor checks below do
      // not apply to it.
      if (!run["lost"].get<std::string>().empty()) {
        EXPECT_EQ(f, 0.0f);
        continue;
      }
      EXPECT_GT(run["distance"].get<float>(), 5.0f);
      EXPECT_TRUE(f == 1.0f || f == 0.75f || f == 0.5f) << f;
    }
    // The minutes of play only grow.
    EXPECT_LT(player["runs"][0]["minute"].get<double>(), player["runs"][2]["minute"].get<double>());
  }
  EXPECT_TRUE(doc["summary"][0]["milestones"].contains("parachute"));
  for (const char* png :
       {"balance-distance.png", "balance-progress.png", "balance-milestones.png"}) {
    // The size shows that an image was written, not what it draws.
    EXPECT_GT(std::filesystem::file_size(dir / "out" / png), 1000u) << png;
  }
}

TEST_F(BalanceTool, CasualPlayersLoseRunsTooEarlyOrByMissingTheZone) {
  for (const char* loss : {"early", "missed"}) {
    // A share of 1 beside a share of 0 decides each run whatever the random draw, so the result
    // does not hang on the seed.
    const std::string shares = std::string(loss) == "early" ? "--early-taps 1 --missed-zones 0"
                                                            : "--early-taps 0 --missed-zones 1";
    ASSERT_EQ(Tool("--runs 2 --seeds 1 --no-plots --policy casual " + shares), 0) << err;
    const nlohmann::json doc = Result();
    for (const nlohmann::json& run : doc["players"][0]["runs"]) {
      EXPECT_EQ(run["lost"], loss);
      EXPECT_TRUE(run["ended"].get<bool>()) << "a lost run ends and pays";
      EXPECT_LT(run["distance"].get<float>(), 10.0f) << loss;
    }
    EXPECT_EQ(doc["summary"][0]["lost_runs"][loss], 2);
    EXPECT_EQ(doc["summary"][0]["lost_runs"]["share"], 1.0);
  }
  // Either share alone would be accepted; it is their sum of 1.2 that is refused.
  EXPECT_EQ(Tool("--runs 1 --seeds 1 --early-taps 0.6 --missed-zones 0.6"), 2);
  EXPECT_NE(err.find("exceed every run"), std::string::npos) << err;
}

TEST_F(BalanceTool, ComparedSettingsPlayTheSameSeedsSideBySide) {
  // Settings that change nothing give the very same players, from processes of their own.
  ASSERT_EQ(
      Tool("--runs 2 --seeds 1 --no-plots --compare defaults " + Settings("empty.json", "{}")), 0)
      << err;
  std::vector<std::string> rows = CsvRows();
  ASSERT_EQ(rows.size(), 5u);
  // Rows 1 and 2 are the defaults and rows 3 and 4 the other settings, so run i is compared with
  // row i + 2. The text before the first comma is left out because the settings' names differ
  // there.
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(rows[static_cast<std::size_t>(i)].substr(rows[static_cast<std::size_t>(i)].find(',')),
              rows[static_cast<std::size_t>(i + 2)].substr(
                  rows[static_cast<std::size_t>(i + 2)].find(',')));
  }
  // Dearer record diamonds show in the second settings only.
  ASSERT_EQ(Tool("--runs 1 --seeds 1 --no-plots --compare defaults " +
                 Settings("rich.json", R"({"jewels_per_day": 40})")),
            0)
      << err;
  const nlohmann::json doc = Result();
  ASSERT_EQ(doc["summary"].size(), 2u);
  EXPECT_EQ(doc["summary"][1]["settings"], "rich");
  // With the same seed the first run is the same in both, so a setting of 40 shows as exactly four
  // times the diamonds.
  EXPECT_EQ(doc["players"][0]["runs"][0]["diamonds"].get<int>() * 4,
            doc["players"][1]["runs"][0]["diamonds"].get<int>());
}

TEST_F(BalanceTool, RealPlayersFromACollectorDrawAloneAndBesideASimulation) {
  {
    CollectorDatabase db(dir / "events.db");
    std::vector<CollectedEvent> events;
    // The run number also serves as the sequence number, the minute and the distance in hundreds.
    // It has to stay a single digit for the time text to remain valid, and the best distance of
    // 400 keeps both devices short of 500 m.
    for (int run = 1; run <= 4; ++run) {
      for (const char* device : {"a", "b"}) {
        events.push_back(
            {device, "s", run, "device-analytics", "LEVEL_FAIL",
             R"([{"name":"distance","type":"int","value":)" + std::to_string(100 * run) + "}]",
             "2027-01-03T10:0" + std::to_string(run) + ":00.000Z"});
      }
    }
    ASSERT_TRUE(db.Store(events, "now"));
  }
  const std::string db = "--from-analytics '" + (dir / "events.db").string() + "'";
  ASSERT_EQ(Tool(db), 0) << err;
  // Collected players drawn alone are reported in a file of their own; only the call with a
  // simulation below is read from balance.json.
  std::ifstream in(dir / "out" / "analytics.json");
  const nlohmann::json real = nlohmann::json::parse(in, nullptr, false);
  ASSERT_EQ(real["players"].size(), 2u);
  EXPECT_EQ(real["summary"][0]["milestones"]["500m"]["reached"], 0);
  for (const char* png : {"balance-distance.png", "balance-milestones.png"})
    EXPECT_GT(std::filesystem::file_size(dir / "out" / png), 1000u) << png;

  ASSERT_EQ(Tool(db + " --with-simulation --runs 2 --seeds 1 --jobs 1"), 0) << err;
  const nlohmann::json both = Result();
  // One simulated player comes first and the two collected ones follow, so the last index is a
  // real player.
  ASSERT_EQ(both["players"].size(), 3u);
  EXPECT_EQ(both["players"][2]["settings"], "real players");
  ASSERT_EQ(both["summary"].size(), 2u);
  EXPECT_GT(std::filesystem::file_size(dir / "out" / "balance-progress.png"), 1000u);

  EXPECT_EQ(Tool("--from-analytics '" + (dir / "missing.db").string() + "'"), 2);
}

TEST_F(BalanceTool, BadInputIsNamedAndStops) {
  // The broken file can be read but ends in the middle of its JSON, while the missing one fails
  // before any parsing, so the two need different messages.
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--settings " + Settings("broken.json", "{\"upgrade_price_jump\": "),
       "is not a JSON object"},
      {"--settings " + (dir / "missing.json").string(), "cannot read the settings file"},
      {"--policy reckless", "unknown policy 'reckless'"},
      {"--buy jump,nitro", "unknown upgrade 'nitro'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tool("--runs 1 --seeds 1 " + c.args), 2) << c.args;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
  }
}

TEST_F(BalanceTool, AReportThatCannotBeWrittenFails) {
  // A directory where the report goes: the tool must not say it wrote it.
  std::filesystem::create_directories(dir / "out" / "balance.json");
  // This fails for a privileged user too, since a directory cannot be opened for writing, whereas
  // a file made read-only could still be written by one.
  EXPECT_EQ(Tool("--runs 1 --seeds 1 --no-plots"), 2);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
}  // namespace zv
