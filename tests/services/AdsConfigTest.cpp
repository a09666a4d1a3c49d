/*
 * Checks how AdsConfig turns a JSON file into three advertising and analytics keys, and that a
 * refused file or value comes back empty without its text reaching the log. Tests write or pick a
 * file, call LoadFrom, then read the static accessors and the captured log lines. AdsConfig keeps
 * its values for the whole process, so the fixture reloads the default file after each test.
 */
#include "services/AdsConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"

namespace zv {
namespace {

const std::string kSdkKey = "Ab3_-xY9" + std::string(70, 'q') + "Zz01-_98";  // 86 characters
constexpr const char* kUnit = "0a1B2c3D4e5F6a7b";
constexpr const char* kGameKey = "f00dfeedf00dfeedf00dfeedf00dfeed";

class AdsConfigTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::filesystem::remove(m_path);
    AdsConfig::LoadFrom(AdsConfig::DefaultPath());
  }
  bool Load(const nlohmann::json& root) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFrom opens it.
    std::ofstream(m_path, std::ios::binary) << root.dump();
    return AdsConfig::LoadFrom(m_path.string());
  }
  static nlohmann::json Valid() {
    return {{"ads", {{"sdkKey", kSdkKey}, {"rewardedAdUnitId", kUnit}}},
            {"analytics", {{"deviceAnalyticsKey", kGameKey}}}};
  }
  /// No log line quotes any of the values given.
  void ExpectNoValueLogged(const std::vector<std::string>& values) const {
    for (const std::string& line : m_log.Lines()) {
      for (const std::string& v : values) {
        // Searching for an empty string succeeds at position 0 of every line, so an empty value
        // would fail the check by itself.
        if (!v.empty()) {
          EXPECT_EQ(line.find(v), std::string::npos) << line;
        }
      }
    }
  }

  std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                 ("zorvane-ads-config-" + std::to_string(getpid()) + ".json");
  test::LogCapture m_log;
};

TEST_F(AdsConfigTest, TheShippedFileIsValid) {
  ASSERT_TRUE(AdsConfig::LoadFrom(AdsConfig::DefaultPath()));
  EXPECT_TRUE(m_log.Lines().empty());
  EXPECT_EQ(AdsConfig::SdkKey().size(), 86u);
  EXPECT_EQ(AdsConfig::RewardedAdUnitId().size(), 16u);
  EXPECT_FALSE(AdsConfig::DeviceAnalyticsKey().empty());
}

TEST_F(AdsConfigTest, ValidValuesAreTaken) {
  ASSERT_TRUE(Load(Valid()));
  EXPECT_EQ(AdsConfig::SdkKey(), kSdkKey);
  EXPECT_EQ(AdsConfig::RewardedAdUnitId(), kUnit);
  EXPECT_EQ(AdsConfig::DeviceAnalyticsKey(), kGameKey);
  EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(AdsConfigTest, AnInvalidValueIsEmptyAndNamedInOneLogLineWithoutItsValue) {
  struct Case {
    const char* section;
    const char* key;
    nlohmann::json value;  // null: the key is removed
    const char* word;
  };
  // Each rule is broken separately: the SDK key is first one character short (85), then back at 86
  // with a character that is not allowed, then not a string. The path among the ad unit cases is
  // exactly 16 characters long, so only its characters can rule it out.
  const std::vector<Case> cases = {
      {"ads", "sdkKey", kSdkKey.substr(1), "invalid"},
      {"ads", "sdkKey", kSdkKey.substr(1) + "!", "invalid"},
      {"ads", "sdkKey", 42, "invalid"},
      {"ads", "sdkKey", nullptr, "missing"},
      {"ads", "rewardedAdUnitId", "0a1B2c3D4e5F6a7", "invalid"},
      {"ads", "rewardedAdUnitId", "0a1B2c3D4e5F6a7g", "invalid"},
      {"ads", "rewardedAdUnitId", "../../etc/passwd", "invalid"},
      {"analytics", "deviceAnalyticsKey", "", "invalid"},
      {"analytics", "deviceAnalyticsKey", "key with spaces", "invalid"},
      {"analytics", "deviceAnalyticsKey", std::string(129, 'a'), "invalid"},
      {"analytics", "deviceAnalyticsKey", nullptr, "missing"},
  };
  for (const Case& c : cases) {
    const std::string field = std::string(c.section) + "." + c.key;
    SCOPED_TRACE(field + " = " + c.value.dump());
    m_log.Clear();
    nlohmann::json root = Valid();
    if (c.value.is_null()) {
      root[c.section].erase(c.key);
    } else {
      root[c.section][c.key] = c.value;
    }
    // One bad field makes the whole load report failure, even though the other two are valid.
    EXPECT_FALSE(Load(root));
    const auto lines = m_log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(field), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.word), std::string::npos) << lines[0];
    // The 40-character slice lies inside both the full SDK key and the altered ones, so a line
    // quoting either is caught.
    ExpectNoValueLogged(
        {kSdkKey.substr(1, 40), kGameKey, c.value.is_string() ? c.value.get<std::string>() : ""});
    const std::string& loaded = std::string(c.key) == "sdkKey" ? AdsConfig::SdkKey()
                                : std::string(c.key) == "rewardedAdUnitId"
                                    ? AdsConfig::RewardedAdUnitId()
                                    : AdsConfig::DeviceAnalyticsKey();
    EXPECT_EQ(loaded, "");
  }
}

TEST_F(AdsConfigTest, AFileThatCannotBeUsedLeavesEveryValueEmpty) {
  for (const std::string& text :
       {std::string("{\"ads\": {\"sdkKey\": \"") + kSdkKey, std::string("[1, 2]"), std::string()}) {
    // The first text's opening 20 characters end just before the key, so the trace shows none of
    // it.
    SCOPED_TRACE(text.substr(0, 20));
    m_log.Clear();
    std::ofstream(m_path, std::ios::binary) << text;
    EXPECT_FALSE(AdsConfig::LoadFrom(m_path.string()));
    EXPECT_EQ(AdsConfig::SdkKey(), "");
    EXPECT_EQ(AdsConfig::RewardedAdUnitId(), "");
    EXPECT_EQ(AdsConfig::DeviceAnalyticsKey(), "");
    EXPECT_EQ(m_log.Lines().size(), 1u);
    // Parser error messages can quote the text read so far, so logging one unchanged would put the
    // start of the key there.
    ExpectNoValueLogged({kSdkKey.substr(0, 20)});
  }
  std::filesystem::remove(m_path);
  EXPECT_FALSE(AdsConfig::LoadFrom(m_path.string()));
  EXPECT_EQ(AdsConfig::SdkKey(), "");
}

}  // namespace
}  // namespace zv
