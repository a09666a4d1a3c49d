#pragma once

#include <vector>

#include "platform/services/Haptics.h"

namespace zv {

/// The haptics device of the web build: the browser's vibration call where the page offers it
/// (phone browsers), nothing where it does not. A browser vibrates at one force, so the three
/// strengths differ in length. Every impact writes one debug log line.
class WebHaptics : public Haptics {
 public:
  /// Asks the page whether it can vibrate (logged once).
  WebHaptics();

  void Impact(HapticStrength strength) override;
  /// Switching off also cuts a vibration that is still running.
  void SetEnabled(bool enabled) override;
  bool enabled() const override { return m_enabled; }

  /// The page can vibrate.
  bool available() const { return m_available; }

  /// The vibration pattern of one strength, in the browser's form: milliseconds on, off, on...
  static std::vector<unsigned> PatternFor(HapticStrength strength);

 private:
  bool m_available = false;
  bool m_enabled = true;
};

}  // namespace zv
