/*
 * Creates, activates, steps and frees the objects and components of a scene. Both draw their
 * sequence number from one rising counter, so the creation-order vectors stay sorted and a slot
 * can be found by binary search. Relist decides which pass lists hold a component, and the pass
 * methods run hooks over those lists. Destroy without a delay only marks, unlists and queues;
 * FlushDestroyed later hands the queues to DestroyNow, which runs the last hooks and frees the
 * memory. A hook must therefore not call FlushDestroyed, because the pass still touches the
 * component after its hook returns.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace zv {

namespace {
/// The creation-order lists keep the places of destroyed entries until they are mostly empty and
/// longer than this: destroying costs nothing per remaining object.
constexpr std::size_t kCompactFrom = 64;
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
  // Tear down with the usual hooks so that components clear what they published.
  m_tearingDown = true;
  std::vector<Object*> roots;
  // Only parentless objects are gathered, since DestroyNow collects the subtree below each root
  // itself.
  for (const OwnedObject& o : m_objects) {
    if (o.object && !o.object->parent()) roots.push_back(o.object.get());
  }
  DestroyNow(roots, {});
}

PhysicsWorld& Scene::physics() {
  if (!m_physics) m_physics = std::make_unique<PhysicsWorld>(*this);
  return *m_physics;
}

// Only the outermost batch activates anything: a recipe that instantiates another one brings the
// depth to 2, and the inner destructor returns at 1. The list is moved out first because an Awake
// may instantiate again and fill m_pendingActivation while this loop runs. The entries are weak
// references, so a component freed in the meantime is skipped.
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
  o.m_sequence = m_nextSequence++;
  m_objects.push_back(OwnedObject{o.m_sequence, std::move(owned)});
  ++m_liveObjects;
  // The new object takes over the parent's activity, so under an inactive parent its components
  // are neither listed nor awoken until the hierarchy is switched on.
  if (parent) {
    o.m_parent = parent;
    o.m_activeInHierarchy = parent->m_activeInHierarchy;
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
  // The pose is set before the recipe runs, so both the recipe and the later Awake hooks find the
  // root in place.
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (recipe.build) recipe.build(root);
  return root;
}

void Scene::OnAttached(Component& component) {
  component.m_sequence = m_nextSequence++;
  m_components.push_back(ComponentEntry{component.m_sequence, &component});
  ++m_liveComponents;
  // Listing comes before activation, even inside a batch. A start pass can therefore meet a
  // component that is not awoken yet, which RunStarts allows for.
  Relist(component);
  if (m_batchDepth > 0) {
    m_pendingActivation.emplace_back(&component);
  } else {
    Activate(component);
  }
}

// Delivers Awake once, then OnEnable if the component is enabled. It does nothing on an inactive
// object, so it can be called again whenever the activity changes.
void Scene::Activate(Component& c) {
  if (c.m_destroying || !c.object().activeInHierarchy()) return;
  Ref<Component> guard(&c);
  if (!c.m_awoken) {
    // Set before the call, so that an Awake which leads back here does not run a second time.
    c.m_awoken = true;
    c.Awake();
  }
  // Everything is tested again because Awake may have disabled or destroyed the component or
  // switched its object off. m_enableDelivered pairs each OnEnable with one later OnDisable.
  if (guard && c.m_enabled && !c.m_enableDelivered && !c.m_destroying &&
      c.object().activeInHierarchy()) {
    c.m_enableDelivered = true;
    c.OnEnable();
  }
}

// Membership in m_active stands for membership as a whole: if it already matches the wanted state,
// nothing is touched, so repeated calls are harmless. Being disabled does not unlist a component;
// the passes test m_enabled themselves. Hooks already known to be lacking are not listed again.
void Scene::Relist(Component& c) {
  const bool listed = !c.m_destroying && c.m_object->m_activeInHierarchy;
  if (listed == c.m_active.member) return;
  if (listed) {
    m_active.Insert(c);
    if (!c.m_started) m_unstarted.Insert(c);
    if (!(c.m_lacks & Component::kUpdate)) m_updating.Insert(c);
    if (!(c.m_lacks & Component::kFixedUpdate)) m_fixedUpdating.Insert(c);
    if (!(c.m_lacks & Component::kLateUpdate)) m_lateUpdating.Insert(c);
  } else {
    for (ComponentList* list :
         {&m_active, &m_unstarted, &m_updating, &m_fixedUpdating, &m_lateUpdating}) {
      list->Erase(c);
    }
  }
}

void Scene::ListComponents(Object& object) {
  for (const auto& c : object.m_components) Relist(*c);
}

// Needed because RunStarts drops a disabled component from the list. The tests keep out components
// that are inactive, already started or still queued.
void Scene::QueueStart(Component& c) {
  if (c.m_active.member && !c.m_started && !c.m_unstarted.member) m_unstarted.Insert(c);
}

// Finds or adds the cache slot for the type and refills it when the active list has a new version.
// The result refers into m_lookups, so a caller must not hold it across another lookup, which may
// grow that vector or refill the slot.
const std::vector<Component*>& Scene::ActiveOfType(const std::type_info& type,
                                                   bool (*isA)(const Component&)) const {
  std::size_t slot = 0;
  while (slot < m_lookups.size() && m_lookups[slot].type != &type && *m_lookups[slot].type != type)
    ++slot;
  if (slot == m_lookups.size())
    m_lookups.push_back(TypeLookup{.type = &type, .isA = isA, .found = {}});
  TypeLookup& lookup = m_lookups[slot];
  const std::vector<Component*>& active = m_active.members();
  if (lookup.built && lookup.version == m_active.version()) return lookup.found;
  lookup.found.clear();
  // Each component's type is tested once per looked-up type, then read from its bits.
  const std::uint64_t bit = slot < 64 ? std::uint64_t{1} << slot : 0;
  for (Component* c : active) {
    // Slots 0 to 63 each own one bit, for example slot 3 owns the value 8. Later slots have none,
    // so their components are tested again at every rebuild.
    if (bit == 0) {
      if (isA(*c)) lookup.found.push_back(c);
      continue;
    }
    if (!(c->m_typesKnown & bit)) {
      c->m_typesKnown |= bit;
      if (isA(*c)) c->m_types |= bit;
    }
    if (c->m_types & bit) lookup.found.push_back(c);
  }
  lookup.built = true;
  lookup.version = m_active.version();
  return lookup.found;
}

void Scene::OnHierarchyActivity(Object& object, bool active) {
  // Weak references are collected first because the hooks below may add components to this object
  // or remove them.
  std::vector<Ref<Component>> comps;
  for (const auto& c : object.m_components) comps.emplace_back(c.get());
  for (const Ref<Component>& ref : comps) {
    Component* c = ref.get();
    if (!c || c->m_destroying) continue;
    if (active) {
      if (m_batchDepth > 0 && !c->m_awoken) continue;  // the batch activates it
      Activate(*c);
    } else {
      // Switching off ends the routines for good, while delayed calls stay scheduled.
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
    if (!object.m_leaving) {
      std::vector<Object*> subtree;
      object.CollectSubtree(subtree);
      for (Object* o : subtree) o->m_leaving = true;
      if (m_physics) m_physics->Retire(object);
    }
    // Each delayed request schedules its own call, and the earliest one wins: after requests for 5
    // and 2 seconds the object goes at 2. The later call then finds an empty reference or returns
    // at the m_destroying test.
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
  // The whole subtree is marked and leaves the pass lists now, but only its top is queued. A later
  // request for a child returns early, while a child queued before its parent is sorted out in
  // DestroyNow.
  for (Object* o : subtree) {
    o->m_destroying = true;
    for (const auto& c : o->m_components) {
      c->m_destroying = true;
      Relist(*c);
    }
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
  Relist(component);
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
    // Cleared before the hooks run, so that what they queue is kept for the next round of the
    // loop.
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    DestroyNow(roots, loose);
  }
}

// Works in stages over the whole set: mark and unlist, run the hooks, end the lifetimes, drop the
// list entries, free. Since nothing is freed before all hooks have run, an OnDestroy can still
// reach the other doomed objects.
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
  for (Component* c : comps) Relist(*c);
  for (Component* c : comps) {
    if (!c->alive()) continue;
    if (c->m_enableDelivered) {
      c->m_enableDelivered = false;
      c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    // Both calls find their entries by comparing weak references with the owner, so they must come
    // before EndLife empties those references.
    m_scheduler.CancelInvokes(*c);
    m_scheduler.StopAll(*c);
  }
  for (Component* c : comps) c->EndLife();
  for (Object* o : doomed) o->EndLife();
  ForgetComponents(comps);
  // Loose components leave their objects; doomed objects leave their parents.
  for (Component* c : loose) {
    auto& owned = c->m_object->m_components;
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                owned.end());
  }
  for (Object* o : doomed) {
    Object* parent = o->m_parent;
    // A doomed parent has already ended its life and is freed too, so only a surviving parent
    // needs its child list trimmed.
    if (parent && parent->alive()) {
      auto& siblings = parent->m_children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    }
  }
  FreeObjects(doomed);
}

void Scene::FreeObjects(const std::vector<Object*>& doomed) {
  for (Object* o : doomed) {
    // The search relies on destroyed slots keeping their sequence number and on compaction keeping
    // the order.
    const auto slot =
        std::lower_bound(m_objects.begin(), m_objects.end(), o->m_sequence,
                         [](const OwnedObject& e, std::uint64_t s) { return e.sequence < s; });
    if (slot != m_objects.end() && slot->object.get() == o) {
      slot->object.reset();
      --m_liveObjects;
    }
  }
  // With 65 slots, compaction waits until fewer than 32 objects are left; with 64 or fewer it does
  // not happen.
  if (m_objects.size() > kCompactFrom && m_liveObjects < m_objects.size() / 2) {
    std::erase_if(m_objects, [](const OwnedObject& e) { return !e.object; });
  }
}

void Scene::ForgetComponents(const std::vector<Component*>& comps) {
  // The lists drop their entries before the components go.
  for (ComponentList* list :
       {&m_active, &m_unstarted, &m_updating, &m_fixedUpdating, &m_lateUpdating}) {
    list->Settle();
  }
  for (Component* c : comps) {
    const auto slot =
        std::lower_bound(m_components.begin(), m_components.end(), c->m_sequence,
                         [](const ComponentEntry& e, std::uint64_t s) { return e.sequence < s; });
    if (slot != m_components.end() && slot->component == c) {
      slot->component = nullptr;
      --m_liveComponents;
    }
  }
  if (m_components.size() > kCompactFrom && m_liveComponents < m_components.size() / 2) {
    std::erase_if(m_components, [](const ComponentEntry& e) { return !e.component; });
  }
}

// Scans in creation order, so the oldest match wins. An object waiting for a delayed destruction
// is still found until its delay runs out.
Object* Scene::Find(const std::string& name) const {
  for (const OwnedObject& e : m_objects) {
    const Object* o = e.object.get();
    if (o && o->m_name == name && !o->m_destroying && o->activeInHierarchy()) return e.object.get();
  }
  return nullptr;
}

Object* Scene::FindWithTag(const std::string& tag) const {
  for (const OwnedObject& e : m_objects) {
    const Object* o = e.object.get();
    if (o && o->m_tag == tag && !o->m_destroying && o->activeInHierarchy()) return e.object.get();
  }
  return nullptr;
}

std::vector<Object*> Scene::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (const OwnedObject& e : m_objects) {
    const Object* o = e.object.get();
    if (o && o->m_tag == tag && !o->m_destroying && o->activeInHierarchy())
      out.push_back(e.object.get());
  }
  return out;
}

template <typename Hook>
void Scene::ForEachRunning(ComponentList& list, Hook hook, std::uint8_t lack) {
  // Components created during the pass wait for the next one.
  list.Pass(m_nextSequence, [&](Component& c) {
    // Tested at the moment of the call, since an earlier hook in the same pass may have disabled
    // this component.
    if (!c.m_started || !c.m_enabled) return;
    hook(c);
    if (c.m_lacks & lack) list.Erase(c);
  });
}

void Scene::RunStarts() {
  // Components created by a Start start in the same pass.
  m_unstarted.Pass(UINT64_MAX, [this](Component& c) {
    if (!c.m_awoken) return;  // its batch awakes it first
    // Taken off the list and marked as started before Start runs, so that enabling the component
    // from within Start cannot queue it again.
    m_unstarted.Erase(c);
    if (!c.m_enabled) return;  // queued again once enabled
    c.m_started = true;
    c.Start();
  });
}

void Scene::FixedUpdateAll() {
  ForEachRunning(
      m_fixedUpdating, [](Component& c) { c.FixedUpdate(); }, Component::kFixedUpdate);
}

void Scene::UpdateAll() {
  ForEachRunning(
      m_updating, [](Component& c) { c.Update(); }, Component::kUpdate);
}

void Scene::LateUpdateAll() {
  ForEachRunning(
      m_lateUpdating, [](Component& c) { c.LateUpdate(); }, Component::kLateUpdate);
}

// Reaches only started, enabled components on active objects. No lack bit is passed, so the pass
// removes nothing from m_active.
void Scene::BroadcastApplicationPause(bool paused) {
  ForEachRunning(m_active, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
  ForEachRunning(m_active, [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace zv
