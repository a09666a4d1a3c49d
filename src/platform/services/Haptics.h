#pragma once

namespace zv {

/// The strength of one haptic impact.
enum class HapticStrength { Light, Medium, Heavy };

/// The name of a strength, as written to the log ("light").
const char* HapticStrengthName(HapticStrength strength);

/// The haptics device: short impacts of three strengths and one on/off switch for all of them.
class Haptics {
 public:
  virtual ~Haptics() = default;

  /// Gives one impact; does nothing while switched off.
  virtual void Impact(HapticStrength strength) = 0;
  /// Switches every impact on or off.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
};

}  // namespace zv
