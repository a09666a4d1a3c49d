#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Collider;
class Object;
class Rigidbody;

/// One point of a contact, in world space. The normal points from the other collider towards
/// the receiving one; separation is negative while the shapes overlap.
struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// What a collision hook receives, seen from the receiving object. Valid for the call only.
struct Collision {
  Collider* collider = nullptr;    ///< the other collider
  Rigidbody* rigidbody = nullptr;  ///< the other collider's body, or null when it is static
  Object* object = nullptr;        ///< the other collider's object
  /// Contact points when the contact began (empty on exit).
  std::vector<ContactPoint> contacts;
  /// Velocity of the other side relative to this one at the contact, before the step resolved it.
  glm::vec3 relativeVelocity{0.0f};
  /// Total impulse the step applied at the contact points, on the receiving side.
  glm::vec3 impulse{0.0f};

  std::size_t contactCount() const { return contacts.size(); }
  const ContactPoint& GetContact(std::size_t i) const { return contacts.at(i); }
};

}  // namespace zv
