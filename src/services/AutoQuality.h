#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace zv {

class PrefStore;

/// Fits the costly render features (anisotropic filtering, shadows, fog) to the device: on the
/// first launch it measures the average frame rate, once the drawing scale has settled
/// (ResolutionTuner), and stores it as "FPS" (a rate too low for the features only when a second
/// measurement agrees); on every launch with a stored rate it applies the features for that rate
/// at once.
class AutoQuality : public Component {
 public:
  /// Seconds of game time before counting starts, so start-up work does not weigh on the result.
  static constexpr double kWarmUpTime = 4.0;
  /// The lowest average frame rate that keeps the costly features on.
  static constexpr int kFeaturesFps = 30;
  static constexpr float kDefaultTestTime = 12.0f;
  /// Measurements in a row that must find the rate too low before it is stored.
  static constexpr int kLowRounds = 2;

  /// The scene's AutoQuality, or null.
  static AutoQuality* Instance;

  /// Length of the measurement, in seconds of real frame time. A value that is not positive is
  /// replaced by kDefaultTestTime (logged).
  float m_testTime = kDefaultTestTime;

  /// Sets the render features for an average rate of `fps` frames per second: anti-aliasing off
  /// and no shadow distance always; filtering, hard shadows and fog only from kFeaturesFps.
  static void ApplyRenderFeatures(int fps);
  /// Applies the render features of the rate stored in `prefs` by an earlier launch, if any (the
  /// window opens with them); returns whether there was one.
  static bool ApplyStoredRate(const PrefStore& prefs);

  ~AutoQuality() override;
  /// Applies the stored rate, or starts the measurement when none is stored.
  void Awake() override;
  void OnDestroy() override;

  /// Whether the measurement is running.
  bool measuring() const { return m_measuring; }

 private:
  /// After the warm-up and once the drawing scale has settled, counts frames and their real
  /// lengths until they add up to the test time, and applies the features of the average rate;
  /// stores the rate when it keeps the features, or when kLowRounds measurements in a row found
  /// it too low.
  Routine Measure();

  bool m_measuring = false;
};

}  // namespace zv
