#pragma once

#include <cstdint>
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

/// Whether a component belongs to one of its scene's lists (ComponentList), and whether it still
/// has an entry there: a member that left keeps its entry until the list settles.
struct ListSlot {
  bool member = false;
  bool present = false;
};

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
  /// Enabled, not being destroyed, on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return m_enabled && m_active.member; }

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The frame hooks of this class mark a component that has none of its own, so that the passes
  // of the main loop leave it out from then on.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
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
  friend class ComponentList;

  enum Hook : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

  Scheduler& scheduler() const;

  Object* m_object = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enableDelivered = false;  // OnEnable was called and OnDisable not yet
  bool m_destroying = false;
  /// Creation number in the scene: the order of every pass.
  std::uint64_t m_sequence = 0;
  /// In the scene's active list: not being destroyed, on an object active in the hierarchy.
  ListSlot m_active;
  /// In the scene's list of active components that have not started.
  ListSlot m_unstarted;
  /// In the scene's lists of active components that may have each frame hook.
  ListSlot m_updating;
  ListSlot m_fixedUpdating;
  ListSlot m_lateUpdating;
  /// Frame hooks this component's class turned out not to have (bits of Hook).
  std::uint8_t m_lacks = 0;
  /// Which of the scene's looked-up types this is (bit per type), for the bits in m_typesKnown.
  mutable std::uint64_t m_types = 0;
  mutable std::uint64_t m_typesKnown = 0;
};

}  // namespace zv
