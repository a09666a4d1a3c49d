#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace zv {

class PhysicsWorld;

/// A recipe that builds an object tree: `build` receives the new root (already named and placed)
/// and adds children and components to it. Components built by a recipe are awoken only once the
/// whole tree is built, so the recipe may set their values first.
struct Template {
  std::string name;
  std::function<void(Object& root)> build;
};

/// The scene: owns every object and component, runs their hooks in the passes of the main loop,
/// and applies destruction at frame boundaries.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameTime& time() { return m_time; }
  const GameTime& time() const { return m_time; }
  Scheduler& scheduler() { return m_scheduler; }
  /// The scene's physics simulation, made on first use.
  PhysicsWorld& physics();

  /// A new empty object, active, at the parent's origin (or the world origin).
  Object& CreateObject(std::string name, Object* parent = nullptr);
  /// Builds `recipe` under `parent`; the root is placed at the parent's origin.
  Object& Instantiate(const Template& recipe, Object* parent = nullptr);
  /// Builds `recipe` under `parent` with its root at a world pose.
  Object& Instantiate(const Template& recipe, Object* parent, const glm::vec3& position,
                      const glm::quat& rotation);

  /// Destroys an object with its children at the end of this frame, or after `delay` scaled
  /// seconds. Asking twice is harmless.
  void Destroy(Object& object, double delay = 0.0);
  /// Destroys one component at the end of this frame, or after `delay` scaled seconds.
  void Destroy(Component& component, double delay = 0.0);

  /// The first active object with this name, or null.
  Object* Find(const std::string& name) const;
  /// The first active object with this tag, or null.
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
  /// The first component of type T on an active object, or null.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Passes of the main loop, in the order it calls them.
  void RunStarts();
  void FixedUpdateAll();
  void UpdateAll();
  void LateUpdateAll();
  void FlushDestroyed();

  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  std::size_t objectCount() const { return m_objects.size(); }
  std::size_t componentCount() const { return m_components.size(); }

 private:
  friend class Object;
  friend class Component;

  /// While a recipe runs, Awake and OnEnable wait until the whole tree exists.
  struct Batch {
    explicit Batch(Scene& s) : scene(s) { ++scene.m_batchDepth; }
    ~Batch();
    Scene& scene;
  };

  void OnAttached(Component& component);
  void Activate(Component& component);
  void OnHierarchyActivity(Object& object, bool active);
  void DestroyNow(const std::vector<Object*>& roots, const std::vector<Component*>& loose);
  template <typename Hook>
  void ForEachRunning(Hook hook);

  GameTime m_time;
  Scheduler m_scheduler;
  std::vector<std::unique_ptr<Object>> m_objects;
  std::vector<Component*> m_components;  // creation order
  std::vector<Ref<Object>> m_destroyQueue;
  std::vector<Ref<Component>> m_componentDestroyQueue;
  std::vector<Ref<Component>> m_pendingActivation;
  int m_batchDepth = 0;
  bool m_tearingDown = false;
  std::unique_ptr<PhysicsWorld> m_physics;  // outlives the teardown of the objects
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Component* c : m_components) {
    if (!c->alive() || c->m_destroying) continue;
    if (!includeInactive && !c->object().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : m_components) {
    if (!c->alive() || c->m_destroying) continue;
    if (!includeInactive && !c->object().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace zv
