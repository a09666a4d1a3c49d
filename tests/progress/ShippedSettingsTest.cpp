// The game's own remote settings, assets/remote-config.json: every value is one the game reads
// as given (a known key, in its designed range), and each carries its reason. The designer table
// and the settings files agree: a built-in value a file or reason names is the table's.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/RemoteSettings.h"
#include "progress/DesignerValues.h"
#include "progress/RemoteRanges.h"

namespace zv {
namespace {

// The reasons sit in the same object as the values, under this one key, so a loop over the values
// has to skip it.
constexpr const char* kReasons = "_reasons";

// Parses with exceptions off: a missing or malformed file gives a discarded value, for which
// is_object() is false. Callers assert is_object() before they read.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// A linear scan that passes over rows without a remote key, because comparing a std::string with a
// null pointer is undefined. Gives null for a key no row has.
const DesignerValue* ByRemoteKey(const std::string& key) {
  for (const DesignerValue& v : kDesignerValues)
    if (v.remoteKey && key == v.remoteKey) return &v;
  return nullptr;
}

TEST(DesignerTable, EachValueIsDeclaredOnceWithinItsRangeAndTheRangesComeFromIt) {
  std::set<std::string> names;
  std::set<std::string> keys;
  for (const DesignerValue& v : kDesignerValues) {
    SCOPED_TRACE(v.name);
    EXPECT_TRUE(names.insert(v.name).second) << "declared twice";
    EXPECT_LE(v.lowest, v.builtIn);
    EXPECT_LE(v.builtIn, v.highest);
    if (!v.remoteKey) continue;
    EXPECT_TRUE(keys.insert(v.remoteKey).second) << "a remote key of two values";
    const auto range = RemoteRanges().find(v.remoteKey);
    // Fatal, unlike the checks around it, because the next lines dereference the iterator.
    ASSERT_NE(range, RemoteRanges().end());
    EXPECT_EQ(range->second.min, v.lowest);
    EXPECT_EQ(range->second.max, v.highest);
  }
  // Each keyed row was found among the ranges and no key came twice, so equal sizes mean that no
  // range lacks a row.
  EXPECT_EQ(keys.size(), RemoteRanges().size());
  EXPECT_EQ(BuiltInInt(Designer::X2JewelsLevel), 20);
  EXPECT_STREQ(RemoteKey(Designer::ParachuteUnlockDistance), "parachute_unlock_distance");
}

TEST(DesignerTable, TheDefaultsFileHoldsTheBuiltInValues) {
  const std::string path =
      std::string(ZORVANE_ASSETS_DIR) + "/../tests/fuzz/corpus/remote_settings/defaults.json";
  const nlohmann::json doc = ReadJson(path);
  ASSERT_TRUE(doc.is_object()) << path;
  for (const auto& [key, value] : doc.items()) {
    SCOPED_TRACE(key);
    const DesignerValue* row = ByRemoteKey(key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(value.get<double>(), row->builtIn);
  }
}

TEST(DesignerTable, AReasonThatNamesTheBuiltInValueNamesTheTables) {
  const nlohmann::json doc = ReadJson(std::string(ZORVANE_ASSETS_DIR) + "/remote-config.json");
  ASSERT_TRUE(doc.is_object() && doc.contains(kReasons));
  int named = 0;
  for (const auto& [key, reason] : doc[kReasons].items()) {
    const std::string text = reason.get<std::string>();
    // Reasons that don't mention a built-in value are passed over; the search text is 9 characters
    // long, the offset used below. In "built-in 20, raised", strtod starts at "20" and stops at
    // the comma.
    const std::size_t at = text.find("built-in ");
    if (at == std::string::npos) continue;
    SCOPED_TRACE(key);
    const DesignerValue* row = ByRemoteKey(key);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(std::strtod(text.c_str() + at + 9, nullptr), row->builtIn);
    ++named;
  }
  // Without this the test would pass if no reason used the phrase.
  EXPECT_GT(named, 0);
}

TEST(ShippedSettings, EveryValueIsReadAsGivenAndHasItsReason) {
  const std::string path = std::string(ZORVANE_ASSETS_DIR) + "/remote-config.json";
  std::ifstream in(path);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << path;
  // Checked first because operator[] on a const json object must not be given a key that is
  // absent.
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
    // Fatal, because get<float>() below throws on a value that is not a number.
    ASSERT_TRUE(value.is_number());
    // Outside its range, or of the wrong type, it would read as the sentinel.
    EXPECT_EQ(settings.GetFloat(key, -12345.0f), value.get<float>());
    // A missing reason comes back as null JSON, so the next assertion fails under this key's trace
    // instead of an exception ending the test.
    const nlohmann::json reason = doc[kReasons].value(key, nlohmann::json());
    ASSERT_TRUE(reason.is_string());
    EXPECT_GT(reason.get<std::string>().size(), 20u);
    EXPECT_EQ(reason.get<std::string>().find('\n'), std::string::npos) << "one line";
  }
  EXPECT_GT(values, 0);
  // The other direction: a reason left behind after its value was removed fails here.
  for (const auto& [key, reason] : doc[kReasons].items())
    EXPECT_TRUE(doc.contains(key)) << "the reason of a value that is not there: " << key;
}

}  // namespace
}  // namespace zv
