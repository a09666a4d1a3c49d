#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace zv {

Scene::Scene() = default;

Scene::~Scene() {
  // Tear down with the usual hooks so that components clear what they published.
  m_tearingDown = true;
  std::vector<Object*> roots;
  for (const auto& o : m_objects) {
    if (!o->parent()) roots.push_back(o.get());
  }
  DestroyNow(roots, {});
}

PhysicsWorld& Scene::physics() {
  if (!m_physics) m_physics = std::make_unique<PhysicsWorld>(*this);
  return *m_physics;
}

Scene::Batch::~Batch() {
  if (--scene.m_batchDepth > 0) return;
  auto pending = std::move(scene.m_pendingActivation);
  scene.m_pendingActivation.clear();
  for (const Ref<Component>& c : pending) {
    if (c) scene.Activate(*c);
  }
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& o = *owned;
  m_objects.push_back(std::move(owned));
  if (parent) {
    o.m_parent = parent;
    parent->m_children.push_back(&o);
  }
  return o;
}

Object& Scene::Instantiate(const Template& recipe, Object* parent) {
  Batch batch(*this);
  Object& root = CreateObject(recipe.name, parent);
  if (recipe.build) recipe.build(root);
  return root;
}

Object& Scene::Instantiate(const Template& recipe, Object* parent, const glm::vec3& position,
                           const glm::quat& rotation) {
  Batch batch(*this);
  Object& root = CreateObject(recipe.name, parent);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (recipe.build) recipe.build(root);
  return root;
}

void Scene::OnAttached(Component& component) {
  m_components.push_back(&component);
  if (m_batchDepth > 0) {
    m_pendingActivation.emplace_back(&component);
  } else {
    Activate(component);
  }
}

void Scene::Activate(Component& c) {
  if (c.m_destroying || !c.object().activeInHierarchy()) return;
  Ref<Component> guard(&c);
  if (!c.m_awoken) {
    c.m_awoken = true;
    c.Awake();
  }
  if (guard && c.m_enabled && !c.m_enableDelivered && !c.m_destroying &&
      c.object().activeInHierarchy()) {
    c.m_enableDelivered = true;
    c.OnEnable();
  }
}

void Scene::OnHierarchyActivity(Object& object, bool active) {
  std::vector<Ref<Component>> comps;
  for (const auto& c : object.m_components) comps.emplace_back(c.get());
  for (const Ref<Component>& ref : comps) {
    Component* c = ref.get();
    if (!c || c->m_destroying) continue;
    if (active) {
      if (m_batchDepth > 0 && !c->m_awoken) continue;  // the batch activates it
      Activate(*c);
    } else {
      m_scheduler.StopAll(*c);
      if (c->m_enableDelivered) {
        c->m_enableDelivered = false;
        c->OnDisable();
      }
    }
  }
}

void Scene::Destroy(Object& object, double delay) {
  if (object.m_destroying) return;
  if (delay > 0.0) {
    Ref<Object> target(&object);
    m_scheduler.After(
        delay,
        [this, target] {
          if (target) Destroy(*target);
        },
        m_time);
    return;
  }
  std::vector<Object*> subtree;
  object.CollectSubtree(subtree);
  for (Object* o : subtree) {
    o->m_destroying = true;
    for (const auto& c : o->m_components) c->m_destroying = true;
  }
  m_destroyQueue.emplace_back(&object);
}

void Scene::Destroy(Component& component, double delay) {
  if (component.m_destroying) return;
  if (delay > 0.0) {
    Ref<Component> target(&component);
    m_scheduler.After(
        delay,
        [this, target] {
          if (target) Destroy(*target);
        },
        m_time);
    return;
  }
  component.m_destroying = true;
  m_componentDestroyQueue.emplace_back(&component);
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
    std::vector<Object*> roots;
    for (const Ref<Object>& o : m_destroyQueue) {
      if (o) roots.push_back(o.get());
    }
    std::vector<Component*> loose;
    for (const Ref<Component>& c : m_componentDestroyQueue) {
      if (c) loose.push_back(c.get());
    }
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    DestroyNow(roots, loose);
  }
}

void Scene::DestroyNow(const std::vector<Object*>& roots, const std::vector<Component*>& loose) {
  std::vector<Object*> doomed;
  for (Object* r : roots) {
    // A root already inside another doomed subtree goes with it.
    bool nested = false;
    for (Object* p = r->m_parent; p; p = p->m_parent) {
      if (std::find(roots.begin(), roots.end(), p) != roots.end()) nested = true;
    }
    if (!nested) r->CollectSubtree(doomed);
  }
  std::vector<Component*> comps(loose.begin(), loose.end());
  for (Object* o : doomed) {
    o->m_destroying = true;
    for (const auto& c : o->m_components) {
      c->m_destroying = true;
      comps.push_back(c.get());
    }
  }
  for (Component* c : comps) {
    if (!c->alive()) continue;
    if (c->m_enableDelivered) {
      c->m_enableDelivered = false;
      c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    m_scheduler.CancelInvokes(*c);
    m_scheduler.StopAll(*c);
  }
  for (Component* c : comps) c->EndLife();
  for (Object* o : doomed) o->EndLife();
  m_components.erase(std::remove_if(m_components.begin(), m_components.end(),
                                    [](Component* c) { return !c->alive(); }),
                     m_components.end());
  // Loose components leave their objects; doomed objects leave their parents.
  for (Component* c : loose) {
    auto& owned = c->m_object->m_components;
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                owned.end());
  }
  for (Object* o : doomed) {
    Object* parent = o->m_parent;
    if (parent && parent->alive()) {
      auto& siblings = parent->m_children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    }
  }
  m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                 [](const std::unique_ptr<Object>& o) { return !o->alive(); }),
                  m_objects.end());
}

Object* Scene::Find(const std::string& name) const {
  for (const auto& o : m_objects) {
    if (o->m_name == name && !o->m_destroying && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

Object* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : m_objects) {
    if (o->m_tag == tag && !o->m_destroying && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<Object*> Scene::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (const auto& o : m_objects) {
    if (o->m_tag == tag && !o->m_destroying && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

template <typename Hook>
void Scene::ForEachRunning(Hook hook) {
  // Components added during the pass wait for the next one; the list may grow meanwhile.
  const std::size_t count = m_components.size();
  for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
    Component* c = m_components[i];
    if (c->m_started && c->isActiveAndEnabled()) hook(*c);
  }
}

void Scene::RunStarts() {
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i];
    if (!c->m_started && c->m_awoken && c->isActiveAndEnabled()) {
      c->m_started = true;
      c->Start();
    }
  }
}

void Scene::FixedUpdateAll() {
  ForEachRunning([](Component& c) { c.FixedUpdate(); });
}

void Scene::UpdateAll() {
  ForEachRunning([](Component& c) { c.Update(); });
}

void Scene::LateUpdateAll() {
  ForEachRunning([](Component& c) { c.LateUpdate(); });
}

void Scene::BroadcastApplicationPause(bool paused) {
  ForEachRunning([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
  ForEachRunning([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace zv
