// The designers' rider file: a vector beyond the file's range keeps its built-in value (found by
// FuzzContent: 1e300 read as an infinite launch vector).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/RiderRig.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Each test works on a file of its own, and the log capture counts the warnings that loading it
// raises.
class RiderSettingsFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const std::string& text) {
    std::filesystem::create_directories(m_dir);
    const std::string path = m_dir + "/rider.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can read the path.
    std::ofstream(path) << text;
    return path;
  }

  // The test's name is part of the directory, so TearDown of one test cannot remove another's
  // file.
  std::string m_dir = ::testing::TempDir() + "/zorvane_rider_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
  test::LogCapture m_log;
};

TEST_F(RiderSettingsFileTest, AVectorBeyondTheRangeKeepsItsBuiltInValue) {
  const FlightTuning builtIn;
  const RiderSettings s = LoadRiderSettings(Write(
      R"({"GameManager": {"m_baseJetFlyUpVector": [1e300, 0, 0],
                          "m_upgradeFlyUpVector": [0, -100001, 0],
                          "m_baseJetFlyForwardVector": [1, "2", 3],
                          "m_upgradeJetFlyForwardVector": [-100000, 0.5, 100000]}})"));
  // 1e300 is a valid double but far above the largest float (about 3.4e38).
  EXPECT_EQ(s.flight.m_baseJetFlyUpVector, builtIn.m_baseJetFlyUpVector);
  EXPECT_EQ(s.flight.m_upgradeFlyUpVector, builtIn.m_upgradeFlyUpVector);
  // One axis that is a string refuses the whole vector: the 1 and the 3 are not taken either.
  EXPECT_EQ(s.flight.m_baseJetFlyForwardVector, builtIn.m_baseJetFlyForwardVector);
  EXPECT_EQ(s.flight.m_upgradeJetFlyForwardVector, glm::vec3(-100000.0f, 0.5f, 100000.0f))
      << "the ends of the range are in it";
  EXPECT_TRUE(std::isfinite(s.flight.m_baseJetFlyUpVector.x));
  // One warning for each refused vector, not for each axis; the fourth vector adds none.
  EXPECT_EQ(m_log.Lines("warning").size(), 3u);
}

}  // namespace
}  // namespace zv
