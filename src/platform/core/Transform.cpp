/*
 * Turns local position, rotation and scale into world values and back by going up through the
 * parents. Rotation, scale, matrix and inverse are worked out on first read and flagged by their
 * bits in m_kept, after fetching what they need from the parent. Setters store only local values
 * and then call Changed, which clears the flags here and below so that the next read works them
 * out again.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"

namespace zv {

namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 725 gives 5.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360.
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

const Transform* Transform::parentTransform() const {
  const Object* parent = m_owner.parent();
  return parent ? &parent->transform() : nullptr;
}

void Transform::Changed() {
  // Several writes between reads cost one walk: the first clears the subtree, later ones return
  // here.
  if (m_kept == 0) return;  // nothing under it keeps anything either
  m_kept = 0;
  for (Object* child : m_owner.children()) child->transform().Changed();
}

glm::vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const {
  if (!(m_kept & kRotation)) {
    const Transform* parent = parentTransform();
    m_worldRotation = parent ? parent->rotation() * m_localRotation : m_localRotation;
    m_kept |= kRotation;
  }
  return m_worldRotation;
}

glm::vec3 Transform::lossyScale() const {
  if (!(m_kept & kScale)) {
    const Transform* parent = parentTransform();
    // Scales multiply per component without regard to rotation, so the skew of a rotated child
    // under an uneven scale shows only in world().
    m_worldScale = parent ? parent->lossyScale() * m_localScale : m_localScale;
    m_kept |= kScale;
  }
  return m_worldScale;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* parent = parentTransform();
  m_localPosition = parent ? parent->InverseTransformPoint(world) : world;
  Changed();
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* parent = parentTransform();
  // World is parent times local, so the parent's inverse goes on the left. Normalising stops
  // rounding errors from building up.
  m_localRotation = glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
  Changed();
}

const glm::mat4& Transform::world() const {
  if (!(m_kept & kWorld)) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) *
                            glm::mat4_cast(m_localRotation) *
                            glm::scale(glm::mat4(1.0f), m_localScale);
    const Transform* parent = parentTransform();
    m_world = parent ? parent->world() * local : local;
    m_kept |= kWorld;
  }
  return m_world;
}

const glm::mat4& Transform::worldToLocal() const {
  if (!(m_kept & kInverse)) {
    m_worldInverse = glm::inverse(world());
    m_kept |= kInverse;
  }
  return m_worldInverse;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(world() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // m[col][row]; the rotation is Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the sine just past 1, where asin would give NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  // The limit lies near 89.2 degrees of pitch. Beyond it (90, 50, 20) comes back as (90, 30, 0),
  // the same rotation.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: roll and yaw share one axis; put it all in yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace zv
