/*
 * Checks how the sound settings are read from JSON and turned into audio sources. LoadSounds is
 * run on the shipped file and on faulty ones written by the fixture; each faulty or absent value
 * is expected to fall back to its entry in BuiltInSounds, with a warning and the `complete` flag
 * cleared. BuildSounds is then checked against what LoadSounds gives for the shipped file. The log
 * capture lives as long as one test, so a test that loads several files clears it before each.
 */
#include "content/SoundsContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Written out here instead of taken from BuiltInSounds, so a sound lost from the game's own table
// is still noticed. A new sound has to be added here too: the shipped keys and the number of built
// children are both compared with this set.
const std::set<std::string> kGameSounds = {
    "music",        "jetpack",       "jetpack_start",   "start_jetpack_fx",
    "bike_moving",  "bicycle_ring1", "bicycle_ring2",   "fall",
    "stick",        "detouch",       "record_fx_flash", "4pok",
    "button_click", "jewel_fly",     "jewel_shot"};

class SoundsContentTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const std::string& text) {
    std::filesystem::create_directories(m_dir);
    const std::string path = m_dir + "/sounds.json";
    std::ofstream(path) << text;
    return path;
  }

  // Named after the running test, so tests do not share or remove each other's files.
  std::string m_dir = ::testing::TempDir() + "/zorvane_sounds_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
  test::LogCapture m_log;
};

TEST_F(SoundsContentTest, TheDesignersFileGivesEverySoundOfTheGame) {
  // Starts as the opposite of the expected result, so the check passes only if LoadSounds really
  // sets it; the tests of faulty files start from true for the same reason.
  bool complete = false;
  const auto sounds = LoadSounds(SoundsPath(), &complete);
  EXPECT_TRUE(complete);
  EXPECT_TRUE(m_log.Lines("warning").empty());
  std::set<std::string> keys;
  for (const auto& s : sounds) {
    keys.insert(s.key);
    EXPECT_GT(s.length, 0.0) << s.key;
    EXPECT_GE(s.volume, 0.0f) << s.key;
    EXPECT_LE(s.volume, 1.0f) << s.key;
    EXPECT_GT(s.pitch, 0.0f) << s.key;
    // Checked in both directions: these three must loop, and the others must not.
    EXPECT_EQ(s.loop, s.key == "jetpack" || s.key == "bike_moving" || s.key == "music") << s.key;
  }
  EXPECT_EQ(keys, kGameSounds);
}

TEST_F(SoundsContentTest, AnUnreadableFileGivesTheBuiltInSoundsWithOneLogLine) {
  struct Case {
    const char* label;
    const char* text;  ///< null: no file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"malformed", "{ \"sounds\": { \"fall\": "},
      {"notAnObject", "[1, 2, 3]"},
      {"noSounds", "{ \"music\": {} }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    m_log.Clear();
    // The null case gets a path that is never written, so opening it fails; "noSounds" is
    // well-formed JSON that only lacks the "sounds" member.
    const std::string path = c.text ? Write(c.text) : m_dir + "/absent.json";
    bool complete = true;
    const auto sounds = LoadSounds(path, &complete);
    EXPECT_FALSE(complete);
    // One line for the whole file, not one for each sound that falls back.
    EXPECT_EQ(m_log.Lines("warning").size(), 1u);
    // An assertion, because the loop below indexes both lists with the same `i`; the order has to
    // match as well.
    ASSERT_EQ(sounds.size(), BuiltInSounds().size());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      EXPECT_EQ(sounds[i].key, BuiltInSounds()[i].key);
      EXPECT_EQ(sounds[i].volume, BuiltInSounds()[i].volume);
      EXPECT_EQ(sounds[i].loop, BuiltInSounds()[i].loop);
    }
  }
}

