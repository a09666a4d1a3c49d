/*
 * Runs small scenes one frame at a time and checks when component hooks, destruction, physics
 * steps, routines and delayed calls take effect, along with object lookup and transform
 * arithmetic. Components write to a journal or count their calls, and the tests compare these with
 * the expected order or number. Frame lengths are passed in by hand, so the results do not depend
 * on the speed of the machine. Much of what is checked turns on whether something happens at once,
 * within the same frame or only in a later one.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Records its hooks into a shared journal.
class Recorder : public Component {
 public:
  // The journal is only pointed to, so it has to outlive the component. The tests declare it
  // before the Engine, which makes it the last of the two to be destroyed.
  explicit Recorder(std::vector<std::string>* journal, std::string label = "c")
      : m_journal(journal), m_label(std::move(label)) {}
  int value = 0;  // set by recipes before Awake
  void Awake() override { Log("Awake" + std::to_string(value)); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const std::string& hook) { m_journal->push_back(m_label + ":" + hook); }
  std::vector<std::string>* m_journal;
  std::string m_label;
};

// The loop is built from the scene and the input, so it has to come after them.
struct Engine {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) loop.RunFrame(dt);
  }
};

TEST(SceneLifecycle, HooksRunInEngineOrder) {
  std::vector<std::string> journal;
  Engine e;
  Object& o = e.scene.CreateObject("o");
  // On an active object, Awake and OnEnable run inside AddComponent, while Start waits for the
  // first frame.
  o.AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake0", "c:OnEnable"}));
  journal.clear();
  // At 50 fps exactly one physics step falls in each frame.
  e.loop.RunFrame(0.02);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate"}));
  journal.clear();
  // Switching off calls OnDisable at once, and the frame run while the object is off adds nothing.
  // Switching it on again calls OnEnable but not Awake.
  o.SetActive(false);
  e.Frames(1, 0.02);
  o.SetActive(true);
  // Destroy only queues the object, so the journal shows no OnDestroy yet. The next frame tears it
  // down without running another update on it.
  e.scene.Destroy(o);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
  journal.clear();
  e.Frames(1, 0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
}

TEST(SceneLifecycle, RecipeValuesAreSetBeforeAwakeAndInactiveObjectsWaitForActivation) {
  std::vector<std::string> journal;
  Engine e;
  const Template recipe{"root", [&](Object& root) {
                          // The value is assigned after AddComponent has returned, yet Awake logs
                          // 7: inside a recipe the hooks are held back until the recipe is done.
                          root.AddComponent<Recorder>(&journal, "root").value = 7;
                          Object& hidden = root.scene().CreateObject("hidden", &root);
                          hidden.SetActive(false);
                          hidden.AddComponent<Recorder>(&journal, "hidden");
                        }};
  Object& root = e.scene.Instantiate(recipe);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:Awake7", "root:OnEnable"}));
  journal.clear();
  // A lookup from the parent finds an inactive child, unlike a lookup through the scene. The first
  // activation is what runs the child's Awake.
  root.Find("hidden")->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden:Awake0", "hidden:OnEnable"}));
}

TEST(SceneDestroy, DelayedDestroyHappensAtTheFrameBoundaryAndEmptiesReferences) {
  std::vector<std::string> journal;
  Engine e;
  Object& parent = e.scene.CreateObject("parent");
  Object& child = e.scene.CreateObject("child", &parent);
  // A Ref turns empty when its target is destroyed, so it can be tested afterwards, where a plain
  // reference would dangle.
  Ref<Recorder> comp(&child.AddComponent<Recorder>(&journal));
  Ref<Object> parentRef(&parent);
  Ref<Object> childRef(&child);

  // Only the parent is destroyed, and the child goes with it along with its component.
  e.scene.Destroy(parent, 0.5);
  e.Frames(29);  // 0.483 s
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(comp);
  e.Frames(1);  // 0.5 s: the delayed call queues it, the frame boundary destroys it
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(comp);
  EXPECT_EQ(comp.get(), nullptr);
  EXPECT_EQ(e.scene.objectCount(), 0u);
  EXPECT_EQ(journal.back(), "c:OnDestroy");
}

TEST(SceneDestroy, SelfDestroyInsideUpdateIsSafe) {
  struct SelfDestroyer : Component {
    int updates = 0;
    void Update() override {
      ++updates;
      // The object has to stay alive until its own Update returns, or the second call would use a
      // destroyed component. It is gone by the end of the same frame.
      scene().Destroy(object());
      scene().Destroy(object());  // asking twice is harmless
    }
  };
  Engine e;
  Ref<SelfDestroyer> d(&e.scene.CreateObject("d").AddComponent<SelfDestroyer>());
  e.Frames(1);
  EXPECT_FALSE(d);
  e.Frames(3);
  EXPECT_EQ(e.scene.objectCount(), 0u);
}

TEST(SceneFind, ByNameTagTypeAndPathSkipInactiveObjects) {
  struct Marker : Component {};
  Engine e;
  Object& a = e.scene.CreateObject("a");
  a.SetTag("Player");
  Object& b = e.scene.CreateObject("b", &a);
  b.AddComponent<Marker>();
  EXPECT_EQ(e.scene.Find("b"), &b);
  EXPECT_EQ(e.scene.FindWithTag("Player"), &a);
  EXPECT_EQ(a.Find("b"), &b);
  EXPECT_EQ(a.Find("x"), nullptr);
  EXPECT_NE(e.scene.FindObjectOfType<Marker>(), nullptr);
  // Only the parent is switched off; the child's own flag is untouched, yet the child is hidden
  // from lookups too. Passing true brings inactive components back into the search by type.
  a.SetActive(false);
  EXPECT_EQ(e.scene.Find("b"), nullptr);
  EXPECT_EQ(e.scene.FindWithTag("Player"), nullptr);
  EXPECT_EQ(e.scene.FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(e.scene.FindObjectOfType<Marker>(true), nullptr);
}

struct StepCounter : Component {
  int steps = 0;
  int frames = 0;
  void FixedUpdate() override { ++steps; }
  void Update() override { ++frames; }
};

// The expected count is frames × frame length × time scale / 0.02, for example 120 × 1/60 × 0.5 /
// 0.02 = 50. Time left over after a step must carry to the next frame: at 144 fps a frame lasts
// about 0.007 s, so the first step falls due only in the third frame.
TEST(MainLoopSteps, FiftyPhysicsStepsPerSecondOfScaledTime) {
  struct Case {
    double frameDelta;
    int frames;
    double timeScale;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0 / 60.0, 60, 1.0, 50},    // one second at 60 fps
      {1.0 / 60.0, 600, 1.0, 500},  // ten seconds
      {1.0 / 30.0, 30, 1.0, 50},    // one second at 30 fps
      {1.0 / 144.0, 144, 1.0, 50},  // one second at 144 fps
      {1.0 / 60.0, 120, 0.5, 50},   // two real seconds at half speed
      {1.0 / 60.0, 60, 0.0, 0},     // frozen
  };
  for (const Case& c : cases) {
    // A fresh engine for each case keeps leftover time from the last one out of the count.
    Engine e;
    e.scene.time().timeScale = c.timeScale;
    auto& counter = e.scene.CreateObject("c").AddComponent<StepCounter>();
    e.Frames(c.frames, c.frameDelta);
    EXPECT_EQ(counter.steps, c.expectedSteps) << "dt " << c.frameDelta << " scale " << c.timeScale;
    // Update runs once a frame whatever the time scale, even when frozen.
    EXPECT_EQ(counter.frames, c.frames);
  }
}

TEST(MainLoopSteps, PhysicsRunsAfterFixedUpdateWithTheFixedDelta) {
  Engine e;
  std::vector<std::string> order;
  struct Stepper : Component {
    std::vector<std::string>* order = nullptr;
    void FixedUpdate() override { order->push_back("fixed " + std::to_string(time().deltaTime())); }
  };
  // The pointer is set through the recipe form, so it is in place before any hook can use it.
  e.scene.CreateObject("s").AddComponentWith<Stepper>([&](Stepper& s) { s.order = &order; });
  e.loop.SetPhysicsStep([&](float dt) { order.push_back("physics " + std::to_string(dt)); });
  // The frame is as long as one physics step, so exactly one pair is recorded.
  e.loop.RunFrame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"fixed 0.020000", "physics 0.020000"}));
}

/// Uses every kind of wait and delayed call.
class Waiter : public Component {
 public:
  int scaledDone = 0;
  int realDone = 0;
  int framesDone = 0;
  int invoked = 0;
  int repeated = 0;
  std::vector<std::string> steps;

  // The counter goes up after the wait, so it stays at zero if the routine is stopped while
  // waiting. The other waits below follow the same pattern.
  Routine WaitScaled(double s) {
    co_await WaitSeconds(s);
    ++scaledDone;
  }
  Routine WaitReal(double s) {
    co_await WaitRealSeconds(s);
    ++realDone;
  }
  Routine WaitSomeFrames(int n) {
    co_await WaitFrames(n);
    ++framesDone;
  }
  Routine Child() {
    steps.push_back("child start");
    co_await WaitFrames(2);
    steps.push_back("child end");
  }
  // Awaiting another routine holds this one until that one has ended, so the steps nest.
  Routine Parent() {
    steps.push_back("parent start");
    co_await Child();
    steps.push_back("parent end");
  }
  // The pointer is taken by value and copied into the condition, so the flag lives as long as the
  // waiting routine does, even if the caller lets go of its own.
  Routine UntilFlag(std::shared_ptr<bool> flag) {
    auto raised = [flag] { return *flag; };
    co_await WaitUntil(raised);
    steps.push_back("flag seen");
  }
  void OnInvoke() { ++invoked; }
  void OnRepeat() { ++repeated; }
};

TEST(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
  Engine e;
  Object& o = e.scene.CreateObject("w");
  auto& w = o.AddComponent<Waiter>();
  w.StartRoutine(w.WaitScaled(1.0));
  w.StartRoutine(w.WaitReal(1.0));
  w.Invoke(&Waiter::OnInvoke, 1.0);
  bool realCallRan = false;
  e.scene.scheduler().After(
      w, 2.0, /*realTime=*/true, [&] { realCallRan = true; }, e.scene.time());
  e.scene.time().timeScale = 0.0;
  // Three real seconds pass while scaled time stands still, enough for the one-second wait and the
  // two-second call on real time.
  e.Frames(60 * 3);
  EXPECT_EQ(w.scaledDone, 0);
  EXPECT_EQ(w.invoked, 0);
  EXPECT_EQ(w.realDone, 1);
  EXPECT_TRUE(realCallRan);
  e.scene.time().timeScale = 1.0;
  // One frame more than a second. The scaled waits still have their full second to go, since the
  // frozen time did not count.
  e.Frames(61);
  EXPECT_EQ(w.scaledDone, 1);
  EXPECT_EQ(w.invoked, 1);
}

