/*
 * Ties a collision shape to the physics world of its scene: enabling registers it, disabling or
 * destroying it takes it out. Setters store their value at any time but tell the world only while
 * the shape is registered, so changes made earlier simply wait in the fields.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zv {

namespace {
std::uint64_t g_nextColliderId = 1;
}  // namespace

Collider::Collider() : m_creationId(g_nextColliderId++) {}

Collider::~Collider() {
  // m_world stays set after a disable, so m_state is what tells whether the world still holds this
  // collider.
  if (m_world && m_state) m_world->RemoveCollider(*this);
}

PhysicsWorld& Collider::world() const { return *m_world; }

void Collider::OnEnable() {
  m_world = &scene().physics();
  m_world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (m_world) m_world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (m_world && m_state) m_world->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again must not cause a rebuild.
  if (m_trigger == trigger) return;
  m_trigger = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    Log::Warn("physics: collider centre on '{}' is not a number; ignored", object().path());
    return;
  }
  m_center = center;
  ShapeChanged();
}

void Collider::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Warn("physics: layer {} on '{}' is outside 0..{}; it stays {}", layer, object().path(),
              kLayerCount - 1, m_layer);
    return;
  }
  if (m_layer == layer) return;
  m_layer = layer;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  for (Object* o = &object(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      // A disabled body is passed over and the search goes on upwards, so the result can change
      // whenever a body is switched on or off.
      if (body && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

}  // namespace zv
