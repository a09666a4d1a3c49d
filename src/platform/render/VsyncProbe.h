#pragma once

namespace zv {

/// Finds out whether a window's buffer swaps really wait for the display's vertical sync. With
/// vertical sync, a frame that takes less than a refresh period to draw is still shown a whole
/// period after the one before it; a driver that only says it syncs shows it as soon as it is
/// drawn. So once most of the first kSwaps swaps come back sooner than kQuickShare of a period
/// after the one before, the swaps are taken not to wait.
class VsyncProbe {
 public:
  static constexpr int kSwaps = 60;
  static constexpr double kQuickShare = 0.8;
  /// The display period assumed where the display does not tell its refresh rate.
  static constexpr double kDefaultPeriod = 1.0 / 60.0;

  /// For a display refreshed every `period` seconds (0 or less: not known).
  explicit VsyncProbe(double period);

  /// Takes the time of a swap, in seconds on any steady clock. False once the swaps were found
  /// not to wait; the verdict does not change afterwards.
  bool Swapped(double at);
  /// Whether the swaps are still believed to wait for vertical sync.
  bool waits() const { return m_waits; }
  /// Whether the probe has seen enough swaps to stop.
  bool done() const { return !m_waits || m_intervals >= kSwaps; }

 private:
  double m_period;
  double m_last = 0.0;
  bool m_started = false;
  int m_intervals = 0;
  int m_quick = 0;
  bool m_waits = true;
};

}  // namespace zv
