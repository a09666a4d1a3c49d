/*
 * Maintains the parent/child tree and the cached activity flag of every object in it. SetActive
 * and SetParent share one pattern: change the state, refresh the flags downwards, have the scene
 * list the affected components again, and only then report the activity changes. Attach stores a
 * new component and announces it to the scene, while Find and path work on object names.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace zv {

Object::Object(Scene& scene, std::string name) : m_scene(scene), m_name(std::move(name)) {}

Object::~Object() { EndLife(); }

// Goes from parent to child because each object reads its parent's flag, which must already be up
// to date.
void Object::RefreshActivity() {
  m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
  for (Object* c : m_children) c->RefreshActivity();
}

void Object::CollectSubtree(std::vector<Object*>& out) {
  out.push_back(this);
  for (Object* c : m_children) c->CollectSubtree(out);
}

void Object::SetActive(bool active) {
  if (m_activeSelf == active) return;
  std::vector<Object*> subtree;
  CollectSubtree(subtree);
  // Matches `subtree` index by index, so that only objects whose effective activity changes are
  // handled below. A child switched off by its own flag stays inactive and is left alone.
  std::vector<char> before;
  before.reserve(subtree.size());
  for (Object* o : subtree) before.push_back(o->activeInHierarchy() ? 1 : 0);
  m_activeSelf = active;
  RefreshActivity();
  // Every lookup sees the whole new state before the first hook runs.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    if (subtree[i]->m_activeInHierarchy != (before[i] != 0)) m_scene.ListComponents(*subtree[i]);
  }
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    Ref<Object> o(subtree[i]);
    if (!o) continue;
    // Read at this moment, not taken from the refresh above: if an earlier hook has switched the
    // object back, nothing is reported for it.
    const bool now = o->activeInHierarchy();
    if (now != (before[i] != 0)) m_scene.OnHierarchyActivity(*o, now);
  }
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == m_parent) return;
  // Starts at the new parent itself, so making an object its own parent is refused as well.
  for (Object* p = parent; p; p = p->m_parent) {
    if (p == this) return;  // never parent an object under its own descendant
  }
  const bool wasActive = activeInHierarchy();
  // The world pose depends on the old chain of parents, so it must be read before the links
  // change.
  const glm::vec3 worldPos = m_transform.position();
  const glm::quat worldRot = m_transform.rotation();
  const glm::vec3 worldScale = m_transform.lossyScale();
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);
  m_transform.Changed();
  // When the flag already has the right value, the flags below it are right too and the walk is
  // skipped.
  if (m_activeInHierarchy != (m_activeSelf && (!parent || parent->m_activeInHierarchy)))
    RefreshActivity();
  if (keepWorld) {
    m_transform.SetPosition(worldPos);
    m_transform.SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    // Local scale is relative to the parent: world scale 2 under a parent of scale 4 becomes 0.5.
    m_transform.SetLocalScale(worldScale / parentScale);
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) {
    std::vector<Object*> subtree;
    CollectSubtree(subtree);
    for (Object* o : subtree) m_scene.ListComponents(*o);
    for (Object* o : subtree) {
      if (o->m_activeSelf || o == this) m_scene.OnHierarchyActivity(*o, o->activeInHierarchy());
    }
  }
}

// "A/B" takes the first child named "A" that is not being destroyed, then looks for "B" under it.
// There is no going back: if that "A" has no "B", a second "A" is not tried. An empty path looks
// for a child with an empty name, not for this object.
Object* Object::Find(const std::string& path) const {
  const Object* current = this;
  std::size_t start = 0;
  while (current && start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (const Object* c : current->m_children) {
      if (c->m_name == part && !c->m_destroying) {
        next = c;
        break;
      }
    }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(current);
}

void Object::Attach(std::unique_ptr<Component> component) {
  // The reference stays valid after the move below, since only the owning pointer moves. The owner
  // is set and the component stored before the scene is told, so code called from there finds both
  // in place.
  Component& c = *component;
  c.m_object = this;
  m_components.push_back(std::move(component));
  m_scene.OnAttached(c);
}

std::string Object::path() const { return m_parent ? m_parent->path() + "/" + m_name : m_name; }

}  // namespace zv
