// The game's own remote settings, assets/remote-config.json: every value is one the game reads
// as given (a known key, in its designed range), and each carries its reason.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/RemoteSettings.h"
#include "progress/RemoteRanges.h"

namespace zv {
namespace {

constexpr const char* kReasons = "_reasons";

TEST(ShippedSettings, EveryValueIsReadAsGivenAndHasItsReason) {
  const std::string path = std::string(ZORVANE_ASSETS_DIR) + "/remote-config.json";
  std::ifstream in(path);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << path;
  ASSERT_TRUE(doc.contains(kReasons) && doc[kReasons].is_object());
  RemoteSettings settings(path);
  settings.SetRanges(RemoteRanges());
  settings.Load();
  const auto& ranges = RemoteRanges();
  int values = 0;
  for (const auto& [key, value] : doc.items()) {
    if (key == kReasons) continue;
    ++values;
    SCOPED_TRACE(key);
    EXPECT_TRUE(ranges.contains(key)) << "a key the game has no range for is a typo";
    ASSERT_TRUE(value.is_number());
    // Outside its range, or of the wrong type, it would read as the sentinel.
    EXPECT_EQ(settings.GetFloat(key, -12345.0f), value.get<float>());
    const nlohmann::json reason = doc[kReasons].value(key, nlohmann::json());
    ASSERT_TRUE(reason.is_string());
    EXPECT_GT(reason.get<std::string>().size(), 20u);
    EXPECT_EQ(reason.get<std::string>().find('\n'), std::string::npos) << "one line";
  }
  EXPECT_GT(values, 0);
  for (const auto& [key, reason] : doc[kReasons].items())
    EXPECT_TRUE(doc.contains(key)) << "the reason of a value that is not there: " << key;
}

}  // namespace
}  // namespace zv
