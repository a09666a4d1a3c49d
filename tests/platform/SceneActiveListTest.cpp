// The scene's lists of active components: what each pass and lookup meets as objects are switched
// on and off, re-parented, created and destroyed, against what a walk over the whole scene finds.
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Engine {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
};

/// Active in the hierarchy, the slow way: itself and every parent.
bool WalkedActive(const Object& o) {
  for (const Object* p = &o; p; p = p->parent()) {
    if (!p->activeSelf()) return false;
  }
  return true;
}

struct Marker : Component {};
struct Special : Marker {};

TEST(SceneActivity, CachedActivityAndLookupsMatchAWalkThroughRandomChanges) {
  Engine e;
  std::vector<Object*> objects;
  for (int i = 0; i < 12; ++i) {
    Object* parent = i > 0 && i % 3 != 0 ? objects[static_cast<std::size_t>(i - 1)] : nullptr;
    Object& o = e.scene.CreateObject("o" + std::to_string(i), parent);
    if (i % 2 == 0) o.AddComponent<Marker>();
    if (i % 4 == 1) o.AddComponent<Special>();
    objects.push_back(&o);
  }
  std::mt19937 random(7);
  for (int step = 0; step < 400; ++step) {
    Object& o = *objects[random() % objects.size()];
    if (random() % 3 == 0) {
      Object* parent = random() % 4 == 0 ? nullptr : objects[random() % objects.size()];
      o.SetParent(parent, random() % 2 == 0);  // refused under its own descendant
    } else {
      o.SetActive(!o.activeSelf());
    }
    std::vector<Marker*> expected;
    for (Marker* m : e.scene.FindObjectsOfType<Marker>(true)) {
      if (WalkedActive(m->object())) expected.push_back(m);
    }
    for (const Object* each : objects) {
      ASSERT_EQ(each->activeInHierarchy(), WalkedActive(*each))
          << each->name() << " at step " << step;
    }
    ASSERT_EQ(e.scene.FindObjectsOfType<Marker>(), expected) << "step " << step;
    ASSERT_EQ(e.scene.FindObjectOfType<Marker>(), expected.empty() ? nullptr : expected.front());
    if (step % 50 == 0) e.Frames(1);
  }
}

/// Writes its label into a journal on Update, and runs a scripted action on its first Update.
struct Step : Component {
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::function<void()> action;
  void Update() override {
    journal->push_back(label);
    if (action) std::exchange(action, nullptr)();
  }
};

TEST(SceneActivity, APassMeetsWhatWakesAheadOfItOnceAndWhatIsMadeDuringItNextFrame) {
  Engine e;
  std::vector<std::string> journal;
  const auto add = [&](const char* label) -> Step& {
    return e.scene.CreateObject(label).AddComponentWith<Step>([&](Step& s) {
      s.journal = &journal;
      s.label = label;
    });
  };
  Step& a = add("a");
  Step& b = add("b");
  Step& c = add("c");
  e.Frames(1);  // every one started
  journal.clear();
  c.object().SetActive(false);
  // a switches c on ahead of the cursor and makes d, which waits for the next frame; b switches a
  // off and on again behind the cursor, which does not run it twice.
  a.action = [&] {
    c.object().SetActive(true);
    add("d");
  };
  b.action = [&] {
    a.object().SetActive(false);
    a.object().SetActive(true);
  };
  e.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
  journal.clear();
  e.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(SceneActivity, AComponentEnabledAfterItsObjectWokeStartsThenUpdates) {
  struct Counter : Component {
    int starts = 0;
    int updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
  };
  Engine e;
  Counter& c = e.scene.CreateObject("c").AddComponent<Counter>();
  c.SetEnabled(false);
  e.Frames(3);
  EXPECT_EQ(c.starts, 0);
  c.SetEnabled(true);
  e.Frames(2);
  EXPECT_EQ(c.starts, 1);
  EXPECT_EQ(c.updates, 2);
  c.object().SetActive(false);
  c.object().SetActive(true);
  e.Frames(1);
  EXPECT_EQ(c.starts, 1) << "Start runs once in a component's life";

  // Switched off and on again by its recipe, before it belongs to any object.
  Counter& early = e.scene.CreateObject("early").AddComponentWith<Counter>([](Counter& n) {
    n.SetEnabled(false);
    n.SetEnabled(true);
  });
  e.Frames(1);
  EXPECT_EQ(early.starts, 1);
  EXPECT_EQ(early.updates, 1);
}

TEST(SceneDestroy, ManyDestroyedObjectsLeaveTheRestInCreationOrder) {
  Engine e;
  std::vector<Ref<Object>> all;
  for (int i = 0; i < 300; ++i) {
    Object& o = e.scene.CreateObject(i % 10 == 9 ? "kept" : "o" + std::to_string(i));
    o.AddComponent<Marker>();
    all.emplace_back(&o);
  }
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] && i % 10 != 9 && (i + static_cast<std::size_t>(round)) % 3 == 0)
        e.scene.Destroy(*all[i]);
    }
    e.Frames(1);
  }
  std::vector<Object*> left;
  for (const Ref<Object>& o : all) {
    if (o) left.push_back(o.get());
  }
  EXPECT_EQ(e.scene.objectCount(), left.size());
  EXPECT_EQ(e.scene.componentCount(), left.size());
  EXPECT_EQ(e.scene.Find("kept"), all[9].get());
  std::vector<Object*> marked;
  for (Marker* m : e.scene.FindObjectsOfType<Marker>()) marked.push_back(&m->object());
  EXPECT_EQ(marked, left);
  // Destroying everything after the lists were compacted leaves an empty scene.
  for (Object* o : left) e.scene.Destroy(*o);
  e.Frames(1);
  EXPECT_EQ(e.scene.objectCount(), 0u);
  EXPECT_EQ(e.scene.FindObjectOfType<Marker>(true), nullptr);
}

}  // namespace
}  // namespace zv
