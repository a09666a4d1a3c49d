/*
 * Feeds newline-separated JSON events to the event collector and checks the status, the JSON
 * answer and what ends up in SQLite. Line builds one event, a test joins such lines into a body,
 * and Rows reads the stored result back over a connection of its own, so the checks don't rest on
 * the collector's word. Three tests call EventCollector directly; the last one starts the real
 * program and talks to it over HTTP. All of them work on events.db inside m_dir, which the fixture
 * empties before each test and removes after it.
 */
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "tools/EventCollector.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// One event as the collector receives it, with the newline that ends it. With params left null the
// key is left out altogether rather than sent as null; such an event is stored with params "[]".
std::string Line(std::int64_t seq, const std::string& name, nlohmann::json params = nullptr) {
  nlohmann::json line{{"device", "dev-1"}, {"session", "s-1"},
                      {"seq", seq},        {"source", "product-analytics"},
                      {"event", name},     {"time", "2027-01-03T10:00:00.000Z"}};
  if (!params.is_null()) line["params"] = std::move(params);
  return line.dump() + "\n";
}

class CollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // directory.
    m_dir = fs::temp_directory_path() /
            ("zorvane-collect-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a directory left by a run that was cut short is
    // cleared first.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  /// Rows of the database as "seq name params", in seq order.
  std::vector<std::string> Rows() const {
    sqlite3* db = nullptr;
    sqlite3_open((m_dir / "events.db").c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    // If the query can't be prepared, stmt stays null, the loop is skipped and the result is
    // empty, the same as for a table without rows.
    sqlite3_prepare_v2(db, "SELECT seq, name, params FROM events ORDER BY seq", -1, &stmt, nullptr);
    std::vector<std::string> rows;
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      // Both text columns must be non-NULL here: sqlite3_column_text gives a null pointer for
      // NULL, which can't be appended to a string.
      rows.push_back(std::to_string(sqlite3_column_int64(stmt, 0)) + " " +
                     reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) + " " +
                     reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  fs::path m_dir;
};

TEST_F(CollectorTest, StoresGoodLinesOnceAndSaysWhyOthersAreRejected) {
  CollectorDatabase db(m_dir / "events.db");
  ASSERT_TRUE(db.ok()) << db.error();
  EventCollector collector(db);
  // A quote and an SQL statement inside a value have to come back from the database unchanged, as
  // plain text.
  const nlohmann::json sneaky = {{{"name", "x"}, {"value", "'); DROP TABLE events; --"}}};
  // Nine lines, of which only the first and the third are good. The bad ones are, in order: broken
  // JSON, no event, an empty device, a negative seq, params that are a number, a name of 65
  // characters, and params holding 9000 characters.
  const std::string body =
      Line(1, "run_start") + "{oops\n" + Line(2, "run_end", sneaky) +
      R"({"device": "dev-1", "session": "s-1", "seq": 3})"
      "\n" +
      R"({"device": "", "session": "s-1", "seq": 4, "event": "e"})"
      "\n" +
      R"({"device": "dev-1", "session": "s-1", "seq": -5, "event": "e"})"
      "\n" +
      R"({"device": "dev-1", "session": "s-1", "seq": 6, "event": "e", "params": 7})"
      "\n" +
      Line(7, std::string(65, 'n')) + Line(8, "big", {{"a", std::string(9000, 'x')}});
  const auto [status, answer] = collector.Receive(body);
  EXPECT_EQ(status, 200);
  const nlohmann::json reply = nlohmann::json::parse(answer);
  EXPECT_EQ(reply["acked"], nlohmann::json({1, 2}));
  ASSERT_EQ(reply["rejected"].size(), 7u);
  // Lines count from 1, and the broken one is the second. It can't be parsed, so it is found by
  // its line number, while the next rejection can be found by its seq.
  EXPECT_EQ(reply["rejected"][0]["line"], 2);
  EXPECT_EQ(reply["rejected"][1]["seq"], 3);
  EXPECT_NE(reply["rejected"][1]["reason"].get<std::string>().find("event"), std::string::npos);

  // The same batch sent again (its answer was lost) is acknowledged again and stored once.
  EXPECT_EQ(nlohmann::json::parse(collector.Receive(body).second)["acked"], nlohmann::json({1, 2}));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "1 run_start []");
  EXPECT_EQ(rows[1], "2 run_end " + sneaky.dump());
}

TEST_F(CollectorTest, ANewDatabaseAndItsLogIsTheTeamsAlone) {
  // Under this mask a file created the usual way would be readable by everyone (0644), so
  // owner-only modes must come from the collector itself.
  const mode_t before = ::umask(022);
  {
    // The modes are checked while the database is open, since SQLite normally deletes the -wal
    // file when the last connection closes.
    CollectorDatabase db(m_dir / "events.db");
    ASSERT_TRUE(db.ok()) << db.error();
    EventCollector collector(db);
    EXPECT_EQ(collector.Receive(Line(1, "run_start")).first, 200);
    for (const char* name : {"events.db", "events.db-wal"}) {
      ASSERT_TRUE(fs::exists(m_dir / name)) << name;
      EXPECT_EQ(fs::status(m_dir / name).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write)
          << name;
    }
  }
  ::umask(before);
}

TEST_F(CollectorTest, RefusesWholeBatchesBeyondItsBounds) {
  CollectorDatabase db(m_dir / "events.db");
  EventCollector collector(db);
  std::string many;
  // The loop includes kMaxLines itself, so the body has one line more than allowed. Each line is
  // good on its own, so the empty table at the end shows that no part of the batch was kept.
  for (int i = 0; i <= static_cast<int>(CollectorBatch::kMaxLines); ++i) many += Line(i, "e");
  EXPECT_EQ(collector.Receive(many).first, 400);
  EXPECT_EQ(collector.Receive(std::string(CollectorBatch::kMaxBodyBytes + 1, ' ')).first, 413);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(CollectorTest, TheProgramAnswersOverHttp) {
  // A free port: bound, read and let go for the collector to take.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then tells
  // which.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  ::close(probe);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string listen = "127.0.0.1:" + std::to_string(port);
    const std::string db = (m_dir / "events.db").string();
    ::execl(ZORVANE_COLLECT_BINARY, "zorvane-collect", "--listen", listen.c_str(), "--db",
            db.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _Exit ends the child without running the exit handlers and
    // static destructors it shares with the test process.
    std::_Exit(127);
  }
  auto client = HttpClient::Create();
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/events";
  request.method = "POST";
  request.body = Line(41, "session_start") + Line(42, "run_end");
  HttpResponse response;
  // The program needs a moment before it listens, so the request is repeated until it is answered,
  // with at most 200 pauses of 20 ms, 4 s in all. Repeating is harmless, as a batch sent twice is
  // stored once.
  for (int i = 0; i < 200 && !response.answered(); ++i) {
    response = client->Send(request);
    if (!response.answered()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The checks wait until the child is stopped and reaped, so a failed one doesn't leave it
  // running.
  ASSERT_EQ(response.status, 200) << response.error;
  EXPECT_EQ(nlohmann::json::parse(response.body)["acked"], nlohmann::json({41, 42}));
  // An exit code of 0 after SIGTERM means the program caught the signal and finished by itself;
  // death by the signal would make WIFEXITED false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Rows().size(), 2u);
}

}  // namespace
}  // namespace zv
