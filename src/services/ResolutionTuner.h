#pragma once

#include <chrono>
#include <optional>

#include "platform/core/Component.h"

namespace zv {

/// Fits the drawing buffer's scale (RenderScale, the web canvas) to the device's speed, before
/// AutoQuality gives up any render feature: past the start-up it averages the real length of the
/// frames over windows of kWindow seconds; a slow window lowers the scale at once to what should
/// fit a display frame, and kFastWindows fast windows in a row raise it a step again, first after
/// kRaiseBackoff seconds and, each time a raise proves too much, after twice as long. A scale that
/// has settled is kept in the store ("render_scale", in hundredths) and the next start begins at
/// it (never above the ceiling). Does nothing where the scale cannot be chosen.
class ResolutionTuner : public Component {
 public:
  /// Seconds of frames left out at the start (loading, shaders, the first layouts).
  static constexpr double kStartUp = 2.0;
  /// Seconds of frames a measurement averages.
  static constexpr double kWindow = 1.0;
  /// The frame the scale aims at: the display's.
  static constexpr double kTargetFrame = 1.0 / 60.0;
  /// A window whose frames average longer lowers the scale.
  static constexpr double kSlowFrame = 1.0 / 45.0;
  /// A window whose frames average shorter counts as fast.
  static constexpr double kFastFrame = 1.0 / 55.0;
  static constexpr int kFastWindows = 3;
  /// Seconds after a drop before a raise is tried, doubled by each raise that had to be undone,
  /// up to kMaxBackoff.
  static constexpr double kRaiseBackoff = 10.0;
  static constexpr double kMaxBackoff = 160.0;
  /// The scale moves in steps of this many.
  static constexpr float kStep = 0.25f;
  /// A frame longer than this (a stall, the page in the background) is not counted.
  static constexpr double kLongFrame = 0.5;
  /// Seconds without a change after which the scale counts as settled.
  static constexpr double kSettledAfter = 3.0;

  static constexpr const char* kStoreKey = "render_scale";

  /// The scene's tuner, or null.
  static ResolutionTuner* Instance;
  /// Whether AutoQuality may measure: no tuner, no scale to choose, the scale at its floor, or no
  /// change for kSettledAfter seconds past the start-up.
  static bool Settled();

  ~ResolutionTuner() override;
  void Awake() override;
  void OnDestroy() override;
  /// Feeds the wall-clock length of the last frame (scripted frames are of virtual length).
  void Update() override;

  /// One real frame of `seconds`.
  void OnFrame(double seconds);
  bool settled() const;

 private:
  void Lower(double averageFrame);
  void Raise();
  void Changed();
  /// Keeps a settled scale for the next start.
  void Keep();

  std::optional<std::chrono::steady_clock::time_point> m_lastFrame;
  double m_clock = 0.0;  ///< seconds of counted frames
  double m_windowTime = 0.0;
  int m_windowFrames = 0;
  int m_fastWindows = 0;
  double m_lastChange = 0.0;
  double m_backoff = kRaiseBackoff;
  bool m_raised = false;  ///< the last change was a raise, not yet proven
  int m_kept = 0;         ///< the scale last kept in the store, in hundredths
};

}  // namespace zv
