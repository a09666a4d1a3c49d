// The designers' tuning files and the one declaration of each tunable: the files name what is
// declared, and every declared range holds when the file is read.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelContent.h"
#include "content/RiderRig.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

/// One declared tunable as the tests see it: its key, its range, and how to read it back from
/// what a file loads into.
struct Row {
  std::string file;
  std::string section;
  std::string key;
  double lowest;
  double highest;
  bool whole;
  /// Read as three numbers, each within the range.
  bool vector;
  /// The loaded value (the first axis of a vector).
  std::function<double(const std::string& path)> load;
};

double First(float v) { return v; }
double First(int v) { return v; }
double First(const glm::vec3& v) { return v.x; }

template <typename T>
constexpr bool IsWhole(const T&) {
  return std::is_integral_v<T>;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
#define ZV_LEVEL_ROW(type, name, value, lo, hi)                                                \
  rows.push_back({"level.json", "LevelController", #name, lo, hi, IsWhole(LevelTuning{}.name), \
                  std::is_same_v<type, glm::vec3>,                                             \
                  [](const std::string& p) { return First(LoadLevelContent(p).level.name); }});
  ZV_LEVEL_TUNING(ZV_LEVEL_ROW)
#undef ZV_LEVEL_ROW
#define ZV_CAMERA_ROW(type, name, value, lo, hi)                                                 \
  rows.push_back({"level.json", "CameraController", #name, lo, hi, IsWhole(CameraTuning{}.name), \
                  std::is_same_v<type, glm::vec3>,                                               \
                  [](const std::string& p) { return First(LoadLevelContent(p).camera.name); }});
  ZV_CAMERA_TUNING(ZV_CAMERA_ROW)
#undef ZV_CAMERA_ROW
#define ZV_FLIGHT_ROW(type, name, value, lo, hi)                                            \
  rows.push_back({"rider.json", "GameManager", #name, lo, hi, IsWhole(FlightTuning{}.name), \
                  std::is_same_v<type, glm::vec3>,                                          \
                  [](const std::string& p) { return First(LoadRiderSettings(p).flight.name); }});
  ZV_FLIGHT_TUNING(ZV_FLIGHT_ROW)
#undef ZV_FLIGHT_ROW
#define ZV_BODY_ROW(type, name, value, lo, hi)                                           \
  rows.push_back({"rider.json", "Rider", #name, lo, hi, IsWhole(RiderBodyTuning{}.name), \
                  std::is_same_v<type, glm::vec3>,                                       \
                  [](const std::string& p) { return First(LoadRiderSettings(p).name); }});
  ZV_RIDER_BODY_TUNING(ZV_BODY_ROW)
#undef ZV_BODY_ROW
  return rows;
}

nlohmann::json ReadAsset(const std::string& file) {
  std::ifstream in(std::string(ZORVANE_ASSETS_DIR) + "/" + file);
  return nlohmann::json::parse(in);
}

TEST(TuningFilesTest, TheShippedFilesNameEveryDeclaredTunableAndNoOther) {
  std::map<std::pair<std::string, std::string>, std::set<std::string>> declared;
  for (const Row& row : Rows()) declared[{row.file, row.section}].insert(row.key);
  for (const auto& [where, keys] : declared) {
    const nlohmann::json file = ReadAsset(where.first);
    ASSERT_TRUE(file.contains(where.second)) << where.first << " " << where.second;
    std::set<std::string> named;
    for (const auto& [key, value] : file[where.second].items()) named.insert(key);
    EXPECT_EQ(named, keys) << where.first << " \"" << where.second
                           << "\": a key the game does not declare is never read";
  }
}

class TuningRangeTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  /// A file whose section holds only `key` = `value`.
  std::string Write(const Row& row, const nlohmann::json& value) {
    std::filesystem::create_directories(m_dir);
    const std::string path = m_dir + "/" + row.file;
    std::ofstream(path) << nlohmann::json{{row.section, {{row.key, value}}}}.dump();
    return path;
  }
  static nlohmann::json Value(const Row& row, double v) {
    if (row.whole) return static_cast<long long>(v);
    return row.vector ? nlohmann::json::array({v, v, v}) : nlohmann::json(v);
  }

  std::string m_dir = ::testing::TempDir() + "/zorvane_tuning_ranges";
  test::LogCapture m_log;
};

TEST_F(TuningRangeTest, EveryTunableTakesItsRangeAndKeepsItsBuiltInValueOutsideIt) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.file + " " + row.section + "." + row.key);
    const double builtIn = row.load(m_dir + "/absent.json");
    // A bound is taken as it is; the upper ends of the gap pairs at their top, so that the pair
    // stays in order.
    const bool upperOfPair = row.key.find("Max") != std::string::npos;
    const double inside = upperOfPair ? row.highest : row.lowest;
    m_log.Clear();
    EXPECT_FLOAT_EQ(static_cast<float>(row.load(Write(row, Value(row, inside)))),
                    static_cast<float>(inside));
    EXPECT_TRUE(m_log.Lines("warning").empty());

    std::vector<nlohmann::json> refused = {"seven", nlohmann::json::array()};
    refused.push_back(Value(row, row.lowest - (row.whole ? 1.0 : 0.005)));
    refused.push_back(Value(row, row.highest + 1.0));
    if (row.whole) refused.push_back(row.lowest + 0.5);
    for (const nlohmann::json& value : refused) {
      m_log.Clear();
      EXPECT_EQ(row.load(Write(row, value)), builtIn) << value.dump();
      EXPECT_EQ(m_log.Lines("warning").size(), 1u) << value.dump();
    }
  }
}

}  // namespace
}  // namespace zv