TEST(Routines, FramesChildRoutinesAndStopWithOwner) {
  Engine e;
  Object& o = e.scene.CreateObject("w");
  auto& w = o.AddComponent<Waiter>();
  w.StartRoutine(w.Parent());
  // Starting a routine runs it straight away up to its first wait, here down through the child as
  // well.
  EXPECT_EQ(w.steps, (std::vector<std::string>{"parent start", "child start"}));
  e.Frames(2);
  EXPECT_EQ(w.steps.back(), "child end");
  // The parent resumes one frame after its child has ended, not in the same frame.
  e.Frames(1);
  EXPECT_EQ(w.steps.back(), "parent end");

  w.StartRoutine(w.WaitSomeFrames(3));
  e.Frames(2);
  // One frame of the wait is left at this point. Switching the object back on does not revive the
  // routine, so the five frames that follow count nothing.
  o.SetActive(false);  // deactivation stops the owner's routines
  o.SetActive(true);
  e.Frames(5);
  EXPECT_EQ(w.framesDone, 0);

  // The wait is far from over when its owner is destroyed, so only the destruction can bring the
  // count of routines to zero.
  w.StartRoutine(w.WaitScaled(10.0));
  e.scene.Destroy(o);
  e.Frames(1);
  EXPECT_EQ(e.scene.scheduler().RoutineCount(), 0u);
}

