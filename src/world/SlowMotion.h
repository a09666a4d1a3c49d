#pragma once

namespace zv {

/// The brief slow motion of a run's big moments, as the pace of real-time play: how many seconds
/// of game time a frame of real time stands for. The game's own clocks, time scale and frames are
/// left alone, so a run plays the same with or without it: the frame loop of real-time play asks
/// for the pace and hands the game the shorter frame; automation and replays, which run frames
/// of their own length, play on as if there were none.
///
/// The window is kept on the game's unscaled clock, which is the sum of the frames handed to the
/// game; a window that no real-time loop asked for (automation) simply runs out with that clock.
class SlowMotion {
 public:
  /// The slowest pace, and the real seconds of one slow motion at most.
  static constexpr double kPace = 0.3;
  static constexpr double kMaxRealSeconds = 0.4;

  /// Starts a slow motion of `realSeconds` (at most kMaxRealSeconds) at the unscaled game clock
  /// reading `now`; one already running is replaced.
  void Start(double now, double realSeconds = kMaxRealSeconds);
  /// The game seconds that a frame of `realDelta` real seconds starting at the unscaled clock
  /// reading `now` stands for: the real time itself outside a slow motion. The frame that ends
  /// one rounds the game time since its start up to a whole number of frames of its length, so
  /// that on a steady display the game's timers, checked at frame ends, fall on the frames they
  /// would have fallen on without it.
  double Pace(double now, double realDelta) const;
  /// Whether the clock reading `now` lies inside the slow motion.
  bool Covers(double now) const;
  /// The game seconds (of the unscaled clock) the slow motion spans: its real seconds at its
  /// pace, the easing out included.
  double GameSpan() const;
  /// The pace at real second `t` of a slow motion `realSeconds` long: kPace, easing back to 1
  /// over its last quarter.
  static double PaceAt(double t, double realSeconds);

 private:
  double m_start = 0.0;
  double m_realSeconds = 0.0;
};

}  // namespace zv