TEST_F(SoundsContentTest, EachFaultyValueKeepsItsBuiltInValueAndSaysSo) {
  // Every other sound is complete, so each log line belongs to one faulty value.
  std::string text = "{ \"sounds\": {";
  for (const auto& s : BuiltInSounds()) {
    if (s.key == "fall") {
      // Two faulty values beside two good ones: the good volume and pitch must still be taken from
      // the same entry.
      text += "\"fall\": { \"length\": -1, \"loop\": \"yes\", \"volume\": 0.4, \"pitch\": 1.5 },";
    } else if (s.key == "stick") {
      text += "\"stick\": 7,";
    } else if (s.key != "4pok") {
      // These values are valid for any sound, a looping one included, so `loop` false on "jetpack"
      // raises no warning.
      text +=
          "\"" + s.key + "\": { \"length\": 2, \"loop\": false, \"volume\": 0.5, \"pitch\": 1 },";
    }
  }
  // The entries above all end in a comma, so this one must come last; its three braces close the
  // entry, "sounds" and the file.
  text += "\"siren\": { \"length\": 1, \"loop\": false, \"volume\": 1, \"pitch\": 1 } } }";
  bool complete = true;
  const auto sounds = LoadSounds(Write(text), &complete);
  EXPECT_FALSE(complete);
  // fall: length and loop; stick: not an object; 4pok: no entry; siren: not a game sound.
  EXPECT_EQ(m_log.Lines("warning").size(), 5u);
  for (const auto& s : sounds) {
    const SoundSettings* builtIn = nullptr;
    for (const auto& b : BuiltInSounds()) {
      if (b.key == s.key) builtIn = &b;
    }
    // Also shows that "siren" was dropped: it has no built-in entry, so the pointer would stay
    // null.
    ASSERT_NE(builtIn, nullptr) << s.key << " is not a sound of the game";
    if (s.key == "fall") {
      EXPECT_EQ(s.length, builtIn->length);
      EXPECT_EQ(s.loop, builtIn->loop);
      EXPECT_FLOAT_EQ(s.volume, 0.4f);
      EXPECT_FLOAT_EQ(s.pitch, 1.5f);
    } else if (s.key == "stick" || s.key == "4pok") {
      EXPECT_EQ(s.length, builtIn->length);
      EXPECT_EQ(s.volume, builtIn->volume);
    } else {
      EXPECT_EQ(s.length, 2.0);
      EXPECT_FLOAT_EQ(s.volume, 0.5f);
    }
  }
}

TEST_F(SoundsContentTest, APitchThatIsZeroAsAFloatKeepsItsBuiltInValue) {
  // Above 0 as a double, 0 as a float (found by FuzzContent).
  const auto sounds = LoadSounds(Write(
      R"({"sounds": {"jetpack": {"length": 1, "loop": true, "volume": 0.8, "pitch": 1e-300}}})"));
  // Returns a copy, so the result does not depend on how long the list passed in lives.
  const auto jetpack = [](const std::vector<SoundSettings>& list) {
    return *std::find_if(list.begin(), list.end(),
                         [](const SoundSettings& s) { return s.key == "jetpack"; });
  };
  EXPECT_EQ(jetpack(sounds).pitch, jetpack(BuiltInSounds()).pitch);
  EXPECT_FLOAT_EQ(jetpack(sounds).volume, 0.8f) << "the entry's other values are read";
  const auto lines = m_log.Lines("warning");
  // Looks for the one line instead of counting: the file names no other sound, and each absent
  // entry logs a warning of its own.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("\"jetpack\" pitch is out of range") != std::string::npos;
  }));
}

TEST_F(SoundsContentTest, BuildsOneNamedChildWithItsSourcePerSound) {
  Scene scene;
  Object& root = scene.CreateObject("SoundsMan");
  BuildSounds(root);
  // With the count equal and each key found below, there can be no extra child.
  ASSERT_EQ(root.childCount(), kGameSounds.size());
  // The expected values come through the same loader, so they can be compared exactly, without a
  // tolerance.
  const auto expected = LoadSounds(SoundsPath());
  for (const auto& s : expected) {
    SCOPED_TRACE(s.key);
    Object* child = root.Find(s.key);
    ASSERT_NE(child, nullptr);
    const AudioSource* source = child->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip().name, s.key);
    EXPECT_EQ(source->clip().length, s.length);
    EXPECT_EQ(source->loop(), s.loop);
    EXPECT_EQ(source->volume(), s.volume);
    EXPECT_EQ(source->pitch(), s.pitch);
  }
}

}  // namespace
}  // namespace zv
