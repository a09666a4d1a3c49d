#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace zv {

class Object;
class Scene;
class Transform;
class Collider;
struct Collision;

/// A behaviour attached to an object. The scene calls its hooks: Awake once it is created on an
/// active object, OnEnable/OnDisable as it becomes active and enabled or stops being so, Start
/// once before its first frame, Update every frame, FixedUpdate every physics step, LateUpdate
/// after all frame updates, trigger and collision hooks after the physics step, the application
/// hooks, and OnDestroy when it is destroyed at a frame boundary.
class Component : public Lifetime {
 public:
  Component() = default;
  virtual ~Component() = default;

  Object& object() const { return *m_object; }
  Transform& transform() const;
  Scene& scene() const;
  const GameTime& time() const;

  bool enabled() const { return m_enabled; }
  /// Enables or disables the component; OnEnable/OnDisable follow when its object is active.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Physics hooks; the payload is valid for the call only.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // Application hooks.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  /// Calls `method` after `delay` seconds of scaled time.
  template <typename T>
  void Invoke(void (T::*method)(), double delay) {
    scheduler().Invoke(*this, static_cast<Scheduler::Method>(method), delay, 0.0, time());
  }
  /// Calls `method` after `delay` seconds, then every `repeat` seconds, of scaled time.
  template <typename T>
  void InvokeRepeating(void (T::*method)(), double delay, double repeat) {
    scheduler().Invoke(*this, static_cast<Scheduler::Method>(method), delay, repeat, time());
  }
  template <typename T>
  void CancelInvoke(void (T::*method)()) {
    scheduler().CancelInvoke(*this, static_cast<Scheduler::Method>(method));
  }
  void CancelInvoke() { scheduler().CancelInvokes(*this); }
  template <typename T>
  bool IsInvoking(void (T::*method)()) const {
    return scheduler().IsInvoking(*this, static_cast<Scheduler::Method>(method));
  }

  /// Starts a routine owned by this component; it stops when the object is deactivated or
  /// destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class Object;
  friend class Scene;

  Scheduler& scheduler() const;

  Object* m_object = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enableDelivered = false;  // OnEnable was called and OnDisable not yet
  bool m_destroying = false;
};

}  // namespace zv
