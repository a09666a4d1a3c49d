/*
 * Checks the settings store that reads a JSON file, hands out typed values with defaults and tells
 * its subscribers how each load went. The fixture subscribes before anything is loaded and records
 * every event as whether it came from the server, whether values changed, and a response code.
 * Tests write the file, call Load or Poll, or deliver a value with Set, then compare the last
 * event with what the getters return. An absent file gives 404 and the defaults, while a refused
 * one gives 500 and leaves the earlier values in place. Several tests also count log lines, since
 * each problem should be reported once.
 */
#include "platform/services/RemoteSettings.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>
#include "support/LogCapture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace zv {
namespace {

namespace fs = std::filesystem;

using Event = std::tuple<bool, bool, int>;  // fromServer, changed, response

using test::LogCapture;

class RemoteSettingsTest : public ::testing::Test {
 protected:
  RemoteSettingsTest() {
    fs::create_directories(m_dir);
    m_settings.SubscribeCompleted(
        [this](bool s, bool c, int r) { m_events.emplace_back(s, c, r); });
  }
  // Uses the overload that reports through an error code, because an exception leaving a
  // destructor would end the whole test run.
  ~RemoteSettingsTest() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  /// Writes the file and moves its modification time on, so that a poll must notice it.
  void Write(const std::string& text) {
    // The stream is a temporary and closes at the end of this statement. Closing it later could
    // set the modification time again, over the one given below.
    std::ofstream(m_path, std::ios::trunc) << text;
    // Steps of 10 s keep two quick writes apart even on a file system with coarse timestamps.
    m_stamp += std::chrono::seconds(10);
    fs::last_write_time(m_path, m_stamp);
  }

  // With no event yet this is (false, false, 0), which equals no expected event: those carry 200,
  // 404 or 500.
  Event Last() const { return m_events.empty() ? Event{} : m_events.back(); }

