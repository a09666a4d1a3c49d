#pragma once

#include "platform/core/Component.h"

namespace zv {

/// On the first launch only, samples the frame rate for a while after a delay and lowers the
/// graphics quality level by one step if too many samples are low. "quality_test" records that
/// the check has been scheduled, so it never runs again, even if the application was closed
/// during it.
class QualitySwitcher : public Component {
 public:
  /// Seconds of game time between two samples.
  static constexpr double kSampleInterval = 0.3;

  /// Seconds of game time before sampling starts.
  float m_delayTime = 4.0f;
  /// Seconds of game time that sampling lasts.
  float m_analyzeTime = 12.0f;
  /// A sample below this many frames per second is low.
  int m_minFPS = 28;
  /// Low samples that lower the quality level.
  int m_numMinimals = 10;
  /// Low samples so far.
  int m_counterMins = 0;
  /// Game time at which sampling starts.
  float m_startTime = 0.0f;

  /// Schedules the sampling on the first launch and marks the check as done in every case.
  void Start() override;
  /// Takes one sample from the last frame's real length.
  void proc();
};

}  // namespace zv
