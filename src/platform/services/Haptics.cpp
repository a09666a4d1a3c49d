/*
 * Maps each strength to a fixed lowercase word; a value outside the enum gives "unknown", never
 * null.
 */
#include "platform/services/Haptics.h"

namespace zv {

const char* HapticStrengthName(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light:
      return "light";
    case HapticStrength::Medium:
      return "medium";
    case HapticStrength::Heavy:
      return "heavy";
  }
  return "unknown";
}

}  // namespace zv
