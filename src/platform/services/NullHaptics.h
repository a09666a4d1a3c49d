#pragma once

#include <array>

#include "platform/services/Haptics.h"

namespace zv {

/// The haptics device of headless runs and tests: counts the impacts it was given per
/// strength and writes one debug log line per impact.
class NullHaptics : public Haptics {
 public:
  void Impact(HapticStrength strength) override;
  void SetEnabled(bool enabled) override { m_enabled = enabled; }
  bool enabled() const override { return m_enabled; }

  /// Impacts given (not those dropped while switched off).
  int count(HapticStrength strength) const { return m_counts[Index(strength)]; }
  int total() const { return m_counts[0] + m_counts[1] + m_counts[2]; }
  void Reset() { m_counts = {}; }

 private:
  static constexpr int Index(HapticStrength strength) { return static_cast<int>(strength); }

  std::array<int, 3> m_counts{};
  bool m_enabled = true;
};

}  // namespace zv
