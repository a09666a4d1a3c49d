#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ComponentList.h"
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
/// and applies destruction at frame boundaries. The passes and the lookups of active components
/// go through a list of the active components only, so objects switched off cost nothing a frame.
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
  /// seconds; with a delay its bodies and colliders leave the simulation at once. Asking twice is
  /// harmless.
  void Destroy(Object& object, double delay = 0.0);
  /// Destroys one component at the end of this frame, or after `delay` scaled seconds.
  void Destroy(Component& component, double delay = 0.0);

  /// The first active object with this name, or null.
  Object* Find(const std::string& name) const;
  /// The first active object with this tag, or null.
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
  /// The first component of type T on an active object (or on any object), in creation order, or
  /// null. Without inactive ones it reads a cached list of the active components of that type.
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

  std::size_t objectCount() const { return m_liveObjects; }
  std::size_t componentCount() const { return m_liveComponents; }
  /// Components on objects active in the hierarchy.
  std::size_t activeComponentCount() const { return m_active.size(); }

 private:
  friend class Object;
  friend class Component;

  struct OwnedObject {
    std::uint64_t sequence = 0;
    std::unique_ptr<Object> object;  // null once destroyed, until the list is compacted
  };
  struct ComponentEntry {
    std::uint64_t sequence = 0;
    Component* component = nullptr;  // null once destroyed, until the list is compacted
  };
  /// The active components of one looked-up type, as of a version of the active list.
  struct TypeLookup {
    const std::type_info* type = nullptr;
    bool (*isA)(const Component&) = nullptr;
    std::uint64_t version = 0;
    bool built = false;
    std::vector<Component*> found;
  };

  /// While a recipe runs, Awake and OnEnable wait until the whole tree exists.
  struct Batch {
    explicit Batch(Scene& s) : scene(s) { ++scene.m_batchDepth; }
    ~Batch();
    Scene& scene;
  };

  template <typename T>
  static bool IsA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&c) != nullptr;
    }
  }
  /// `c`, known to be a T, as a T.
  template <typename T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  /// The active components that are a `type`, in creation order; rebuilt only after the active
  /// list changed, each component's type tested once.
  const std::vector<Component*>& ActiveOfType(const std::type_info& type,
                                              bool (*isA)(const Component&)) const;

  void OnAttached(Component& component);
  void Activate(Component& component);
  void OnHierarchyActivity(Object& object, bool active);
  /// Brings the component's place in the active and start lists in line with its state.
  void Relist(Component& component);
  /// Relists every component of the object (after its activity in the hierarchy changed).
  void ListComponents(Object& object);
  /// A component enabled before its first frame starts at the next start pass.
  void QueueStart(Component& component);
  void DestroyNow(const std::vector<Object*>& roots, const std::vector<Component*>& loose);
  /// Drops destroyed components from every list (the creation-order one compacted once mostly
  /// empty), before they are freed.
  void ForgetComponents(const std::vector<Component*>& comps);
  /// Frees destroyed objects with their components.
  void FreeObjects(const std::vector<Object*>& doomed);
  /// Runs `hook` on every started, enabled member of `list` created before the pass, in creation
  /// order; a member found to lack the hook (`lack`, a Component::Hook bit) leaves the list.
  template <typename Hook>
  void ForEachRunning(ComponentList& list, Hook hook, std::uint8_t lack = 0);

  GameTime m_time;
  Scheduler m_scheduler;
  std::vector<OwnedObject> m_objects;        // creation order
  std::vector<ComponentEntry> m_components;  // creation order
  std::size_t m_liveObjects = 0;
  std::size_t m_liveComponents = 0;
  std::uint64_t m_nextSequence = 1;
  mutable ComponentList m_active{&Component::m_active};
  ComponentList m_unstarted{&Component::m_unstarted};
  ComponentList m_updating{&Component::m_updating};
  ComponentList m_fixedUpdating{&Component::m_fixedUpdating};
  ComponentList m_lateUpdating{&Component::m_lateUpdating};
  mutable std::vector<TypeLookup> m_lookups;
  std::vector<Ref<Object>> m_destroyQueue;
  std::vector<Ref<Component>> m_componentDestroyQueue;
  std::vector<Ref<Component>> m_pendingActivation;
  int m_batchDepth = 0;
  bool m_tearingDown = false;
  std::unique_ptr<PhysicsWorld> m_physics;  // outlives the teardown of the objects
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  if (includeInactive) {
    for (const ComponentEntry& e : m_components) {
      Component* c = e.component;
      if (!c || c->m_destroying) continue;
      if (T* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  const std::vector<Component*>& found = ActiveOfType(typeid(T), &IsA<T>);
  return found.empty() ? nullptr : As<T>(found.front());
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  if (includeInactive) {
    for (const ComponentEntry& e : m_components) {
      Component* c = e.component;
      if (!c || c->m_destroying) continue;
      if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  const std::vector<Component*>& found = ActiveOfType(typeid(T), &IsA<T>);
  out.reserve(found.size());
  for (Component* c : found) out.push_back(As<T>(c));
  return out;
}

}  // namespace zv