  // The folder, the path and the settings are built from one another in this order, so the
  // declarations must keep it.
  fs::path m_dir =
      fs::temp_directory_path() / ("zv-remote-" + std::to_string(getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path m_path = m_dir / "remote-config.json";
  fs::file_time_type m_stamp = fs::file_time_type::clock::now();
  RemoteSettings m_settings{m_path.string()};
  std::vector<Event> m_events;
};

TEST_F(RemoteSettingsTest, AbsentFileGivesEveryDefault) {
  m_settings.Load();
  EXPECT_EQ(Last(), Event(false, false, 404));
  EXPECT_EQ(m_settings.GetInt("reward_btn_delay", 300), 300);
  EXPECT_EQ(m_settings.GetString("ab_group", "default"), "default");

  RemoteSettings noServer;
  // Counts only events that are exactly (false, false, 404). The total of 1 below shows that Load
  // raised it and that the Poll after it raised nothing.
  int raised = 0;
  noServer.SubscribeCompleted(
      [&](bool s, bool c, int r) { raised += !s && !c && r == 404 ? 1 : 0; });
  noServer.Load();
  noServer.Poll(10.0);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(noServer.GetBool("vibration_rocket", false));
}

TEST_F(RemoteSettingsTest, EachGetterTakesOnlyItsOwnTypeAndLogsAMismatchOncePerLoad) {
  // Among the values, 3000000000 is above the largest 32-bit int, 2147483647, and 1e300 is beyond
  // the range of a float.
  Write(R"({"i": 7, "neg": -3, "big": 3000000000, "f": 2.5, "whole": 3, "huge": 1e300,
            "b": true, "s": "hi", "i_float": 3.0, "i_text": "7", "b_int": 1, "s_num": 5,
            "f_text": "2.5", "nothing": null, "list": [1]})");
  LogCapture log;
  m_settings.Load();
  EXPECT_EQ(Last(), Event(true, true, 200));

  struct Case {
    const char* key;
    bool wellTyped;
  };
  const Case intCases[] = {{"i", true},       {"neg", true}, {"big", false},    {"i_float", false},
                           {"i_text", false}, {"b", false},  {"nothing", false}};
  for (const Case& c : intCases) {
    SCOPED_TRACE(c.key);
    // No value in the file is 99, so getting 99 back means that the default was used.
    EXPECT_EQ(m_settings.GetInt(c.key, 99) == 99, !c.wellTyped);
  }
  EXPECT_EQ(m_settings.GetInt("i", 0), 7);
  EXPECT_EQ(m_settings.GetInt("neg", 0), -3);
  EXPECT_EQ(m_settings.GetFloat("f", 0.0f), 2.5f);
  // A whole number is accepted as a float, but the reverse does not hold: GetInt refuses 3.0
  // above.
  EXPECT_EQ(m_settings.GetFloat("whole", 0.0f), 3.0f);
  EXPECT_EQ(m_settings.GetFloat("huge", 1.5f), 1.5f);
  EXPECT_EQ(m_settings.GetFloat("f_text", 1.5f), 1.5f);
  EXPECT_TRUE(m_settings.GetBool("b", false));
  // Asked with both defaults: each comes back unchanged, so the 1 was not converted to true. The
  // two reads add one log line between them.
  EXPECT_TRUE(m_settings.GetBool("b_int", true));
  EXPECT_FALSE(m_settings.GetBool("b_int", false));
  EXPECT_EQ(m_settings.GetString("s", "d"), "hi");
  EXPECT_EQ(m_settings.GetString("s_num", "d"), "d");
  EXPECT_EQ(m_settings.GetString("list", "d"), "d");
  // An absent key is an ordinary case and logs nothing, which is why it is not among the ten lines
  // counted below.
  EXPECT_EQ(m_settings.GetInt("missing", 5), 5);

  // Mismatched keys: big, i_float, i_text, b, nothing, huge, f_text, b_int, s_num, list.
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(lines.size(), 10u);
  for (const std::string& line : lines)
    EXPECT_NE(line.find("using the default"), std::string::npos) << line;
  // A mismatch is logged when the value is read, so the first line names the first bad key asked
  // for.
  EXPECT_NE(log.Lines().front().find("'big'"), std::string::npos);

  // Reading again logs nothing more; a new load reports again.
  log.Clear();
  EXPECT_EQ(m_settings.GetInt("i_text", 1), 1);
  EXPECT_TRUE(log.Lines().empty());
  m_settings.Load();
  // The same text read again is a successful load with nothing changed.
  EXPECT_EQ(Last(), Event(true, false, 200));
  EXPECT_EQ(m_settings.GetInt("i_text", 1), 1);
  EXPECT_EQ(m_settings.GetInt("i_text", 1), 1);
  // Two reads give one line: the load cleared the record of keys already reported, and the first
  // read filled it again.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RemoteSettingsTest, AMalformedOrHostileFileKeepsTheSettingsReadBeforeWithOneLogLine) {
  // Nesting this deep could exhaust the stack of a recursive reader. It sits under a key that
  // nobody asks for, yet the whole file must be refused.
  const std::string deep =
      "{\"unused\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string huge = "{\"a\": \"" + std::string(2u << 20, 'x') + "\"}";
  // These are broken JSON, an empty file, valid JSON whose top level is not an object, and the
  // limits on depth and size. The last number, 1e400, is too large for a double.
  const std::string files[] = {
      "{\"a\": 1",           "{not json}", "",   "[{\"a\": 1}]",  "42", "\"a\"", "null",
      "{\"a\": 1} trailing", deep,         huge, "{\"a\": 1e400}"};
  for (const std::string& text : files) {
    SCOPED_TRACE(text.substr(0, 40));
    // Puts good settings back before each bad file, so every case has something to lose.
    Write(R"({"a": 5})");
    m_settings.Load();
    ASSERT_EQ(m_settings.GetInt("a", 0), 5);

    Write(text);
    // Created after the good load, so it holds what the bad one logs and nothing else.
    LogCapture log;
    m_settings.Load();
    EXPECT_EQ(Last(), Event(false, false, 500));
    EXPECT_EQ(m_settings.GetInt("a", 0), 5) << "the last good settings stay";
    ASSERT_EQ(log.Lines().size(), 1u);
    // The deep text is over 200,000 characters and the huge one over two million, so quoting
    // either would break this limit.
    EXPECT_LT(log.Lines().front().size(), 400u) << "no log line quotes the file";
  }
}

TEST_F(RemoteSettingsTest, ADeliveredValueNestedTooDeepIsRefused) {
  nlohmann::json deep = 1;
  for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({deep});
  LogCapture log;
  m_settings.Set("a", deep);
  EXPECT_EQ(m_settings.GetInt("a", 3), 3);
  // The single line is the refusal itself. The value was not stored, so the read finds no such key
  // and logs nothing.
  EXPECT_EQ(log.Lines().size(), 1u);
  m_settings.Set("a", nlohmann::json::array({nlohmann::json::array({1})}));
  EXPECT_EQ(m_settings.GetInt("a", 3), 3) << "a shallow array is kept, and reads as the default";
}

TEST_F(RemoteSettingsTest, PollReloadsAChangedFileAtMostOncePerSecond) {
  Write(R"({"a": 1})");
  m_settings.Poll(0.0);  // never loaded: loads now
  ASSERT_EQ(m_events.size(), 1u);
  EXPECT_EQ(m_settings.GetInt("a", 0), 1);

  Write(R"({"a": 2})");
  // Less than a second after the check at 0.0, so the new file is not looked at yet.
  m_settings.Poll(0.9);
  EXPECT_EQ(m_settings.GetInt("a", 0), 1);
  // Exactly one second is enough.
  m_settings.Poll(1.0);
  EXPECT_EQ(m_settings.GetInt("a", 0), 2);
  EXPECT_EQ(m_events.size(), 2u);
  EXPECT_EQ(Last(), Event(true, true, 200));

  m_settings.Poll(5.0);  // unchanged file: no load
  EXPECT_EQ(m_events.size(), 2u);

  Write(R"({"a": 2})");  // touched, same values
  m_settings.Poll(6.0);
  // A new modification time alone causes a load and an event; the equal values show up as changed
  // being false.
  EXPECT_EQ(m_events.size(), 3u);
  EXPECT_EQ(Last(), Event(true, false, 200));

  // Removing the file drops its values, unlike a malformed file, which leaves them standing.
  fs::remove(m_path);
  m_settings.Poll(7.0);
  EXPECT_EQ(Last(), Event(false, true, 404));
  EXPECT_EQ(m_settings.GetInt("a", 0), 0);
}

TEST_F(RemoteSettingsTest, TheGamesOwnFileHoldsOnlyWhileTheServerFileIsAbsent) {
  const fs::path shipped = m_dir / "shipped.json";
  std::ofstream(shipped) << R"({"a": 3, "_reasons": {"a": "why"}})";
  // The fixture has not written m_path, so the server's file is absent and the shipped one holds.
  RemoteSettings settings(m_path.string(), shipped.string());
  std::vector<Event> events;
  settings.SubscribeCompleted([&](bool s, bool c, int r) { events.emplace_back(s, c, r); });
  settings.Poll(0.0);
  EXPECT_EQ(settings.GetInt("a", 0), 3);
  ASSERT_FALSE(events.empty());
  // The values changed, because the shipped file brought some, but the response still speaks of
  // the server's file.
  EXPECT_EQ(events.back(), Event(false, true, 404)) << "no server answered";

  // The server's file is the whole truth: what it leaves out is the built-in default.
  Write(R"({"b": 1})");
  settings.Poll(1.0);
  // The two files are not merged: while the server's is there, a key found in the shipped one
  // alone is not seen.
  EXPECT_EQ(settings.GetInt("a", 0), 0);
  EXPECT_EQ(settings.GetInt("b", 0), 1);
  fs::remove(m_path);
  settings.Poll(2.0);
  EXPECT_EQ(settings.GetInt("a", 0), 3);

  // A broken file of the game's own is said and refused like the server's.
  std::ofstream(shipped, std::ios::trunc) << "[1, 2]";
  LogCapture log;
  // The server's file was removed above, so this new object has to read the broken shipped one. It
  // holds no earlier values, which leaves the default.
  RemoteSettings broken(m_path.string(), shipped.string());
  broken.Load();
  EXPECT_EQ(broken.GetInt("a", 0), 0);
  const std::vector<std::string> errors = log.Lines("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("shipped.json: its top level is an array"), std::string::npos)
      << errors[0];
}

TEST_F(RemoteSettingsTest, ACachedAnswerIsRaisedAsNotFromTheServerOnce) {
  Write(R"({"a": 1})");
  // Applies to the next load alone, so it has to be called before Load.
  m_settings.MarkNextLoadCached();
  LogCapture log;
  m_settings.Load();
  EXPECT_EQ(m_settings.GetInt("a", 0), 1);
  // The code is 200 because the file was read, while the first flag says that the server did not
  // answer this time.
  EXPECT_EQ(Last(), Event(false, true, 200));
  const std::vector<std::string> lines = log.Lines("info");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cached"), std::string::npos) << lines[0];
  // The file changes when the server has answered again: from the server.
  Write(R"({"a": 2})");
  m_settings.Load();
  EXPECT_EQ(Last(), Event(true, true, 200));
}

TEST_F(RemoteSettingsTest, SetDeliversOneValueAndRaisesCompleted) {
  Write(R"({"a": 1, "b": "x"})");
  m_settings.Load();
  m_settings.Set("a", 4);
  // A delivered value counts as coming from the server.
  EXPECT_EQ(Last(), Event(true, true, 200));
  EXPECT_EQ(m_settings.GetInt("a", 0), 4);
  // Set replaces one key and leaves the others as loaded.
  EXPECT_EQ(m_settings.GetString("b", ""), "x");
  m_settings.Set("a", 4);
  // Delivering an equal value still raises the event, with changed as false.
  EXPECT_EQ(Last(), Event(true, false, 200));

  LogCapture log;
  m_settings.Set("c", "text");
  EXPECT_EQ(m_settings.GetInt("c", 9), 9);
  EXPECT_EQ(m_settings.GetInt("c", 9), 9);
  m_settings.Set("c", "other text");  // a new delivery is reported again
  EXPECT_EQ(m_settings.GetInt("c", 9), 9);
  // Three reads of the wrong type but two deliveries: the second read had already been reported,
  // and the new delivery made the third one count again.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(RemoteSettingsTest, HandlersMayUnsubscribeThemselvesAndOthersWhileRaised) {
  RemoteSettings settings;
  std::vector<std::string> calls;
  // The ids live outside the handlers and are captured by reference, since a handler is created
  // before its own id is known. Both are assigned by the time Set raises the event.
  int self = 0;
  int other = 0;
  self = settings.SubscribeCompleted([&](bool, bool, int) {
    calls.push_back("self");
    settings.Unsubscribe(self);
    // This handler is next in line in the raise now running and must be skipped, not called after
    // its removal.
    settings.Unsubscribe(other);
    // A handler added during a raise waits for the next one, so "late" is missing from the first
    // list and comes last in the second.
    settings.SubscribeCompleted([&](bool, bool, int) { calls.push_back("late"); });
  });
  other = settings.SubscribeCompleted([&](bool, bool, int) { calls.push_back("other"); });
  settings.SubscribeCompleted([&](bool, bool, int) { calls.push_back("stays"); });

  settings.Set("a", 1);
  // Handlers run in the order in which they subscribed.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "stays"}));
  calls.clear();
  settings.Set("a", 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"stays", "late"}));
}

}  // namespace
}  // namespace zv
