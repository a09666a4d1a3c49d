#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zv {

/// Makes the game's sound clips in code: one mono buffer of 16-bit samples per sound key, at one
/// sample rate. The same rate, seed and requests always give the same samples.
class SoundSynth {
 public:
  /// One clip to make: the sound's key, its length in seconds and whether it loops.
  struct ClipRequest {
    std::string name;
    double length = 1.0;
    bool loop = false;
  };

  static constexpr std::uint32_t kDefaultSeed = 0x2f6b9d13u;
  /// Clip lengths are held to this range, in seconds, so that bad content cannot ask for
  /// minutes of samples.
  static constexpr double kMinLength = 0.02;
  static constexpr double kMaxLength = 30.0;
  /// Sample rates are held to this range.
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 192000;

  explicit SoundSynth(int sampleRate, std::uint32_t seed = kDefaultSeed);

  /// Makes every requested clip. A key without a recipe logs one line and gets no clip; a later
  /// request with the same key replaces the earlier clip.
  void Build(const std::vector<ClipRequest>& clips);

  /// The samples of a clip that was built, or null.
  const std::vector<std::int16_t>* Find(const std::string& name) const;
  /// Whether the clip was built to loop.
  bool Loops(const std::string& name) const;
  int sampleRate() const { return m_rate; }
  int clipCount() const { return static_cast<int>(m_clips.size()); }

  /// The keys this synthesiser has a recipe for.
  static const std::vector<std::string>& Keys();
  static bool HasRecipe(const std::string& name);
  /// One clip: round(length × rate) samples (length and rate held to their ranges); empty for a
  /// key without a recipe. A looping clip ends where it begins; a one-shot fades in and out.
  static std::vector<std::int16_t> Make(const std::string& name, double length, bool loop,
                                        int sampleRate, std::uint32_t seed = kDefaultSeed);

 private:
  struct Clip {
    std::vector<std::int16_t> samples;
    bool loop = false;
  };

  std::map<std::string, Clip> m_clips;
  int m_rate;
  std::uint32_t m_seed;
};

}  // namespace zv
