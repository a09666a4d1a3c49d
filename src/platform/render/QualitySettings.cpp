/*
 * Keeps the process-wide graphics settings and counts their changes. Setters bring a value into
 * range where needed, then pass it through Change, which stores it and raises the counter only if
 * it differs from the old one. A reader can thus poll the counter instead of comparing fields.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace zv {

const char* ShadowQualityName(ShadowQuality shadows) {
  switch (shadows) {
    case ShadowQuality::Disable:
      return "disable";
    case ShadowQuality::HardOnly:
      return "hard_only";
    case ShadowQuality::All:
      return "all";
  }
  return "unknown";
}

const std::vector<std::string>& QualitySettings::DefaultLevelNames() {
  static const std::vector<std::string> names = {"Low", "Medium", "High"};
  return names;
}

QualitySettings& QualitySettings::Current() {
  static QualitySettings settings;
  return settings;
}

// m_names is declared before m_level, so it is already filled when the highest index is taken:
// three names give 2.
QualitySettings::QualitySettings()
    : m_names(DefaultLevelNames()), m_level(static_cast<int>(m_names.size()) - 1) {}

void QualitySettings::Reset() {
  // The assignment below sets the counter back to 0, which could hide the reset from a reader that
  // remembers an older count.
  const std::uint64_t changes = m_changeCount;
  *this = QualitySettings();
  m_changeCount = changes + 1;
}

template <typename T>
void QualitySettings::Change(T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  ++m_changeCount;
}

void QualitySettings::SetLevelNames(std::vector<std::string> names) {
  if (names.empty()) {
    Log::Warn("quality: an empty list of quality levels was refused; the levels stay");
    return;
  }
  Change(m_names, std::move(names));
  // Must follow the change of names, since levelCount() reads the new list.
  Change(m_level, levelCount() - 1);
}

void QualitySettings::SetQualityLevel(int level) {
  // The list is never empty, so the upper bound is at least 0, as std::clamp needs.
  Change(m_level, std::clamp(level, 0, levelCount() - 1));
}

void QualitySettings::SetAntiAliasing(int samples) {
  int valid = 0;
  // Doubles while the result still fits: 7 gives 4, 100 gives 8, 1 or less gives 0.
  if (samples >= 2) {
    valid = 2;
    while (valid * 2 <= std::min(samples, kMaxAntiAliasing)) valid *= 2;
  }
  if (valid != samples) {
    Log::Warn("quality: {} anti-aliasing samples are not supported; using {}", samples, valid);
  }
  Change(m_antiAliasing, valid);
}

void QualitySettings::SetAnisotropicFiltering(bool on) { Change(m_anisotropicFiltering, on); }

void QualitySettings::SetShadows(ShadowQuality shadows) { Change(m_shadows, shadows); }

void QualitySettings::SetShadowDistance(float distance) {
  if (!std::isfinite(distance) || distance < 0.0f) {
    Log::Warn("quality: shadow distance {} is not a distance; using 0", distance);
    distance = 0.0f;
  }
  Change(m_shadowDistance, distance);
}

void QualitySettings::SetFog(bool on) { Change(m_fog, on); }

void QualitySettings::SetTargetFrameRate(int fps) {
  Change(m_targetFrameRate, fps > 0 ? fps : kPlatformFrameRate);
}

}  // namespace zv
