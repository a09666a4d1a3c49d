#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace zv {

/// What the run's objects show the player on screen: the rider's hints and verdicts, the
/// launch's flash, the diamond counter the chest fills, the canvas mode the shop camera needs. The
/// interface puts one up; the rider, the chest and the camera speak to it without knowing the
/// windows, and nothing is shown while there is none.
class GameScreen {
 public:
  /// The screen up now, or null.
  static GameScreen* Current() { return s_current; }

  virtual void ShowJumpText() = 0;
  virtual void ShowFuelBar(bool show) = 0;
  virtual void ShowVerdict(const std::string& key) = 0;
  virtual void ShowDiamonds(bool show, int diamonds) = 0;
  /// Counts the diamond counter from `from` up to `to`, starting after `delay` seconds.
  virtual void AddDiamonds(int from, int to, float delay) = 0;
  /// Lights the whole screen in `colour` (its alpha the strongest moment), fading out over
  /// `seconds`.
  virtual void Flash(glm::vec4 colour, float seconds) = 0;
  /// The root canvas: an overlay when `overlay`, in camera space otherwise.
  virtual void SetCanvasForStore(bool overlay) = 0;

 protected:
  GameScreen() = default;
  ~GameScreen() = default;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;
  static void SetCurrent(GameScreen* screen) { s_current = screen; }

 private:
  static inline GameScreen* s_current = nullptr;
};

}  // namespace zv
