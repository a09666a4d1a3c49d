// The analytics sent to the team's collector: the game killed while its events queue (first with
// the collector away, then while batches are under way) and started again; the collector ends
// with every event the game queued, each once (an event written in the instant before a kill may
// miss the queue).
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AnalyticsLink.h"
#include "support/GameApp.h"
#include "tools/EventCollector.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kRun = "wait 1\ntap\nuntil data.s_isGameOver true 120\nwait 1\nrestart\n";

int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(probe);
  return ntohs(addr.sin_port);
}

/// Each event by what it says, counted: from the game's files or from the collector's rows.
using EventCounts = std::map<std::string, int>;

std::string Key(const std::string& source, const std::string& name, const std::string& params,
                const std::string& time) {
  return source + " " + name + " " + params + " " + time;
}

EventCounts FileEvents(const fs::path& dir) {
  EventCounts counts;
  for (const char* source : {"product-analytics", "device-analytics", "attribution"}) {
    std::ifstream in(dir / (std::string(source) + ".jsonl"));
    for (std::string text; std::getline(in, text);) {
      const auto line = nlohmann::json::parse(text, nullptr, false);
      if (!line.is_object()) continue;  // a line the kill cut short
      ++counts[Key(source, line["event"], line["params"].dump(), line["time"])];
    }
  }
  return counts;
}

EventCounts CollectedEvents(const fs::path& db) {
  EventCounts counts;
  sqlite3* handle = nullptr;
  sqlite3_open(db.c_str(), &handle);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(handle, "SELECT source, name, params, time FROM events", -1, &stmt, nullptr);
  const auto text = [&](int i) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
  };
  while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW)
    ++counts[Key(text(0), text(1), text(2), text(3))];
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  return counts;
}

/// The events whose counts differ, for the failure message.
std::string Difference(const EventCounts& a, const EventCounts& b) {
  std::string out;
  for (const auto& [key, n] : a) {
    const auto it = b.find(key);
    if (it == b.end() || it->second != n) out += key + " x" + std::to_string(n) + "\n";
  }
  for (const auto& [key, n] : b) {
    if (!a.contains(key)) out += "(only written) " + key + " x" + std::to_string(n) + "\n";
  }
  return out;
}

int LineCount(const fs::path& file) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

/// Plays runs in the real binary and kills it once its device analytics hold `lines` lines.
void PlayAndKill(const fs::path& dir, const std::string& url, int lines) {
  // A start after the first opens on the offline earnings, which would take the first tap.
  std::string script = "wait 1\nhide WndOfflineMoney\n";
  for (int i = 0; i < 200; ++i) script += kRun;
  std::ofstream(dir / "script.txt") << script;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string data = dir.string();
    const std::string scriptPath = (dir / "script.txt").string();
    std::freopen("/dev/null", "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    ::execl(ZORVANE_BINARY, "zorvane", "--headless", "--autoplay", "--seed", "5", "--consent",
            "accept", "--data-dir", data.c_str(), "--analytics", url.c_str(), "--script",
            scriptPath.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (LineCount(dir / "device-analytics.jsonl") < lines && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
}

TEST(AnalyticsUploadTest, KilledWhileEventsQueueTheCollectorGetsEachEventOnce) {
  test::GameApp game;
  const fs::path dir = game.dir();
  fs::create_directories(dir);
  // The collector's port is taken from the start (so no other server can answer on it), but
  // nothing is answered until it runs: the batches of the first launch get no answer.
  CollectorDatabase db(dir / "events.db");
  ASSERT_TRUE(db.ok()) << db.error();
  EventCollector collector(db);
  const int port = collector.Bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/events";

  PlayAndKill(dir, url, 30);
  ASSERT_TRUE(fs::exists(dir / AnalyticsOutbox::kFileName));
  EXPECT_TRUE(CollectedEvents(dir / "events.db").empty());
  std::thread serving([&] { collector.Run(); });

  // Killed again while the batches go out.
  PlayAndKill(dir, url, LineCount(dir / "device-analytics.jsonl") + 60);
  EXPECT_FALSE(CollectedEvents(dir / "events.db").empty()) << "nothing went out before the kill";

  // A last start sends what is left.
  game.options.analytics = url;
  Application& app = game.Launch();
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    app.RunFrames(1);
    if (CollectedEvents(dir / "events.db") == FileEvents(dir)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  game.app.reset();
  collector.Stop();
  serving.join();

  const EventCounts written = FileEvents(dir);
  const EventCounts collected = CollectedEvents(dir / "events.db");
  EXPECT_GT(written.size(), 60u);
  // The file is written before the queue: an event written in the instant before a kill may
  // miss the queue, at most one a kill. Nothing reaches the collector twice or unwritten.
  int missing = 0;
  bool extra = false;
  for (const auto& [key, count] : collected) {
    const auto it = written.find(key);
    if (it == written.end() || count > it->second) extra = true;
  }
  for (const auto& [key, count] : written) {
    const auto it = collected.find(key);
    missing += std::max(0, count - (it == collected.end() ? 0 : it->second));
  }
  EXPECT_FALSE(extra) << Difference(collected, written);
  EXPECT_LE(missing, 2) << Difference(collected, written);
  AnalyticsOutbox left(dir / AnalyticsOutbox::kFileName);
  EXPECT_EQ(left.size(), 0);
}

TEST(AnalyticsUploadTest, WithoutAnAddressNothingIsQueued) {
  test::GameApp game;
  game.Launch();
  game.app->RunFrames(120);
  EXPECT_FALSE(fs::exists(game.dir() / AnalyticsOutbox::kFileName));
  EXPECT_GT(LineCount(game.dir() / "device-analytics.jsonl"), 0);
}

TEST(AnalyticsUploadTest, AfterADeclinedConsentNothingIsQueued) {
  test::GameApp game;
  game.options.consent = "decline";
  game.options.analytics = "http://127.0.0.1:" + std::to_string(FreePort()) + "/events";
  game.Launch();
  game.app->RunFrames(120);
  game.app.reset();
  AnalyticsOutbox outbox(game.dir() / AnalyticsOutbox::kFileName);
  EXPECT_EQ(outbox.size(), 0);
}

}  // namespace
}  // namespace zv
