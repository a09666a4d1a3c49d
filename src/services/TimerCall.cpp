/*
 * Hands a callback to a coroutine on the current instance, which waits and then calls it. Awake
 * sets that instance, and its end clears it unless a newer one has taken over.
 */
#include "services/TimerCall.h"

#include <utility>

namespace zv {

TimerCall* TimerCall::_instance = nullptr;

TimerCall::~TimerCall() {
  if (_instance == this) _instance = nullptr;
}

void TimerCall::Awake() { _instance = this; }

void TimerCall::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void TimerCall::RunLater(std::function<void()> method, float waitSeconds) {
  if (!_instance || !method) return;
  _instance->StartRoutine(_instance->RunLaterRoutine(std::move(method), waitSeconds));
}

Routine TimerCall::RunLaterRoutine(std::function<void()> method, float waitSeconds) {
  co_await WaitRealSeconds(waitSeconds);
  method();
}

}  // namespace zv
