#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace zv {

/// Plays vibration patterns: element 0 is the step period in milliseconds, every later element
/// one step, where 1, 2 or 3 give a light pulse and any other value is silent. One pattern plays
/// at a time, on scaled game time.
class VibroProc : public Component {
 public:
  /// The scene's VibroProc, or null when there is none (pattern requests then do nothing).
  static VibroProc* Instance;

  /// The pattern last requested and its repeat count.
  std::vector<int> m_mask;
  int m_repeat = 0;
  /// A pattern is playing.
  bool isVibrate = false;

  /// Stores the pattern; starts it (stopping any other) if `isNew` or nothing plays. A request
  /// that is not new while a pattern plays leaves that pattern alone. `repeats` 0 plays it until
  /// stopped, n > 0 plays n passes. The first step fires in the first frame.
  void StartVibro(std::vector<int> mask, int repeats, bool isNew);
  void StopVibro();

  ~VibroProc() override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine PlayPattern(std::vector<int> mask, int repeats);

  RoutineId m_player;
};

}  // namespace zv
