#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace zv {

class Component;

/// Identifies a started routine, for stopping it.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

/// Delayed calls and routines of one scene. Both run at frame boundaries, after the frame
/// updates; delayed calls and routine waits in seconds follow scaled time unless said otherwise.
class Scheduler {
 public:
  using Method = void (Component::*)();

  Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  /// Calls `method` on `owner` after `delay` scaled seconds, then every `repeat` seconds if
  /// repeat > 0. Cancelled with the owner's destruction.
  void Invoke(Component& owner, Method method, double delay, double repeat, const GameTime& now);
  /// Cancels every pending call of `method` on `owner`.
  void CancelInvoke(const Component& owner, Method method);
  /// Cancels every pending call on `owner`.
  void CancelInvokes(const Component& owner);
  bool IsInvoking(const Component& owner, Method method) const;
  /// Runs `action` after `delay` seconds (scaled, or real when `realTime`), unless `owner` has
  /// been destroyed by then.
  void After(Component& owner, double delay, bool realTime, std::function<void()> action,
             const GameTime& now);
  /// Engine-internal: runs `action` after `delay` scaled seconds, with no owner.
  void After(double delay, std::function<void()> action, const GameTime& now);

  /// Starts `routine` for `owner`: it runs at once until its first wait.
  RoutineId Start(Component& owner, Routine routine, const GameTime& now);
  /// Stops a routine; a routine may stop itself. Unknown or finished ids are ignored.
  void Stop(RoutineId id);
  /// Stops every routine of `owner` (on its deactivation or destruction).
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t RoutineCount() const;

  /// Runs the delayed calls that are due, earliest first.
  void RunDelayedCalls(const GameTime& now);
  /// Resumes every routine whose wait is over, in the order they were started.
  void RunRoutines(const GameTime& now);

 private:
  struct Call;
  struct Entry;

  Entry* FindEntry(std::uint64_t id) const;
  void Resume(Entry& entry, const GameTime& now);
  void ArmWait(Entry& entry, const GameTime& now);
  bool WaitOver(const Entry& entry, const GameTime& now) const;
  void Finish(Entry& entry);
  void Sweep();

  std::vector<std::unique_ptr<Call>> m_calls;
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::uint64_t m_nextCallSeq = 1;
  std::uint64_t m_nextRoutineId = 1;
};

}  // namespace zv
