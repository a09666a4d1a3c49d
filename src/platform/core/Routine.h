#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/StdCompat.h"

namespace zv {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Frames, Seconds, RealSeconds, Until, Child };
  Kind kind = Kind::Frames;
  double amount = 1.0;               ///< frames or seconds
  std::function<bool()> condition;   ///< Kind::Until
  compat::coroutine_handle<> child;  ///< Kind::Child: a routine started and awaited
};

/// A routine: a C++20 coroutine run by the scene's scheduler at frame boundaries. Write one as a
/// member function returning Routine and start it with Component::StartRoutine. It runs at once
/// until its first wait, and stops when it returns, when it is stopped, or with its owner.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine{compat::coroutine_handle<promise_type>::from_promise(*this)};
    }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }

  /// Hands the coroutine to the scheduler.
  Handle Release() { return std::exchange(m_handle, {}); }

  /// `co_await Other()` starts Other as a routine of the same owner and waits until it ends.
  auto operator co_await() &&;

 private:
  Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of scaled game time (frozen while the time scale is 0).
inline detail::WaitAwaiter WaitSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::Seconds, seconds, {}, {}}};
}
/// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, {}, {}}};
}
/// Waits this many frames (1: resumes in the next frame).
inline detail::WaitAwaiter WaitFrames(int frames = 1) {
  return {RoutineWait{RoutineWait::Kind::Frames, static_cast<double>(frames), {}, {}}};
}
/// Waits until the condition holds, checked once a frame. The condition must be a named
/// variable: the compiler we build with mishandles a capturing lambda written inside the
/// co_await expression itself (its captures die with the coroutine frame's temporaries).
///   auto ready = [op] { return op->done; };
///   co_await WaitUntil(ready);
template <typename Condition>
requires std::is_invocable_r_v<bool, Condition&> detail::WaitAwaiter WaitUntil(
    Condition& condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0.0, std::function<bool()>(condition), {}}};
}
template <typename Condition>
requires(!std::is_lvalue_reference_v<Condition>) detail::WaitAwaiter
    WaitUntil(Condition&& condition)
= delete;

inline auto Routine::operator co_await() && {
  return detail::WaitAwaiter{RoutineWait{RoutineWait::Kind::Child, 0.0, {}, Release()}};
}

}  // namespace zv
