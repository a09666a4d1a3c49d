#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// The photo of a drawn run: when to take a frame of its best moment, and the picture kept once
/// the run is over. The best moment is the highest point of the flight, taken as each climb tops
/// out higher than the last; a flight that never rises kMinRise above its launch keeps the
/// launch. Only drawn runs take frames (the window's
/// loop asks); headless runs keep none, and the result screen then shows its fixed drawing.
class RunPhoto {
 public:
  /// The photo's size in pixels: the result card's picture, twice over for a sharp share.
  static constexpr glm::ivec2 kSize{624, 592};
  /// Metres the flight must climb above its launch before its highest point replaces the launch.
  static constexpr float kMinRise = 3.0f;
  /// Metres a top must rise above the last frame taken to replace it: the jetpack's wobbles on
  /// a climb are not taken one by one.
  static constexpr float kMinGain = 1.0f;
  /// The fewest seconds of game time between two frames taken (each one draws the scene again):
  /// a wobbling climb is not taken at every wobble.
  static constexpr double kInterval = 0.2;

  enum class Step {
    None,    ///< nothing to do this frame
    Take,    ///< draw the scene into the photo now
    Finish,  ///< the run is over: stamp the last frame taken and Keep it
  };

  /// The process's photo.
  static RunPhoto& Instance();

  /// What the frame at game time `now` asks for, from the run's state (`Data`). A new run forgets
  /// the last one's photo.
  Step Observe(double now);
  /// The same from explicit values (tests): the pelvis height, the distance flown, whether the
  /// rider has touched ground and whether the run is over.
  Step Observe(double now, float height, float distance, bool grounded, bool over);

  /// Keeps the finished photo: RGBA pixels of kSize, top row first, of a run of `distance` m,
  /// drawn on the GL texture `texture` (0: none).
  void Keep(std::vector<std::uint8_t> rgba, int distance, unsigned texture);
  /// Forgets the photo (a new run).
  void Clear();

  bool ready() const { return !m_pixels.empty(); }
  const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
  int distance() const { return m_distance; }
  unsigned texture() const { return m_texture; }
  /// Counts the photos kept, so that the result screen knows to show the new one.
  std::uint64_t revision() const { return m_revision; }

 private:
  enum class Phase { Waiting, Flying, Done };
  Phase m_phase = Phase::Waiting;
  bool m_taken = false;
  float m_launchHeight = 0.0f;
  float m_takenHeight = 0.0f;
  float m_lastHeight = 0.0f;
  bool m_rising = false;
  double m_takenAt = 0.0;
  std::vector<std::uint8_t> m_pixels;
  int m_distance = 0;
  unsigned m_texture = 0;
  std::uint64_t m_revision = 0;
};

}  // namespace zv
