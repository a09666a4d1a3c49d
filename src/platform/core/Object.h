#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace zv {

class Scene;

/// A scene object: a name, a tag, an active flag, a transform in the parent/child tree, and the
/// components that give it behaviour. The scene owns it; others hold Ref<Object>.
class Object : public Lifetime {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return m_tag == tag; }

  /// The object's own flag.
  bool activeSelf() const { return m_activeSelf; }
  /// Active itself and every parent: only then do its components run. Kept up to date by
  /// SetActive and SetParent, so reading it costs nothing.
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  /// Shows or hides the object; its components receive OnEnable/OnDisable as their activity
  /// in the hierarchy changes.
  void SetActive(bool active);

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  Scene& scene() const { return m_scene; }

  Object* parent() const { return m_parent; }
  const std::vector<Object*>& children() const { return m_children; }
  Object* child(std::size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
  std::size_t childCount() const { return m_children.size(); }
  /// Re-parents; with `keepWorld` the world pose is kept, otherwise the local one.
  void SetParent(Object* parent, bool keepWorld = true);
  /// A descendant by a "/"-separated path of child names, or null.
  Object* Find(const std::string& path) const;
  /// "Root/Child/Name": the names from the scene root down to this object.
  std::string path() const;

  /// Adds a component built from `args`; `init` (if given) sets its values before Awake.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T, typename Init>
  requires std::is_invocable_v<Init, T&> T& AddComponentWith(Init&& init);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  /// True once Destroy has been asked for it or a parent (it goes at the frame boundary).
  bool destroying() const { return m_destroying; }
  /// True once Destroy has been asked for it or a parent, now or after a delay: it has left the
  /// physics simulation.
  bool leaving() const { return m_leaving || m_destroying; }

 private:
  friend class Scene;

  void Attach(std::unique_ptr<Component> component);
  void CollectSubtree(std::vector<Object*>& out);
  /// Works out activeInHierarchy again for this object and everything under it.
  void RefreshActivity();

  Scene& m_scene;
  std::string m_name;
  std::string m_tag = "Untagged";
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_destroying = false;
  bool m_leaving = false;
  std::uint64_t m_sequence = 0;  // creation number in the scene
  Transform m_transform{*this};
  Object* m_parent = nullptr;
  std::vector<Object*> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T, typename... Args>
T& Object::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  Attach(std::move(owned));
  return ref;
}

template <typename T, typename Init>
requires std::is_invocable_v<Init, T&> T& Object::AddComponentWith(Init&& init) {
  auto owned = std::make_unique<T>();
  init(*owned);
  T& ref = *owned;
  Attach(std::move(owned));
  return ref;
}

template <typename T>
T* Object::GetComponent() const {
  for (const auto& c : m_components) {
    if (c->m_destroying) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Object* c : m_children) {
    if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (const auto& c : m_components) {
    if (c->m_destroying) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (Object* c : m_children) {
    auto more = c->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

}  // namespace zv
