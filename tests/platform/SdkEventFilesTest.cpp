/*
 * Exercises the JSON Lines event log and the device, attribution, product analytics and social SDK
 * classes against real files, then reads those files back to compare event names, order and
 * parameters. The fixture gives a test its own directory and log capture; the readers parse a
 * file, reduce it to event names, or return its raw text for a key search. Files are read while
 * their writer is still alive, so a line has to reach the file by the time it is read. The SDK
 * tests turn on call order: what is written before and after initialisation, and when a tick
 * completes pending work.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsValue.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/JsonLinesLog.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/SocialSdk.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

/// A fresh data directory per test, removed afterwards.
class SdkEventFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id together keep tests that run in parallel processes out of each
    // other's files. Removing the directory first clears what a killed run with the same id may
    // have left.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = fs::temp_directory_path() /
            ("zv-sdk-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  /// Every line of the file, parsed.
  static std::vector<nlohmann::json> Lines(const fs::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    // A malformed or blank line makes parse throw, which fails the test. A file that does not
    // exist yields an empty list instead, because the stream never opens.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  static std::string Text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<std::string> Events(const fs::path& path) {
    std::vector<std::string> out;
    for (const auto& line : Lines(path)) out.push_back(line.at("event").get<std::string>());
    return out;
  }

  fs::path m_dir;
  // As a fixture member it is in place before the test body starts, so lines logged by SDK
  // constructors are captured too.
  test::LogCapture m_log;
};

TEST_F(SdkEventFilesTest, EventLinesKeepParameterOrderAndTypes) {
  const fs::path path = m_dir / "events.jsonl";
  {
    // The inner block closes this stream, and so flushes its line, before the log opens the same
    // file.
    std::ofstream earlier(path);
    earlier << R"({"event":"earlier"})" << '\n';
  }
  JsonLinesLog log(path);
  ASSERT_TRUE(log.isOpen());
  // 5000000000 is beyond the 32-bit maximum of 2147483647, so an integer parameter has to be held
  // in 64 bits to come back unchanged.
  log.AppendEvent("LEVEL_START",
                  {{"level", 7}, {"ratio", 0.25}, {"type", "bike"}, {"big", 5000000000LL}});
  log.AppendEvent("click_instargam");
  // Counts this object's own lines: two here, although the file holds three with the earlier one.
  EXPECT_EQ(log.writtenCount(), 2);

  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u) << "the file is appended to, never truncated";
  EXPECT_EQ(lines[0].at("event"), "earlier");
  EXPECT_EQ(lines[1].at("event"), "LEVEL_START");
  // Parameters are an array of objects because arrays keep their order; a plain JSON object would
  // come back from this library sorted by key.
  EXPECT_EQ(lines[1].at("params"), nlohmann::json::parse(R"([
      {"name": "level", "type": "int", "value": 7},
      {"name": "ratio", "type": "double", "value": 0.25},
      {"name": "type", "type": "string", "value": "bike"},
      {"name": "big", "type": "int", "value": 5000000000}])"));
  EXPECT_EQ(lines[2].at("params"), nlohmann::json::array());
  // regex_match must cover the whole string, so the time needs exactly three fractional digits and
  // a closing Z.
  const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  EXPECT_TRUE(std::regex_match(lines[2].at("time").get<std::string>(), iso)) << lines[2].at("time");
}

TEST_F(SdkEventFilesTest, ValuesHaveTextForms) {
  struct Case {
    AnalyticsValue value;
    const char* type;
    const char* text;
  };
  // Numbers print with the digits of a double. 0.012f is widened first, so its text shows the
  // float's rounding, 0.012000000104308128, and not 0.012.
  const Case cases[] = {
      {AnalyticsValue(3), "int", "3"},
      {AnalyticsValue(-12LL), "int", "-12"},
      {AnalyticsValue(0.5), "double", "0.5"},
      {AnalyticsValue(0.012f), "double", "0.012000000104308128"},
      {AnalyticsValue(1e-5), "double", "1e-05"},
      {AnalyticsValue("rewarded"), "string", "rewarded"},
      {AnalyticsValue(std::string()), "string", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.value.typeName(), c.type) << c.text;
    EXPECT_EQ(c.value.ToString(), c.text);
  }
  EXPECT_EQ(AnalyticsParamsToString(MakeAnalyticsParams("a", 1, "b", "x", "c", 2.5)),
            "[a: 1, b: x, c: 2.5]");
}

TEST_F(SdkEventFilesTest, AFileThatCannotBeOpenedDropsItsEventsWithOneLogLine) {
  // Opening a file for writing can create the file but not its parent directory, which makes this
  // path fail reliably.
  const fs::path path = m_dir / "missing-dir" / "events.jsonl";
  JsonLinesLog log(path);
  EXPECT_FALSE(log.isOpen());
  for (int i = 0; i < 5; ++i) log.AppendEvent("e", {{"i", i}});
  EXPECT_EQ(log.droppedCount(), 5);
  // Five events are dropped and counted, yet the error is logged once, so a lasting failure does
  // not flood the log.
  EXPECT_EQ(m_log.Lines("error").size(), 1u);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SdkEventFilesTest, AFullFileMovesAsideAndOnlyTheNewestFewAreKept) {
  const fs::path path = m_dir / "events.jsonl";
  JsonLinesLog log(path);
  // The limits are 400 bytes for the current file and two older files. Sixty lines, each with a
  // 24-character time, need far more than the 1200 bytes three such files hold, so the oldest
  // events must go.
  log.SetRotation(400, 2);
  for (int i = 0; i < 60; ++i) log.AppendEvent("e" + std::to_string(i));
  EXPECT_EQ(log.writtenCount(), 60);
  EXPECT_LE(fs::file_size(path), 400u);
  EXPECT_TRUE(fs::exists(m_dir / "events.jsonl.1"));
  EXPECT_TRUE(fs::exists(m_dir / "events.jsonl.2"));
  EXPECT_FALSE(fs::exists(m_dir / "events.jsonl.3"));
  // The newest event is in the current file, right after the ones moved aside.
  EXPECT_EQ(Lines(path).back()["event"], "e59");
  // Dropping the leading 'e' leaves the event's number. If the current file starts at e55, the
  // file moved aside must end at e54: nothing is lost or doubled at the change of files.
  const int first = std::stoi(Lines(path).front()["event"].get<std::string>().substr(1));
  EXPECT_EQ(Lines(m_dir / "events.jsonl.1").back()["event"], "e" + std::to_string(first - 1));
}

TEST_F(SdkEventFilesTest, TextsThatAreNotUtf8AreStillWritten) {
  JsonLinesLog log(m_dir / "events.jsonl");
  // The byte 0xff cannot occur in UTF-8, and the JSON library throws on such text by default when
  // dumping. Only the first three characters are compared, which leaves open what stands in for
  // the bad byte.
  log.AppendEvent("e", {{"network", std::string("bad\xff")}});
  const auto lines = Lines(m_dir / "events.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"][0]["value"].get<std::string>().substr(0, 3), "bad");
}

TEST_F(SdkEventFilesTest, DeviceAnalyticsWritesEveryEventAndNeverItsKey) {
  const std::string key = "7085c7d7eab2dbbf3a651d75dcd91527";
  DeviceAnalyticsSdk sdk(m_dir);
  // Reported before initialisation and still expected first in the file: this SDK does not hold or
  // drop early events.
  sdk.ReportEvent("click_instargam", {});
  // An empty key is refused with one error line, and the later call with a real key still
  // succeeds.
  sdk.Initialize("");
  EXPECT_FALSE(sdk.isInitialized());
  EXPECT_EQ(m_log.Lines("error").size(), 1u);
  sdk.Initialize(key);
  EXPECT_TRUE(sdk.isInitialized());
  sdk.ReportEvent("click_rate_us", {{"stars", 5}});
  EXPECT_EQ(Events(m_dir / DeviceAnalyticsSdk::kFileName),
            (std::vector<std::string>{"click_instargam", "click_rate_us"}));
  EXPECT_EQ(Text(sdk.path()).find(key), std::string::npos);
  for (const std::string& line : m_log.Lines())
    EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(SdkEventFilesTest, AttributionRecordsItsStartAndAdRevenueButNeverTheKey) {
  const std::string key = "zV7qK2mR9tXw4LpB8nD3hY";
  AttributionSdk sdk(m_dir);
  AttributionSdk::AdRevenue revenue{.monetizationNetwork = "HouseNetwork",
                                    .mediationNetwork = AttributionSdk::kRewardedVideoMediationCode,
                                    .revenue = 0.0,
                                    .currency = "USD",
                                    .extra = {{"country", "US"}}};
  // Without InitSdk both calls leave no event, and they are not queued either: the list further
  // down starts with "init".
  sdk.StartSdk();
  sdk.LogAdRevenue(revenue);
  EXPECT_EQ(Events(sdk.path()), std::vector<std::string>{}) << "nothing before the start";

  sdk.InitSdk(key, "1583920476");
  // The repeated call is ignored, so initCount stays 1 and "init" appears once.
  sdk.InitSdk(key, "1583920476");
  sdk.StartSdk();
  sdk.StartAdRevenue();
  sdk.LogAdRevenue(revenue);
  sdk.SetDebugLogging(true);
  sdk.SetAdRevenueDebugLogging(true);
  EXPECT_EQ(sdk.initCount(), 1);
  EXPECT_TRUE(sdk.isTracking());
  EXPECT_EQ(Events(m_dir / AttributionSdk::kFileName),
            (std::vector<std::string>{"init", "start_tracking", "ad_revenue_start", "ad_revenue",
                                      "debug_logging", "ad_revenue_debug_logging"}));
  // Index 3 is "ad_revenue". Extra entries follow the fixed fields, and the "double" type name is
  // what tells a revenue of 0.0 from an integer, since the JSON comparison treats 0 and 0.0 as
  // equal.
  EXPECT_EQ(Lines(sdk.path())[3].at("params"), nlohmann::json::parse(R"([
      {"name": "monetizationNetwork", "type": "string", "value": "HouseNetwork"},
      {"name": "mediationNetwork", "type": "int", "value": 3},
      {"name": "revenue", "type": "double", "value": 0.0},
      {"name": "currency", "type": "string", "value": "USD"},
      {"name": "country", "type": "string", "value": "US"}])"));
  EXPECT_EQ(Text(sdk.path()).find(key), std::string::npos);
  for (const std::string& line : m_log.Lines())
    EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(SdkEventFilesTest, ProductAnalyticsDropsEventsOnceItsDependenciesAreUnavailable) {
  struct Case {
    DependencyStatus status;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {DependencyStatus::Available, {"purchase", "dependency_check", "purchase"}},
      {DependencyStatus::UnavailableMissing, {"purchase", "dependency_check"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DependencyStatusName(c.status));
    // Both cases share one directory and the log appends, so the first case's events would
    // otherwise show up in the second.
    fs::remove(m_dir / ProductAnalyticsSdk::kFileName);
    ProductAnalyticsSdk sdk(m_dir);
    sdk.SetDependencyStatus(c.status);
    std::vector<DependencyStatus> results;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
    // Logged while the check is still pending, so it is written in both cases; the same call after
    // the result is written only when the status is Available.
    sdk.LogEvent(ProductAnalyticsSdk::kEventPurchase, {{"value", 0.5}});
    // Stops a hundredth short of the delay, so the callback must not have run. The next tick
    // passes the delay, and the callback must then have run exactly once.
    sdk.Tick(ProductAnalyticsSdk::kDefaultCheckDelay - 0.01);
    EXPECT_TRUE(results.empty());
    sdk.Tick(ProductAnalyticsSdk::kDefaultCheckDelay);
    EXPECT_EQ(results, std::vector<DependencyStatus>{c.status});
    EXPECT_EQ(sdk.isAvailable(), c.status == DependencyStatus::Available);
    sdk.LogEvent(ProductAnalyticsSdk::kEventPurchase, {{"value", 0.5}});
    EXPECT_EQ(Events(sdk.path()), c.events);
  }
}

TEST_F(SdkEventFilesTest, SocialActivatesOnlyOnceInitialised) {
  SocialSdk sdk(m_dir);
  // Comes too early and is neither counted nor remembered: after the second call activationCount
  // is 1, and "init" is the first event in the file.
  sdk.ActivateApp();
  int completions = 0;
  sdk.Init([&] { ++completions; });
  sdk.Tick(SocialSdk::kDefaultInitDelay);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_FALSE(sdk.IsLoggedIn());
  sdk.ActivateApp();
  EXPECT_EQ(sdk.activationCount(), 1);
  EXPECT_EQ(Events(m_dir / SocialSdk::kFileName),
            (std::vector<std::string>{"init", "activate_app"}));
}

}  // namespace
}  // namespace zv
