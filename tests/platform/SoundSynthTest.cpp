/*
 * Judges synthesised clips by measuring their samples, not by comparing them with recordings. One
 * parametrised suite takes each loaded sound at two sample rates and checks length, level,
 * clipping and the clip's ends, where a loop is held to a smooth seam and a one-shot to near
 * silence. The plain tests cover recipes, loop lengths, repeatability, unknown keys and
 * out-of-range input.
 */
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "content/SoundsContent.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

struct Levels {
  int peak = 0;
  double rms = 0.0;
  int largestStep = 0;  ///< biggest jump between neighbouring samples inside the clip
  int clipped = 0;      ///< samples at full scale
};

// Works in int, so abs(-32768) does not overflow, and sums squares in double because a few
// full-scale ones exceed an int. For {0, 3, -4} the peak is 4, the largest step 7 and the rms
// sqrt(25/3), about 2.89. Empty input gives zeros.
Levels Measure(const std::vector<std::int16_t>& s) {
  Levels l;
  double sum = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int v = s[i];
    l.peak = std::max(l.peak, std::abs(v));
    sum += static_cast<double>(v) * v;
    if (std::abs(v) >= 32767) ++l.clipped;
    if (i > 0) l.largestStep = std::max(l.largestStep, std::abs(v - s[i - 1]));
  }
  l.rms = s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
  return l;
}

struct SynthCase {
  SoundSettings sound;
  int rate;
};

void PrintTo(const SynthCase& c, std::ostream* os) {
  *os << c.sound.key << " at " << c.rate << " Hz";
}

std::vector<SynthCase> EveryGameSoundAtTwoRates() {
  std::vector<SynthCase> cases;
  for (int rate : {44100, 22050}) {
    for (const SoundSettings& sound : LoadSounds(SoundsPath())) cases.push_back({sound, rate});
  }
  return cases;
}

class SoundSynthClip : public ::testing::TestWithParam<SynthCase> {};

TEST_P(SoundSynthClip, IsAudibleOfItsLengthAndHasNoClickAtItsEnds) {
  const SynthCase& c = GetParam();
  const std::vector<std::int16_t> s =
      SoundSynth::Make(c.sound.key, c.sound.length, c.sound.loop, c.rate);
  // Length times rate, rounded: 0.4 s at 22050 Hz is 8820 samples. A wrong size ends the test
  // before the first and last samples are read.
  ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.sound.length * c.rate)));
  const Levels l = Measure(s);
  EXPECT_GT(l.peak, 16000) << "normalised to a strong level";
  EXPECT_GT(l.rms, 600.0) << "not a lone spike in silence";
  EXPECT_EQ(l.clipped, 0);
  if (c.sound.loop) {
    // Played round, the seam must be no rougher than the clip itself.
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, l.largestStep);
    // A clip with large steps of its own could hide a rough seam from the check above, so the seam
    // must also stay under a quarter of the peak: below 5000 for a peak of 20000.
    EXPECT_LT(seam, 0.25 * l.peak);
  } else {
    // A one-shot starts from and returns to silence, so a large first or last sample would be
    // heard as a click.
    EXPECT_LT(std::abs(s.front()), 50);
    EXPECT_LT(std::abs(s.back()), 50);
  }
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundSynthClip,
                         ::testing::ValuesIn(EveryGameSoundAtTwoRates()), [](const auto& param) {
                           // gtest accepts only letters, digits and underscores in test names and
                           // needs them unique; the rate tells the two runs of one sound apart.
                           std::string name =
                               param.param.sound.key + "_" + std::to_string(param.param.rate);
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); },
                               '_');
                           return name;
                         });

TEST(SoundSynth, HasARecipeForEverySoundOfTheGame) {
  for (const SoundSettings& sound : BuiltInSounds()) {
    EXPECT_TRUE(SoundSynth::HasRecipe(sound.key)) << sound.key;
  }
  // With each sound found above, equal counts also catch a recipe that no built-in sound uses.
  EXPECT_EQ(SoundSynth::Keys().size(), BuiltInSounds().size());
}

TEST(SoundSynth, LoopsStaySeamlessAtAnyLength) {
  for (const char* key : {"jetpack", "bike_moving"}) {
    // 0.37 s is 17760 samples here. A tone that does not complete whole cycles in the clip would
    // jump where the end meets the start.
    for (double length : {0.37, 1.0, 2.5}) {
      const auto s = SoundSynth::Make(key, length, true, 48000);
      ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(length * 48000)));
      const Levels l = Measure(s);
      EXPECT_LE(std::abs(s.front() - s.back()), l.largestStep) << key << " " << length;
    }
  }
}

TEST(SoundSynth, IsDeterministicAndTheSeedVariesTheNoise) {
  EXPECT_EQ(SoundSynth::Make("fall", 1.0, false, 44100),
            SoundSynth::Make("fall", 1.0, false, 44100));
  // The last argument is the seed; leaving it out, as above, gives the same samples each time.
  EXPECT_NE(SoundSynth::Make("fall", 1.0, false, 44100, 1),
            SoundSynth::Make("fall", 1.0, false, 44100, 2));
}

TEST(SoundSynth, BuildsTheRequestsAndRefusesUnknownKeysWithALogLine) {
  test::LogCapture log;
  SoundSynth synth(22050);
  // The unknown key costs only its own request: the one after it is still built, so two of three
  // clips exist.
  synth.Build({{"jetpack", 1.0, true}, {"no_such_sound", 0.5, false}, {"4pok", 0.4, false}});
  EXPECT_EQ(synth.clipCount(), 2);
  ASSERT_NE(synth.Find("jetpack"), nullptr);
  EXPECT_EQ(synth.Find("jetpack")->size(), 22050u);
  EXPECT_TRUE(synth.Loops("jetpack"));
  EXPECT_FALSE(synth.Loops("4pok"));
  EXPECT_EQ(synth.Find("no_such_sound"), nullptr);
  const auto warnings = log.Lines("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_sound"), std::string::npos);
}

TEST(SoundSynth, HoldsBadLengthsAndRatesToTheirRanges) {
  test::LogCapture log;
  EXPECT_EQ(SoundSynth::Make("stick", -1.0, false, 44100).size(),
            static_cast<std::size_t>(std::lround(SoundSynth::kMinLength * 44100)));
  // NaN compares false with everything, so an ordinary clamp would let it through; it must end at
  // the minimum length like a negative one.
  EXPECT_EQ(SoundSynth::Make("stick", NAN, false, 44100).size(),
            static_cast<std::size_t>(std::lround(SoundSynth::kMinLength * 44100)));
  EXPECT_EQ(SoundSynth::Make("stick", 1e9, false, 8000).size(),
            static_cast<std::size_t>(SoundSynth::kMaxLength * 8000));
  SoundSynth synth(100);
  EXPECT_EQ(synth.sampleRate(), SoundSynth::kMinRate);
  synth.Build({{"button_click", 1e9, false}});
  // The capture spans the whole test, so two is the total for five out-of-range inputs; the static
  // Make calls do not each add a warning.
  EXPECT_EQ(log.Lines("warning").size(), 2u);
}

}  // namespace
}  // namespace zv
