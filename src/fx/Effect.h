#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/core/Ref.h"

namespace zv {

class Object;
struct GameTime;
class EffectProc;

/// One timed step of a UI animation, played by an EffectProc runner. Used as is it is a plain
/// wait. Time is the runner scene's scaled game time, so a time scale of 0 freezes it.
class Effect {
 public:
  /// The duration of effects that never end by themselves.
  static constexpr float kEndless = -1.0f;

  /// `fxTime` seconds long (negative: endless); `next` lets the following effect of the list run
  /// at the same time as this one.
  explicit Effect(float fxTime, bool next = false);
  virtual ~Effect() { s_live.fetch_sub(1, std::memory_order_relaxed); }
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  /// How many effects exist in the process: queued, running or held anywhere (the soak's and
  /// the state command's check that none pile up).
  static std::size_t LiveCount() { return s_live.load(std::memory_order_relaxed); }

  /// Called by the runner every frame while the effect is active, including the frame in which
  /// it ends.
  virtual void Update() {}

  /// Marks the effect started now and runs onStart().
  void Start();
  bool isStarted() const { return start; }
  /// Seconds since the start, 0 before it.
  float GetLifeTime() const;
  /// Sine ease-out from 0 (the start frame) to 1 (the end frame and after); 0 when endless.
  float GetCoeff() const;
  /// Whether a finite duration has run out.
  bool IsEnd() const;
  bool IsNext() const { return next; }
  /// Seconds still to run: the whole duration before the start, 0 when endless or over.
  float TimeLeft() const;
  float duration() const { return effectTime; }

  void SetTargetObj(Object* obj);
  /// The object acted on: the target, or its direct child named `targetObjName` when that is
  /// set. Null when it does not exist (any more): the effect then does nothing.
  Object* GetTargetObj();

  /// When not empty, the effect acts on the target's direct child of this name.
  std::string targetObjName;

 protected:
  /// Called once, by Start().
  virtual void onStart() {}

 private:
  friend class EffectProc;

  /// Seconds since the start, in full precision.
  double Age() const;
  double Now() const;

  bool start = false;
  bool next = false;
  double timeStart = 0.0;       ///< scaled game time of the start
  float effectTime = kEndless;  ///< seconds; negative: endless
  Ref<Object> target;
  Ref<Object> subTarget;        ///< the child found by targetObjName
  std::string m_subTargetName;  ///< the name subTarget was looked up by
  bool m_subTargetLooked = false;
  const GameTime* m_clock = nullptr;  ///< the runner scene's clocks, set when added

  static inline std::atomic<std::size_t> s_live{0};
};

}  // namespace zv
