/*
 * Counts and logs an impact only while enabled; a refused one leaves no trace.
 */
#include "platform/services/NullHaptics.h"

#include <spdlog/spdlog.h>

namespace zv {

void NullHaptics::Impact(HapticStrength strength) {
  if (!m_enabled) return;
  ++m_counts[Index(strength)];
  spdlog::debug("haptics: {} impact", HapticStrengthName(strength));
}

}  // namespace zv
