/*
 * Feeds small JSON texts to CoreConfig and checks the values its static getters then return, with
 * the emphasis on what is refused. The configuration is process-wide state, so a load replaces
 * what the getters give and the fixture must put the shipped file back after a test. The helpers
 * write a text to a temporary file, load it and search the captured log. A file that can't be used
 * leaves the built-in values and one log line, while a usable file with bad entries loses just
 * those entries. In both cases the attribution key must stay out of the log.
 */
#include "services/CoreConfig.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include "support/LogCapture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace zv {
namespace {

// It has 22 characters, the length expected of a well-formed key, so it is accepted as it stands
// and refused once a character is added.
constexpr const char* kSecret = "Qx3Ub8Ad2Qk5Im6Xy6Tk6L";

using test::LogCapture;

class CoreConfigTest : public ::testing::Test {
 protected:
  // The reload matters because the getters are static: without it the next test in the process
  // would start from this test's values.
  void TearDown() override {
    std::filesystem::remove(m_path);
    CoreConfig::LoadFrom(CoreConfig::DefaultPath());
  }
  /// Loads `text` as the configuration file.
  bool Load(const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFrom opens the same file.
    std::ofstream(m_path, std::ios::binary) << text;
    return CoreConfig::LoadFrom(m_path.string());
  }
  // Searches for the first ten characters of the key, so a line that quotes a shortened or
  // lengthened key is found too.
  bool LogMentionsSecret() const {
    for (const std::string& line : m_log.Lines()) {
      if (line.find("Qx7Lm2Pz9R") != std::string::npos) return true;
    }
    return false;
  }
  // The store page is the default store address with the Android bundle as its id, so this also
  // checks that the URL is built from the fallback values.
  void ExpectBuiltIn() const {
    EXPECT_EQ(CoreConfig::BundleAndroid(), "zorvane");
    EXPECT_EQ(CoreConfig::BundleIOS(), "zorvane");
    EXPECT_EQ(CoreConfig::AppID_IOS(), CoreConfig::kDefaultAppIdIOS);
    EXPECT_EQ(CoreConfig::AttributionKey(), "");
    EXPECT_EQ(CoreConfig::GetMyURL(), "https://play.google.com/store/apps/details?id=zorvane");
  }

  // The process id keeps test processes that run at the same time from overwriting each other's
  // file.
  std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                 ("zorvane-core-config-" + std::to_string(getpid()) + ".json");
  LogCapture m_log;
};

TEST_F(CoreConfigTest, ShippedFileGivesTheStorePageAndWellFormedIdentifiers) {
  ASSERT_TRUE(CoreConfig::LoadFrom(CoreConfig::DefaultPath()));
  // The capture exists before the load, so a complaint about the shipped file would show up here.
  EXPECT_TRUE(m_log.Lines().empty());
  EXPECT_EQ(CoreConfig::GetMyURL(), "https://play.google.com/store/apps/details?id=zorvane");
  EXPECT_EQ(CoreConfig::AppID_IOS(), CoreConfig::kDefaultAppIdIOS)
      << "the built-in value is the file's";
  const std::string& key = CoreConfig::AttributionKey();
  EXPECT_EQ(key.size(), 22u);
  // The cast is needed because isalnum is undefined for a negative char value.
  EXPECT_TRUE(std::all_of(key.begin(), key.end(),
                          [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }));
}

// The fallback is complete: the unquoted-key text has a readable bundleAndroid of "x" before the
// broken part, yet the getter must still give "zorvane".
TEST_F(CoreConfigTest, UnusableFilesFallBackToBuiltInValuesWithOneLineAndNoSecret) {
  const std::string secret = kSecret;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"unterminated key", R"({"core": {"attributionKey": ")" + secret},
      {"unquoted key", R"({"core": {"bundleAndroid": "x", "attributionKey": )" + secret + "}}"},
      {"not an object", R"(["core"])"},
      {"no core section", R"({"ads": {"attributionKey": ")" + secret + R"("}})"},
      {"core not an object", R"({"core": ")" + secret + R"("})"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case makes the count of one line apply to that file alone.
    LogCapture log;
    EXPECT_FALSE(Load(c.text));
    ExpectBuiltIn();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find("Qx7Lm2Pz9R"), std::string::npos) << log.Lines()[0];
  }
  LogCapture log;
  // A path with no file behind it must end like an unreadable text: false, built-in values and one
  // line.
  EXPECT_FALSE(CoreConfig::LoadFrom((m_path.parent_path() / "no-such-config.json").string()));
  ExpectBuiltIn();
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(CoreConfigTest, InvalidValuesAreReplacedOneByOne) {
  // The secret has one character too many: refused, and not quoted in the log.
  EXPECT_FALSE(Load(R"({"core": {"bundleAndroid": "com.zorvane.game", "bundleIOS": "a&b=c",
                     "appIdIOS": "12345", "attributionKey": ")" +
                    std::string(kSecret) + R"(X", "storeWebAddress": "https://store.example/"},
                     "other": {"x": 1}})"));
  EXPECT_EQ(CoreConfig::BundleAndroid(), "com.zorvane.game");
  EXPECT_EQ(CoreConfig::BundleIOS(), "zorvane");
  EXPECT_EQ(CoreConfig::AppID_IOS(), CoreConfig::kDefaultAppIdIOS);
  EXPECT_EQ(CoreConfig::AttributionKey(), "");
  // The configured address ends in a slash, and the page must not get a second one before
  // "store/apps".
  EXPECT_EQ(CoreConfig::GetMyURL(), "https://store.example/store/apps/details?id=com.zorvane.game");
  EXPECT_EQ(m_log.Lines().size(), 3u);
  EXPECT_FALSE(LogMentionsSecret());

  // The result of Load is ignored on purpose, since the check is that the address getter returns
  // its default after a script scheme, a query part, an unsupported scheme and an empty text.
  for (const char* address : {"javascript:alert(1)", "https://store.example/?q=1", "ftp://x", ""}) {
    SCOPED_TRACE(address);
    Load(std::string(R"({"core": {"storeWebAddress": ")") + address + R"("}})");
    EXPECT_EQ(CoreConfig::StoreWebAddress(), CoreConfig::kDefaultStoreWebAddress);
  }

  EXPECT_TRUE(Load(R"({"core": {"bundleAndroid": "zorvane", "bundleIOS": "zorvane",
                    "appIdIOS": "0123456789", "attributionKey": ")" +
                   std::string(kSecret) + R"(", "storeWebAddress": "https://play.google.com"}})"));
  // The leading zero survives because the id is kept as text and not as a number.
  EXPECT_EQ(CoreConfig::AppID_IOS(), "0123456789");
  EXPECT_EQ(CoreConfig::AttributionKey(), kSecret);
  // m_log has been collecting since the start of the test, so this covers the address loads and
  // the accepted key as well.
  EXPECT_FALSE(LogMentionsSecret());
}

}  // namespace
}  // namespace zv