TEST(Routines, WaitUntilChecksItsConditionOnceAFrame) {
  Engine e;
  auto& w = e.scene.CreateObject("w").AddComponent<Waiter>();
  auto flag = std::make_shared<bool>(false);
  w.StartRoutine(w.UntilFlag(flag));
  e.Frames(3);
  // The routine has started but records nothing, because its condition was false at each check.
  EXPECT_TRUE(w.steps.empty());
  *flag = true;
  flag.reset();                    // the routine's condition keeps its own reference
  e.scene.time().timeScale = 0.0;  // not a timed wait: the time scale does not matter
  e.Frames(1);
  EXPECT_EQ(w.steps, std::vector<std::string>{"flag seen"});
}

TEST(DelayedCalls, CancelByMethodAndRepeat) {
  Engine e;
  auto& w = e.scene.CreateObject("w").AddComponent<Waiter>();
  w.Invoke(&Waiter::OnInvoke, 0.5);
  w.InvokeRepeating(&Waiter::OnRepeat, 0.1, 0.25);
  EXPECT_TRUE(w.IsInvoking(&Waiter::OnInvoke));
  // Cancelling goes by the method, so the repeating call on the same component is left alone.
  w.CancelInvoke(&Waiter::OnInvoke);
  EXPECT_FALSE(w.IsInvoking(&Waiter::OnInvoke));
  EXPECT_TRUE(w.IsInvoking(&Waiter::OnRepeat));
  e.Frames(60);  // calls at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(w.invoked, 0);
  // The first call comes after 0.1 s and the others 0.25 s apart. The fifth would be due at 1.1 s,
  // after the one second that was run.
  EXPECT_EQ(w.repeated, 4);
}

TEST(TransformTest, WorldPoseThroughParentsAndEulerRoundTrip) {
  Engine e;
  Object& parent = e.scene.CreateObject("p");
  parent.transform().SetLocalPosition({0, 0, 10});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  Object& child = e.scene.CreateObject("c", &parent);
  // The parent's quarter turn about y carries the child's local +z to world +x, so (0, 0, 1)
  // becomes (1, 0, 0), and the parent's position makes it (1, 0, 10).
  child.transform().SetLocalPosition({0, 0, 1});
  const glm::vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, 10.0f, 1e-5f);

  // Keeping the world pose means that the child takes over the parent's turn: it had no rotation
  // of its own, and now reads 90 degrees about y.
  child.SetParent(nullptr, /*keepWorld=*/true);
  EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3f);

  // Angles must come back in the range from 0 to 360, so 350 may not return as -10, nor 270 as
  // -90.
  const glm::vec3 angles[] = {{10, 20, 30}, {350, 45, 5}, {80, 270, 0}, {0, 0, 0}};
  for (const glm::vec3& a : angles) {
    const glm::vec3 back = Transform::ToEuler(Transform::FromEuler(a));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(back[i], a[i], 1e-2f) << a.x << "," << a.y << "," << a.z;
  }
}

}  // namespace
}  // namespace zv
