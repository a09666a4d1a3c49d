#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

namespace zv {

class Collider;
class Object;
class PhysicsJoint;
class Rigidbody;
class Scene;

/// What a ray hit.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
};

/// The simulation of one scene. Bodies, colliders and joints join and leave it as their
/// components are enabled and disabled. The main loop calls Step once per physics step:
///   loop.SetPhysicsStep([&scene](float dt) { PhysicsWorld::For(scene).Step(dt); });
/// Each step is one simulation substep of exactly `dt`, so equal inputs give equal runs. After it,
/// object transforms are written from the bodies, then joint breaks, trigger and collision
/// events are delivered.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The scene's world (the same as scene.physics()).
  static PhysicsWorld& For(Scene& scene);

  Scene& scene() const { return m_scene; }

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& gravity);

  /// Advances the simulation by `dt` seconds and delivers the events of the step.
  void Step(float dt);

  /// The nearest collider along a ray, within `maxDistance`; only layers in `layerMask`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, std::uint32_t layerMask = ~0u,
                                    bool hitTriggers = true);

  /// Whether colliders on layers `a` and `b` pass through each other (both ways).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  /// Bodies currently simulated (for tests and diagnostics).
  std::size_t bodyCount() const;

  /// Takes the bodies, colliders and joints of `root` and everything under it out of the
  /// simulation now, for good: an object on its way out (destroyed after a delay) stops colliding
  /// and moving at once. Their components stay until the objects go.
  void Retire(Object& root);

  // Registration, called by the components as they are enabled, disabled or changed. Components
  // of an object on its way out (Object::leaving) are not taken in.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodySettingsChanged(Rigidbody& body);
  void BodyKinematicChanged(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddJoint(PhysicsJoint& joint);
  void RemoveJoint(PhysicsJoint& joint);
  /// `reframe`: the joint frames are made anew from the current poses.
  void JointChanged(PhysicsJoint& joint, bool reframe = false);

  struct Impl;

 private:
  Scene& m_scene;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace zv
