// The record's ghost on disk: a track survives its file within the stored precision, and a
// damaged, cut or foreign file is refused whole, with a log line, never half read.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "world/GhostTrack.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Builds 30 frames, the first four hidden, so both values of shown are stored. The tilted axis and
// growing angle vary the rotation from bone to bone and frame to frame. z reaches 2900, where
// neighbouring floats lie about 0.00024 apart, still well below the millimetre the tests allow.
GhostTrack SampleTrack() {
  GhostTrack t;
  t.step = 1.0f / 50.0f;
  t.distance = 812.5f;
  t.landing = glm::vec3(0.5f, 0.1f, 830.0f);
  for (int i = 0; i < 30; ++i) {
    GhostTrack::Frame f;
    f.shown = i > 3;
    for (std::size_t b = 0; b < GhostTrack::kBones; ++b) {
      f.bones[b].position = {0.1f * static_cast<float>(b), 20.0f + static_cast<float>(i),
                             100.0f * static_cast<float>(i) + static_cast<float>(b) * 0.05f};
      f.bones[b].rotation =
          glm::angleAxis(0.1f * static_cast<float>(i + b), glm::normalize(glm::vec3(1, 2, 3)));
    }
    EXPECT_TRUE(t.Add(f));
  }
  return t;
}

// The process id keeps test programs running side by side out of each other's directory. SetUp
// clears it first, in case an earlier process with the same id left files behind.
class GhostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("zorvane-ghost-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(GhostFiles, ATrackSurvivesItsFile) {
  const GhostTrack saved = SampleTrack();
  std::string error;
  ASSERT_TRUE(saved.Save(m_dir, error)) << error;
  // The partial file must be gone once Save succeeds.
  EXPECT_FALSE(fs::exists(m_dir / (std::string(GhostTrack::kFileName) + ".partial")));
  const std::optional<GhostTrack> read = GhostTrack::Load(m_dir);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->distance, saved.distance);
  EXPECT_EQ(read->step, saved.step);
  EXPECT_EQ(read->landing, saved.landing);
  ASSERT_EQ(read->frames.size(), saved.frames.size());
  for (std::size_t i = 0; i < saved.frames.size(); ++i) {
    EXPECT_EQ(read->frames[i].shown, saved.frames[i].shown);
    for (std::size_t b = 0; b < GhostTrack::kBones; ++b) {
      // The pelvis exactly; the other bones to the millimetre and a small angle.
      const float tolerance = b == 0 ? 0.0f : 0.001f;
      EXPECT_LE(glm::distance(read->frames[i].bones[b].position, saved.frames[i].bones[b].position),
                tolerance);
      // The absolute value is needed because q and -q are the same rotation. A dot product of
      // 0.9999 allows about 1.6 degrees.
      EXPECT_GT(
          std::abs(glm::dot(read->frames[i].bones[b].rotation, saved.frames[i].bones[b].rotation)),
          0.9999f);
    }
  }
  // Playback holds the last frame past the end.
  EXPECT_EQ(read->At(0.0), &read->frames[0]);
  EXPECT_EQ(read->At(1000.0), &read->frames.back());
  // Half a step past frame 5 still gives frame 5: At picks a stored frame and does not blend. The
  // result points into the track's own frames.
  EXPECT_EQ(read->At(5.5 * saved.step), &read->frames[5]);
}

TEST_F(GhostFiles, ADamagedFileIsRefusedWhole) {
  const std::vector<std::uint8_t> good = SampleTrack().Encode();
  std::string error;
  ASSERT_TRUE(GhostTrack::Decode(good, error)) << error;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The lines below damage cases by index, so the order here matters.
  std::vector<Case> cases{{"empty", {}},
                          {"cut short", {good.begin(), good.end() - 40}},
                          {"a flipped bit", good},
                          {"a foreign header", good},
                          {"one byte more", good}};
  cases[2].bytes[good.size() / 2] ^= 0x10;
  cases[3].bytes[0] = 'X';
  cases[4].bytes.push_back(0);
  for (const Case& c : cases) {
    // The text is shared by the cases; clearing it proves that this call to Decode gave its own
    // reason.
    error.clear();
    EXPECT_FALSE(GhostTrack::Decode(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // On disk: ignored, and the game goes on without a ghost.
  std::ofstream(m_dir / GhostTrack::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(cases[2].bytes.data()),
             static_cast<std::streamsize>(cases[2].bytes.size()));
  EXPECT_FALSE(GhostTrack::Load(m_dir));
  // A directory that does not exist gives an empty result, just like a damaged file.
  EXPECT_FALSE(GhostTrack::Load(m_dir / "missing"));
}

// A full track refuses further frames and keeps the ones it has. An empty track has no frame to
// hold, so At returns null and a caller must check for it.
TEST(GhostTrackLimits, ATrackKeepsItsFirstMinute) {
  GhostTrack t;
  for (std::size_t i = 0; i < GhostTrack::kMaxFrames; ++i) ASSERT_TRUE(t.Add({}));
  EXPECT_FALSE(t.Add({}));
  EXPECT_EQ(t.frames.size(), GhostTrack::kMaxFrames);
  EXPECT_EQ(GhostTrack{}.At(1.0), nullptr);
}

}  // namespace
}  // namespace zv
