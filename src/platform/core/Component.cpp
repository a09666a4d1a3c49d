/*
 * Reaches the scene's services through the owning object and turns changes of the enabled flag
 * into paired OnEnable and OnDisable calls. The accessors need m_object to be set.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace zv {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }
const GameTime& Component::time() const { return m_object->scene().time(); }
Scheduler& Component::scheduler() const { return m_object->scene().scheduler(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // A component that was disabled before its first frame starts once enabled.
  if (enabled && m_object) m_object->scene().QueueStart(*this);
  // Before Awake, during destruction or on an inactive object only the flag changes and no hook is
  // called.
  if (!m_awoken || m_destroying || !m_object->activeInHierarchy()) return;
  if (enabled && !m_enableDelivered) {
    // Set before the hook runs, so a nested SetEnabled call inside it sees the current state.
    m_enableDelivered = true;
    OnEnable();
  } else if (!enabled && m_enableDelivered) {
    m_enableDelivered = false;
    OnDisable();
  }
}

// An override must not call this version, or it marks its own hook as absent.
void Component::Update() { m_lacks |= kUpdate; }

void Component::FixedUpdate() { m_lacks |= kFixedUpdate; }

void Component::LateUpdate() { m_lacks |= kLateUpdate; }

RoutineId Component::StartRoutine(Routine routine) {
  return scheduler().Start(*this, std::move(routine), time());
}

void Component::StopRoutine(RoutineId id) { scheduler().Stop(id); }

void Component::StopAllRoutines() { scheduler().StopAll(*this); }

}  // namespace zv
