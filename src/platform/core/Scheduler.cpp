/*
 * Runs delayed calls and coroutines for components, driven by the GameTime passed in. Delayed
 * calls sit in m_calls until RunDelayedCalls finds them due; routines sit in m_entries, where
 * Resume runs one to its next wait, ArmWait records that wait and RunRoutines tests it on later
 * frames. Cancelling or finishing only sets a flag, and the entries are erased at the end of a
 * pass, so pointers and indices stay good while user code runs. Owners are held weakly, so work
 * whose owner is gone is dropped.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

struct Scheduler::Call {
  Ref<Component> owner;
  // Tells a call that never had an owner from one whose owner was destroyed, since the reference
  // reads as empty in both cases.
  bool hasOwner = false;
  Method method = nullptr;
  std::function<void()> action;
  double due = 0.0;
  double repeat = 0.0;
  bool realTime = false;
  std::uint64_t seq = 0;
  bool cancelled = false;
};

// Held through a unique_ptr, so its address survives growth of m_entries. A child of 0 means that
// no routine is awaited.
struct Scheduler::Entry {
  std::uint64_t id = 0;
  Ref<Component> owner;
  Routine::Handle handle;
  RoutineWait::Kind kind = RoutineWait::Kind::Frames;
  double due = 0.0;
  std::int64_t dueFrame = 0;
  std::function<bool()> condition;
  std::uint64_t child = 0;
  bool running = false;
  bool finished = false;
};

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    // Rethrows the exception in flight to learn its type. Because nothing escapes, the coroutine
    // goes on to its final suspend point, and Resume sees it as done.
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine stopped by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto& e : m_entries) {
    // The scheduler took the handles over from Routine, so it must destroy those still suspended;
    // Finish has cleared the others.
    if (e->handle) e->handle.destroy();
  }
}

void Scheduler::Invoke(Component& owner, Method method, double delay, double repeat,
                       const GameTime& now) {
  auto call = std::make_unique<Call>();
  call->owner = Ref<Component>(&owner);
  call->hasOwner = true;
  call->method = method;
  // A negative delay counts as 0. Nothing is merged: invoking the same method twice makes two
  // calls, and CancelInvoke cancels both.
  call->due = now.time + std::max(0.0, delay);
  call->repeat = repeat;
  call->seq = m_nextCallSeq++;
  m_calls.push_back(std::move(call));
}

void Scheduler::CancelInvoke(const Component& owner, Method method) {
  for (auto& c : m_calls) {
    // Only marked, because RunDelayedCalls may be holding pointers to these calls right now.
    if (c->owner.get() == &owner && c->method == method) c->cancelled = true;
  }
}

// Matches by owner alone, so it also cancels actions scheduled through After for that component.
void Scheduler::CancelInvokes(const Component& owner) {
  for (auto& c : m_calls) {
    if (c->owner.get() == &owner) c->cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component& owner, Method method) const {
  return std::any_of(m_calls.begin(), m_calls.end(), [&](const auto& c) {
    return !c->cancelled && c->owner.get() == &owner && c->method == method;
  });
}

void Scheduler::After(Component& owner, double delay, bool realTime, std::function<void()> action,
                      const GameTime& now) {
  auto call = std::make_unique<Call>();
  call->owner = Ref<Component>(&owner);
  call->hasOwner = true;
  call->action = std::move(action);
  call->realTime = realTime;
  call->due = (realTime ? now.realtimeSinceStartup : now.time) + std::max(0.0, delay);
  call->seq = m_nextCallSeq++;
  m_calls.push_back(std::move(call));
}

void Scheduler::After(double delay, std::function<void()> action, const GameTime& now) {
  auto call = std::make_unique<Call>();
  call->action = std::move(action);
  call->due = now.time + std::max(0.0, delay);
  call->seq = m_nextCallSeq++;
  m_calls.push_back(std::move(call));
}

void Scheduler::RunDelayedCalls(const GameTime& now) {
  // Collecting the due calls first means that one scheduled during this pass waits for the next,
  // even with a delay of 0.
  std::vector<Call*> due;
  for (auto& c : m_calls) {
    if (c->cancelled) continue;
    if (c->hasOwner && !c->owner) {
      c->cancelled = true;
      continue;
    }
    const double clock = c->realTime ? now.realtimeSinceStartup : now.time;
    if (clock + GameTime::kSlack >= c->due) due.push_back(c.get());
  }
  // Calls due at the same time run in the order they were scheduled.
  std::sort(due.begin(), due.end(), [](const Call* a, const Call* b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  for (Call* c : due) {
    // An earlier call in this pass may have cancelled it or destroyed its owner.
    if (c->cancelled || (c->hasOwner && !c->owner)) continue;
    // The next time counts from the due time, not from now, so repeats do not drift. A call runs
    // at most once a pass: due at 1.0 with a repeat of 0.5, it runs once at 2.2 and becomes due at
    // 1.5, which the next pass catches up.
    if (c->repeat > 0.0) {
      c->due += c->repeat;
    } else {
      // Marked before it runs, so IsInvoking is already false inside a one-time call, and the
      // method may schedule itself anew.
      c->cancelled = true;
    }
    if (c->method) {
      (c->owner.get()->*(c->method))();
    } else {
      // Copy: the action may schedule calls, which can move the call list.
      auto action = c->action;
      action();
    }
  }
  m_calls.erase(
      std::remove_if(m_calls.begin(), m_calls.end(), [](const auto& c) { return c->cancelled; }),
      m_calls.end());
}

RoutineId Scheduler::Start(Component& owner, Routine routine, const GameTime& now) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = m_nextRoutineId++;
  entry->owner = Ref<Component>(&owner);
  entry->handle = h;
  Entry& e = *entry;
  // Stored before the first resume, so that the routine can already be found and stopped while it
  // runs.
  m_entries.push_back(std::move(entry));
  const RoutineId id{e.id};
  Resume(e, now);
  return id;
}

Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) const {
  for (const auto& e : m_entries) {
    if (e->id == id) return e.get();
  }
  return nullptr;
}

void Scheduler::Resume(Entry& entry, const GameTime& now) {
  const std::uint64_t id = entry.id;
  // While this is set, Finish only marks the entry, because a coroutine frame must not be
  // destroyed while it executes. A routine that stops itself is cleaned up by the second Finish
  // below.
  entry.running = true;
  entry.handle.resume();
  // Resuming may start routines and move m_entries' storage, but not the entry itself.
  Entry* e = FindEntry(id);
  e->running = false;
  if (e->finished || e->handle.done()) {
    Finish(*e);
    return;
  }
  ArmWait(*e, now);
}

void Scheduler::ArmWait(Entry& e, const GameTime& now) {
  RoutineWait& w = e.handle.promise().wait;
  e.kind = w.kind;
  // A wait never ends in the frame that began it.
  e.dueFrame = now.frameCount + 1;
  switch (w.kind) {
    case RoutineWait::Kind::Frames:
      // In frame 10 a wait of 3 gives frame 13, and a wait of 0 or less gives frame 11.
      e.dueFrame = now.frameCount + std::max<std::int64_t>(1, static_cast<std::int64_t>(w.amount));
      break;
    case RoutineWait::Kind::Seconds:
      e.due = now.time + w.amount;
      break;
    case RoutineWait::Kind::RealSeconds:
      e.due = now.realtimeSinceStartup + w.amount;
      break;
    case RoutineWait::Kind::Until:
      e.condition = std::move(w.condition);
      break;
    case RoutineWait::Kind::Child: {
      Component* owner = e.owner.get();
      // The awaited handle has lost its promise type, so it is rebuilt from its address. Clearing
      // w.child leaves the new Routine as sole owner of the frame.
      auto childHandle = Routine::Handle::from_address(w.child.address());
      w.child = {};
      const std::uint64_t parentId = e.id;
      // The child runs to its first wait right here. Even if it ends at once, the parent goes on
      // in the next frame at the earliest.
      const RoutineId child = Start(*owner, Routine{childHandle}, now);
      FindEntry(parentId)->child = child.value;
      break;
    }
  }
}

bool Scheduler::WaitOver(const Entry& e, const GameTime& now) const {
  if (now.frameCount < e.dueFrame) return false;
  switch (e.kind) {
    case RoutineWait::Kind::Frames:
      return true;
    case RoutineWait::Kind::Seconds:
      return now.time + GameTime::kSlack >= e.due;
    case RoutineWait::Kind::RealSeconds:
      return now.realtimeSinceStartup + GameTime::kSlack >= e.due;
    case RoutineWait::Kind::Until:
      return !e.condition || e.condition();
    case RoutineWait::Kind::Child:
      // An id that has been swept counts as ended too. A child sits behind its parent in
      // m_entries, so one that ends during the pass of frame 20 lets the parent go on in frame 21.
      return e.child == 0 || !IsRunning(RoutineId{e.child});
  }
  return true;
}

void Scheduler::Finish(Entry& e) {
  e.finished = true;
  if (e.running) return;  // destroyed once its resume returns
  if (e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
  // Stopping a routine also stops the one it awaits, and so on down the chain. If the child has
  // already ended, Stop does nothing.
  if (e.child) Stop(RoutineId{e.child});
}

void Scheduler::Stop(RoutineId id) {
  if (Entry* e = FindEntry(id.value); e && !e->finished) Finish(*e);
}

void Scheduler::StopAll(const Component& owner) {
  // Destroying a frame runs the destructors of its locals; an index stays valid even if one of
  // them starts a routine.
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (!e.finished && e.owner.get() == &owner) Finish(e);
  }
}

bool Scheduler::IsRunning(RoutineId id) const {
  const Entry* e = FindEntry(id.value);
  return e && !e->finished;
}

std::size_t Scheduler::RoutineCount() const {
  return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                [](const auto& e) { return !e->finished; }));
}

void Scheduler::RunRoutines(const GameTime& now) {
  // Routines started during this pass lie beyond the count and are first looked at in the next
  // one.
  const std::size_t count = m_entries.size();
  for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (e.finished) continue;
    Component* owner = e.owner.get();
    // Only the object's activity matters here: a disabled component keeps its routines running.
    if (!owner || !owner->object().activeInHierarchy()) {
      Finish(e);
      continue;
    }
    if (WaitOver(e, now)) Resume(e, now);
  }
  Sweep();
}

void Scheduler::Sweep() {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [](const auto& e) { return e->finished && !e->running; }),
                  m_entries.end());
}

}  // namespace zv
