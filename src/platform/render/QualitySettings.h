#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

/// Which shadows are cast.
enum class ShadowQuality { Disable, HardOnly, All };

/// The name of a shadow setting, as written to the log ("hard_only").
const char* ShadowQualityName(ShadowQuality shadows);

/// The graphics settings of this process that the renderer reads: the quality level (an index
/// into named levels whose concrete meaning is content), the costly render features and the
/// target frame rate. Every setter keeps its value in range; each actual change raises
/// changeCount(), so a renderer can notice changes without callbacks.
class QualitySettings {
 public:
  /// The level names before content sets its own, lowest first.
  static const std::vector<std::string>& DefaultLevelNames();
  /// Anti-aliasing sample counts the renderer supports; 0 is off.
  static constexpr int kMaxAntiAliasing = 8;
  static constexpr int kDefaultAntiAliasing = 4;
  static constexpr float kDefaultShadowDistance = 40.0f;
  /// A target frame rate of this value leaves the rate to the platform.
  static constexpr int kPlatformFrameRate = -1;

  /// The process-wide settings.
  static QualitySettings& Current();

  /// Back to the defaults (a fresh process; tests). Counts as a change.
  void Reset();

  /// Replaces the level names (content), lowest first, and selects the highest. An empty list is
  /// refused with a log line and the names stay.
  void SetLevelNames(std::vector<std::string> names);
  const std::vector<std::string>& names() const { return m_names; }
  int levelCount() const { return static_cast<int>(m_names.size()); }

  int GetQualityLevel() const { return m_level; }
  /// Selects a level, clamped to the named levels.
  void SetQualityLevel(int level);
  const std::string& levelName() const { return m_names[static_cast<std::size_t>(m_level)]; }

  /// Samples per pixel: 0 (off), 2, 4 or 8. Other counts round down to one of these (logged).
  int antiAliasing() const { return m_antiAliasing; }
  void SetAntiAliasing(int samples);

  bool anisotropicFiltering() const { return m_anisotropicFiltering; }
  void SetAnisotropicFiltering(bool on);

  ShadowQuality shadows() const { return m_shadows; }
  void SetShadows(ShadowQuality shadows);

  /// World units from the camera beyond which no shadows are drawn; never negative.
  float shadowDistance() const { return m_shadowDistance; }
  void SetShadowDistance(float distance);

  bool fog() const { return m_fog; }
  void SetFog(bool on);

  /// Frames per second the main loop aims for, or kPlatformFrameRate; zero and negative values
  /// mean kPlatformFrameRate.
  int targetFrameRate() const { return m_targetFrameRate; }
  void SetTargetFrameRate(int fps);

  /// Raised by every change; starts at 0.
  std::uint64_t changeCount() const { return m_changeCount; }

 private:
  QualitySettings();

  template <typename T>
  void Change(T& field, T value);

  std::vector<std::string> m_names;
  int m_level = 0;
  int m_antiAliasing = kDefaultAntiAliasing;
  bool m_anisotropicFiltering = true;
  ShadowQuality m_shadows = ShadowQuality::All;
  float m_shadowDistance = kDefaultShadowDistance;
  bool m_fog = true;
  int m_targetFrameRate = kPlatformFrameRate;
  std::uint64_t m_changeCount = 0;
};

}  // namespace zv
