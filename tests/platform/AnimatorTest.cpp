/*
 * Drives an animator with fixed time steps and reads back both its state and the bone it writes.
 * The clips encode their identity and clock in the position of the "Hips" bone, so one pose check
 * shows which state wrote it and how far that state had played. Controllers hold states,
 * parameters and transitions and can be shared; each animator keeps its own current state, clock
 * and parameter values. Most steps are 0.25 s, which floats hold exactly, so exit times and fade
 * ends are met on the expected update and not one later.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Animator.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

using Mode = AnimatorConditionMode;

/// A clip that tells who wrote the bone: "Hips" sits at y = `mark` and moves along x with the
/// clip time, so x is the seconds into the clip.
std::shared_ptr<AnimationClip> MarkClip(const std::string& name, float mark, float length,
                                        bool loop) {
  // Two keys are enough because positions interpolate linearly: at 0.25 s x is 0.25. At exactly
  // its length a looping clip reads x = 0 again, while a clip played once holds x = length.
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  clip->AddPositionKey("Hips", 0.0f, {0.0f, mark, 0.0f});
  clip->AddPositionKey("Hips", length, {length, mark, 0.0f});
  return clip;
}

/// The rider's machine: waits in "Idle" while "JumpState" is 3, starts on 2 with "StartBike"
/// (once through), then loops "StartBike2"; -1 crashes from any state.
std::shared_ptr<AnimatorController> RiderController() {
  // "Idle" is added first and so becomes the default state. JumpState defaults to 3, which meets
  // none of the conditions below, so a fresh rider stays in "Idle" until a test changes the
  // parameter.
  auto c = std::make_shared<AnimatorController>("Rider");
  c->AddInt("JumpState", 3);
  c->AddState({.name = "Idle", .clip = MarkClip("Idle", 1.0f, 1.0f, true)});
  c->AddState({.name = "StartBike", .clip = MarkClip("StartBike", 2.0f, 1.0f, false)});
  c->AddState({.name = "StartBike2", .clip = MarkClip("StartBike2", 3.0f, 1.0f, true)});
  c->AddState({.name = "Crash", .clip = MarkClip("Crash", 4.0f, 1.0f, false)});
  c->AddTransition(
      {.from = "Idle", .to = "StartBike", .conditions = {{"JumpState", Mode::Equals, 2.0f}}});
  // With no condition, reaching the end of the clip is all this transition needs.
  c->AddTransition({.from = "StartBike", .to = "StartBike2", .exitTime = 1.0f});
  // Leaving out the source state makes this a transition from any state.
  c->AddTransition({.to = "Crash", .conditions = {{"JumpState", Mode::Equals, -1.0f}}});
  return c;
}

/// A rig object with a "Hips" bone and an animator on the rig.
struct Rig {
  Rig(Scene& scene, const std::string& name, std::shared_ptr<const AnimatorController> c)
      : root(scene.CreateObject(name)),
        hips(scene.CreateObject("Hips", &root)),
        animator(root.AddComponent<Animator>(std::move(c))) {}
  glm::vec3 pose() const { return hips.transform().localPosition(); }
  // Members are initialised in the order they are declared, so root has to stay ahead of hips and
  // animator, which are both built from it.
  Object& root;
  Object& hips;
  Animator& animator;
};

// x checks the clock and y checks which state wrote the pose, so a switch to the wrong state fails
// even when its clip time happens to match. During a fade both are weighted mixes of the two
// states.
void ExpectPose(const Rig& rig, float clipTime, float mark) {
  EXPECT_NEAR(rig.pose().x, clipTime, 1e-4f) << "clip time";
  EXPECT_NEAR(rig.pose().y, mark, 1e-4f) << "state that wrote the bone";
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // The absolute value makes a quaternion equal to its negative, and the min keeps rounding from
  // pushing acos outside its domain.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

// ---------------------------------------------------------------------------------------------

struct ConditionCase {
  const char* label;
  AnimatorCondition condition;
  // Runs between the two updates, and is empty in the cases that test a parameter's default value.
  std::function<void(Animator&)> act;
  bool fires;
};

void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.label; }

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

// With the default values none of the listed conditions holds, so the first update stays in A and
// a switch on the second is due to the act step alone. The bone is checked as well as the state
// name, since a transition without a duration must show the new clip's pose in the very update
// that fires it.
TEST_P(AnimatorConditions, ATransitionFiresExactlyWhenItsConditionHolds) {
  const ConditionCase& c = GetParam();
  auto controller = std::make_shared<AnimatorController>("Conditions");
  controller->AddInt("JumpState", 0);
  controller->AddBool("isCrash", false);
  // Defaults to true so that IfNot can be seen to fail on an untouched parameter as well as to
  // fire on a cleared one.
  controller->AddBool("isEnd", true);
  controller->AddFloat("lean", 0.0f);
  controller->AddTrigger("wave");
  controller->AddState({.name = "A", .clip = MarkClip("A", 1.0f, 1.0f, true)});
  controller->AddState({.name = "B", .clip = MarkClip("B", 2.0f, 1.0f, true)});
  ASSERT_TRUE(controller->AddTransition({.from = "A", .to = "B", .conditions = {c.condition}}));
  Scene scene;
  Rig rig(scene, "Rig", controller);
  rig.animator.Update(0.25f);
  c.act(rig.animator);
  rig.animator.Update(0.25f);
  EXPECT_EQ(rig.animator.GetCurrentStateName(), c.fires ? "B" : "A") << c.label;
  EXPECT_NEAR(rig.pose().y, c.fires ? 2.0f : 1.0f, 1e-4f) << c.label;
}

// Comparisons are tested on both sides of their threshold: Greater 1 fires for 2 but not for 1,
// and Less 0 for -1 but not for 0. If and IfNot ignore the threshold, which is left at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"JumpState 0 -> 1",
                      {"JumpState", Mode::Equals, 1.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 1); },
                      true},
        ConditionCase{"JumpState 0 -> 2 is not 1",
                      {"JumpState", Mode::Equals, 1.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 2); },
                      false},
        ConditionCase{
            "JumpState left at 0", {"JumpState", Mode::Equals, 1.0f}, [](Animator&) {}, false},
        ConditionCase{"NotEquals met",
                      {"JumpState", Mode::NotEquals, 0.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 3); },
                      true},
        ConditionCase{"NotEquals unmet",
                      {"JumpState", Mode::NotEquals, 0.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 0); },
                      false},
        ConditionCase{"Greater met",
                      {"JumpState", Mode::Greater, 1.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 2); },
                      true},
        ConditionCase{"Greater is strict",
                      {"JumpState", Mode::Greater, 1.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 1); },
                      false},
        ConditionCase{"Less met by a negative",
                      {"JumpState", Mode::Less, 0.0f},
                      [](Animator& a) { a.SetInteger("JumpState", -1); },
                      true},
        ConditionCase{"Less is strict",
                      {"JumpState", Mode::Less, 0.0f},
                      [](Animator& a) { a.SetInteger("JumpState", 0); },
                      false},
        ConditionCase{"bool set",
                      {"isCrash", Mode::If, 0.0f},
                      [](Animator& a) { a.SetBool("isCrash", true); },
                      true},
        ConditionCase{"bool left false", {"isCrash", Mode::If, 0.0f}, [](Animator&) {}, false},
        ConditionCase{"bool defaults true", {"isEnd", Mode::IfNot, 0.0f}, [](Animator&) {}, false},
        ConditionCase{"bool cleared",
                      {"isEnd", Mode::IfNot, 0.0f},
                      [](Animator& a) { a.SetBool("isEnd", false); },
                      true},
        ConditionCase{"float above",
                      {"lean", Mode::Greater, 0.5f},
                      [](Animator& a) { a.SetFloat("lean", 0.75f); },
                      true},
        ConditionCase{"float at the threshold",
                      {"lean", Mode::Greater, 0.5f},
                      [](Animator& a) { a.SetFloat("lean", 0.5f); },
                      false},
        ConditionCase{"trigger set",
                      {"wave", Mode::If, 0.0f},
                      [](Animator& a) { a.SetTrigger("wave"); },
                      true},
        ConditionCase{"trigger reset",
                      {"wave", Mode::If, 0.0f},
                      [](Animator& a) {
                        a.SetTrigger("wave");
                        // A trigger that is set and reset before the next update must leave no
                        // trace.
                        a.ResetTrigger("wave");
                      },
                      false}));

// ---------------------------------------------------------------------------------------------

TEST(AnimatorStateMachine, JumpStateStartsTheRideAndTheStartClipHandsOverAtItsEnd) {
  Scene scene;
  Rig rig(scene, "Rider", RiderController());
  Animator& a = rig.animator;
  EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "the first state is the default";
  EXPECT_EQ(a.GetInteger("JumpState"), 3);
  // Six steps of 0.25 s make 1.5 s. The normalized time counts whole passes and reads 1.5, while
  // the pose is taken from the wrapped time, 0.5 s.
  for (int i = 0; i < 6; ++i) a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Idle"));
  ExpectPose(rig, 0.5f, 1.0f);  // 1.5 s into a looping 1 s clip
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 1.5f);

  a.SetInteger("JumpState", 2);
  // The update that fires a transition shows the new state at its time 0; the 0.25 s of this step
  // is not carried into it. Three more steps therefore reach 0.75, still short of the exit time.
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("StartBike"));
  ExpectPose(rig, 0.0f, 2.0f);
  for (int i = 0; i < 3; ++i) a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("StartBike"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
  ExpectPose(rig, 0.75f, 2.0f);

  a.Update(0.25f);  // reaches the exit time of 1
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("StartBike2"));
  EXPECT_FALSE(info.IsName("StartBike"));
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
  // The fourth step brings "StartBike" to 1.0 and hands over within the same update, so the bone
  // shows the start of "StartBike2" and not the last frame of the clip that ended.
  ExpectPose(rig, 0.0f, 3.0f);
}

// JumpState stays at -1 after the crash, so the any-state condition keeps holding while "Crash"
// plays. If the transition could lead into its own state, the clock would be reset on each update
// and never reach 0.25, 0.5 and 0.75.
TEST(AnimatorStateMachine, AnyStateTransitionLeavesEveryStateButNeverRestartsItsOwn) {
  for (const std::string from : {"Idle", "StartBike", "StartBike2"}) {
    SCOPED_TRACE(from);
    Scene scene;
    Rig rig(scene, "Rider", RiderController());
    Animator& a = rig.animator;
    a.Play(from);
    a.Update(0.25f);
    a.SetInteger("JumpState", -1);
    a.Update(0.25f);
    EXPECT_TRUE(a.IsInState("Crash"));
    for (int i = 1; i <= 3; ++i) {
      a.Update(0.25f);
      EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f * i);
    }
    for (int i = 0; i < 8; ++i) a.Update(0.25f);
    ExpectPose(rig, 1.0f, 4.0f);  // a clamped clip holds its last pose
  }
}

// An exit time of 0.5 is met as the clock passes 0.5, 1.5 and so on, not at any moment after it.
// The pass at 0.5 s finds "go" false and is lost, so setting it right afterwards has to wait
// through 0.75, 1.0 and 1.25 until the update that reaches 1.5.
TEST(AnimatorStateMachine, AnExitTimeBelowOneOnALoopIsMetOncePerLoop) {
  auto c = std::make_shared<AnimatorController>("Loop");
  c->AddBool("go");
  c->AddState({.name = "Loop", .clip = MarkClip("Loop", 1.0f, 1.0f, true)});
  c->AddState({.name = "Next", .clip = MarkClip("Next", 2.0f, 1.0f, true)});
  c->AddTransition(
      {.from = "Loop", .to = "Next", .conditions = {{"go", Mode::If, 0.0f}}, .exitTime = 0.5f});
  Scene scene;
  Rig rig(scene, "Rig", c);
  Animator& a = rig.animator;
  a.Update(0.25f);
  a.Update(0.25f);  // passes 0.5 with "go" still false
  a.SetBool("go", true);
  for (float t : {0.75f, 1.0f, 1.25f}) {
    a.Update(0.25f);
    EXPECT_TRUE(a.IsInState("Loop")) << "waits for the next pass of 0.5, at " << t;
  }
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Next"));
}

// Both directions depend on the same trigger, so one that stayed set would throw the machine back
// to A on the second update. Setting it twice before an update counts once, because a trigger is a
// flag and not a counter.
TEST(AnimatorStateMachine, ATriggerIsUsedUpByTheTransitionItFires) {
  auto c = std::make_shared<AnimatorController>("Wave");
  c->AddTrigger("wave");
  c->AddState({.name = "A", .clip = MarkClip("A", 1.0f, 1.0f, true)});
  c->AddState({.name = "B", .clip = MarkClip("B", 2.0f, 1.0f, true)});
  c->AddTransition({.from = "A", .to = "B", .conditions = {{"wave", Mode::If, 0.0f}}});
  c->AddTransition({.from = "B", .to = "A", .conditions = {{"wave", Mode::If, 0.0f}}});
  Scene scene;
  Rig rig(scene, "Rig", c);
  Animator& a = rig.animator;
  a.SetTrigger("wave");
  a.SetTrigger("wave");
  for (int i = 0; i < 3; ++i) {
    a.Update(0.25f);
    EXPECT_TRUE(a.IsInState("B")) << "one trigger, one transition, update " << i;
  }
  a.SetTrigger("wave");
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("A"));
}

// The animator is attached to an empty controller, then states, a parameter, a transition and a
// bone are added in turn. Until there is a state the name queries return empty strings and the
// bone is left where it was.
TEST(AnimatorStateMachine, AControllerBuiltFurtherAfterBindingIsPickedUp) {
  auto c = std::make_shared<AnimatorController>("Growing");
  Scene scene;
  Rig rig(scene, "Rig", c);
  Animator& a = rig.animator;
  a.Update(0.25f);
  EXPECT_EQ(a.GetCurrentStateName(), "");
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "");
  EXPECT_EQ(rig.pose(), glm::vec3(0.0f));

  c->AddState({.name = "Idle", .clip = MarkClip("Idle", 1.0f, 1.0f, true)});
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Idle"));
  // The new state is entered and advanced in one update, so the clip already stands at 0.25 s.
  ExpectPose(rig, 0.25f, 1.0f);

  c->AddInt("JumpState", 3);
  auto spin = std::make_shared<AnimationClip>("Spin", 1.0f, true);
  // Bone names are paths from the animator's own object, here the "Spine" child of "Hips".
  spin->AddEulerKey("Hips/Spine", 0.0f, {0.0f, 0.0f, 0.0f});
  spin->AddEulerKey("Hips/Spine", 1.0f, {0.0f, 360.0f, 0.0f});
  c->AddState({.name = "Spin", .clip = spin});
  c->AddTransition(
      {.from = "Idle", .to = "Spin", .conditions = {{"JumpState", Mode::Equals, 2.0f}}});
  Object& spine = scene.CreateObject("Spine", &rig.hips);
  EXPECT_EQ(a.GetInteger("JumpState"), 3);
  a.SetInteger("JumpState", 2);
  a.Update(0.25f);
  // The update before this one only enters "Spin" at time 0; this one advances it to 0.25 s, a
  // quarter of 360 degrees, hence the 90 expected below.
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Spin"));
  EXPECT_LT(AngleBetween(spine.transform().localRotation(),
                         glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f))),
            0.01f);
}

// ---------------------------------------------------------------------------------------------

TEST(AnimatorPlayback, SpeedScalesTheClockOfEveryStateAndZeroFreezesThePose) {
  auto c = RiderController();
  c->AddState({.name = "Slow", .clip = MarkClip("Slow", 5.0f, 1.0f, true), .speed = 0.5f});
  Scene scene;
  Rig rig(scene, "Rider", c);
  Animator& a = rig.animator;
  a.speed = 2.0f;
  a.Update(0.25f);
  ExpectPose(rig, 0.5f, 1.0f);

  a.Play("Slow");
  a.speed = 3.0f;
  a.Update(0.25f);
  ExpectPose(rig, 0.375f, 5.0f);  // 0.25 s x 3 x 0.5

  // 0.25 s at speed 4 is a full second of clip time, so the exit time of 1 is reached in one
  // update, and "StartBike2" starts at 0 with nothing carried over.
  a.Play("StartBike");
  a.speed = 4.0f;
  a.Update(0.25f);  // a whole pass at four times the speed meets the exit time at once
  EXPECT_TRUE(a.IsInState("StartBike2"));

  a.speed = 0.0f;
  for (int i = 0; i < 4; ++i) a.Update(0.25f);
  ExpectPose(rig, 0.0f, 3.0f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
  a.SetInteger("JumpState", -1);
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Crash")) << "conditions still switch a frozen machine";
}

TEST(AnimatorPlayback, PlaySwitchesAtOnceAndAnUnknownStateChangesNothing) {
  test::LogCapture log;
  Scene scene;
  Rig rig(scene, "Rider", RiderController());
  Animator& a = rig.animator;
  // The second argument is a normalized start time, and the state is changed before any update
  // runs. With a 1 s clip, one step of 0.25 s then brings 0.5 to 0.75.
  a.Play("StartBike2", 0.5f);
  EXPECT_TRUE(a.IsInState("StartBike2"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  a.Update(0.25f);
  ExpectPose(rig, 0.75f, 3.0f);

  a.Play("Skate");
  a.Play("Skate");
  EXPECT_TRUE(a.IsInState("StartBike2"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
  EXPECT_EQ(log.Lines("warning").size(), 1u) << "reported once";
}

// Rebind undoes everything an animator has gathered: current state, clock, parameter values,
// pending triggers and the bones it has looked up. The "Arm" state animates a bone that does not
// exist at first, which shows when the lookup takes place.
TEST(AnimatorPlayback, RebindReturnsToTheDefaultStateWithDefaultParametersAndFindsBonesAgain) {
  test::LogCapture log;
  auto c = RiderController();
  c->AddTrigger("wave");
  c->AddState({.name = "Wave", .clip = MarkClip("Wave", 6.0f, 1.0f, true)});
  c->AddTransition({.to = "Wave", .conditions = {{"wave", Mode::If, 0.0f}}});
  auto arm = std::make_shared<AnimationClip>("Arm", 1.0f, true);
  arm->AddPositionKey("Hips/Arm", 0.0f, {0.0f, 7.0f, 0.0f});
  c->AddState({.name = "Arm", .clip = arm});
  Scene scene;
  Rig rig(scene, "Rider", c);
  Animator& a = rig.animator;
  a.SetInteger("JumpState", 2);
  a.Update(0.25f);
  a.Update(0.25f);
  ASSERT_TRUE(a.IsInState("StartBike"));
  // "Arm" has not been played yet, but its missing bone is already reported: bones are looked up
  // for the controller's clips and not only for the one that is playing.
  EXPECT_EQ(log.Lines("warning").size(), 1u) << "Hips/Arm is missing";

  a.Rebind();
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
  EXPECT_EQ(a.GetInteger("JumpState"), 3);
  // If the trigger outlived Rebind, the next update would take the any-state transition to "Wave"
  // and the bone would read y = 6.
  a.SetTrigger("wave");
  a.Rebind();
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Idle")) << "Rebind clears triggers";
  ExpectPose(rig, 0.25f, 1.0f);

  // The bone now exists, but the earlier lookup found nothing and is not repeated by Play or
  // Update, so the arm stays at the origin until the next Rebind.
  Object& armBone = rig.root.scene().CreateObject("Arm", &rig.hips);
  a.Play("Arm");
  a.Update(0.25f);
  EXPECT_EQ(armBone.transform().localPosition(), glm::vec3(0.0f)) << "bones are found once";
  a.Rebind();
  // Played again because Rebind has just put the machine back into "Idle".
  a.Play("Arm");
  a.Update(0.25f);
  EXPECT_EQ(armBone.transform().localPosition(), glm::vec3(0.0f, 7.0f, 0.0f));
  // Still one warning, although the first two calls of Rebind looked for the bone while it was
  // missing.
  EXPECT_EQ(log.Lines("warning").size(), 1u);
}

TEST(AnimatorPlayback, AMissingOrDestroyedBoneIsSkippedAndReportedOnce) {
  test::LogCapture log;
  auto clip = MarkClip("Idle", 1.0f, 1.0f, true);
  clip->AddPositionKey("Ghost", 0.0f, {1.0f, 1.0f, 1.0f});
  clip->AddPositionKey("Hips/Knee", 0.0f, {2.0f, 2.0f, 2.0f});
  auto c = std::make_shared<AnimatorController>("Ghostly");
  c->AddState({.name = "Idle", .clip = clip});
  Scene scene;
  Rig rig(scene, "Rig", c);
  // Created after the animator but before its first update, and still found: the lookup has not
  // been settled when the component is added.
  Object& knee = scene.CreateObject("Knee", &rig.hips);
  for (int i = 0; i < 4; ++i) rig.animator.Update(0.125f);
  ExpectPose(rig, 0.5f, 1.0f);
  EXPECT_EQ(knee.transform().localPosition(), glm::vec3(2.0f));
  const auto warnings = log.Lines("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Ghost"), std::string::npos);

  scene.Destroy(knee);
  scene.FlushDestroyed();
  // The animator found the knee earlier and must notice that it is gone. "Hips" goes on to 0.625
  // s, and a bone that vanished later adds no warning of its own.
  rig.animator.Update(0.125f);
  ExpectPose(rig, 0.625f, 1.0f);
  EXPECT_EQ(log.Lines("warning").size(), 1u);
}

// The animator is switched off in two ways, by itself and through its object. Each round moves the
// bone by hand and sets a parameter that would start the ride, so an update that still ran would
// show in the pose or in the state.
TEST(AnimatorPlayback, ADisabledAnimatorLeavesBonesAndItsClockAlone) {
  Scene scene;
  Rig rig(scene, "Rider", RiderController());
  Animator& a = rig.animator;
  a.Update(0.25f);
  const glm::vec3 moved(9.0f, 9.0f, 9.0f);
  for (bool viaObject : {false, true}) {
    SCOPED_TRACE(viaObject ? "object hidden" : "animator disabled");
    if (viaObject) {
      rig.root.SetActive(false);
    } else {
      a.SetEnabled(false);
    }
    rig.hips.transform().SetLocalPosition(moved);
    a.SetInteger("JumpState", 2);
    a.Update(0.25f);
    EXPECT_EQ(rig.pose(), moved);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_EQ(a.GetInteger("JumpState"), 2) << "parameters are still set";
    // Restored before switching back on, or the final update would start "StartBike" instead of
    // resuming "Idle".
    a.SetInteger("JumpState", 3);
    if (viaObject) {
      rig.root.SetActive(true);
    } else {
      a.SetEnabled(true);
    }
  }
  // One step before the pauses and one after make 0.5 s; the two updates made while switched off
  // count for nothing.
  a.Update(0.25f);
  ExpectPose(rig, 0.5f, 1.0f);  // resumes where it stopped
}

// The frames go through the main loop here, since it is the loop that hands each animator its time
// step. At time scale 0 only the unscaled animator moves, to 0.25. At scale 0.5 the next 0.25 s
// frame adds 0.125 to the normal one and the full 0.25 to the other, giving 0.125 and 0.5.
TEST(AnimatorPlayback, UpdateModeNormalFollowsGameTimeAndUnscaledIgnoresTheTimeScale) {
  Scene scene;
  Input input;
  MainLoop loop(scene, input);
  auto c = RiderController();
  Rig normal(scene, "Normal", c);
  Rig unscaled(scene, "Unscaled", c);
  unscaled.animator.updateMode = Animator::UpdateMode::UnscaledTime;
  scene.time().timeScale = 0.0;
  loop.RunFrame(0.25);
  EXPECT_FLOAT_EQ(normal.animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
  scene.time().timeScale = 0.5;
  loop.RunFrame(0.25);
  EXPECT_FLOAT_EQ(normal.animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.125f);
  EXPECT_FLOAT_EQ(unscaled.animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  ExpectPose(normal, 0.125f, 1.0f);
}

// ---------------------------------------------------------------------------------------------

TEST(AnimatorCrossFade, BlendsFromTheSourceToTheDestinationOverTheDuration) {
  auto walk = MarkClip("Walk", 3.0f, 1.0f, true);
  walk->AddRotationKey("Hips/Spine", 0.0f,
                       glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  auto c = std::make_shared<AnimatorController>("Fade");
  c->AddBool("go");
  c->AddInt("JumpState", 0);
  c->AddState({.name = "Idle", .clip = MarkClip("Idle", 1.0f, 1.0f, true)});
  c->AddState({.name = "Walk", .clip = walk});
  c->AddState({.name = "Crash", .clip = MarkClip("Crash", 4.0f, 1.0f, false)});
  c->AddTransition(
      {.from = "Idle", .to = "Walk", .conditions = {{"go", Mode::If, 0.0f}}, .duration = 0.5f});
  c->AddTransition({.to = "Crash", .conditions = {{"JumpState", Mode::Equals, -1.0f}}});
  Scene scene;
  Rig rig(scene, "Rig", c);
  Object& spine = scene.CreateObject("Spine", &rig.hips);
  Animator& a = rig.animator;
  a.Update(0.25f);
  a.SetBool("go", true);
  a.Update(0.25f);  // the fade starts at weight 0
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "the source plays on during the fade";
  EXPECT_EQ(a.GetNextStateName(), "Walk");
  ExpectPose(rig, 0.5f, 1.0f);

  a.Update(0.25f);  // halfway: Idle at 0.75 s, Walk at 0.25 s
  // The weight is 0.25 / 0.5 = 0.5, so x is the mean of 0.75 and 0.25 and y the mean of the marks
  // 1 and 3. The spine is halfway from its unrotated pose to 90 degrees.
  ExpectPose(rig, 0.5f, 2.0f);
  EXPECT_LT(AngleBetween(spine.transform().localRotation(),
                         glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f))),
            0.01f)
      << "a bone only the destination animates blends from its pose at the fade's start";
  // Set in the middle of the fade, the crash condition has to wait: the next update completes the
  // fade with "Walk" at 0.5 s, and only the one after it enters "Crash".
  a.SetInteger("JumpState", -1);
  a.Update(0.25f);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_TRUE(a.IsInState("Walk")) << "a running fade is not interrupted";
  ExpectPose(rig, 0.5f, 3.0f);
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInState("Crash"));

  // Cleared first, or the any-state transition would take the machine back to "Crash". "go" is
  // still true, so "Idle" starts to fade on its first update.
  a.SetInteger("JumpState", 0);
  a.Play("Idle");
  a.speed = 2.0f;
  a.Update(0.125f);
  ASSERT_TRUE(a.IsInTransition());
  a.Update(0.125f);
  EXPECT_TRUE(a.IsInTransition());
  // At speed 2 each 0.125 s step counts as 0.25 s. The first starts the fade, and the next two
  // complete its 0.5 s, where unscaled steps would only be halfway.
  a.Update(0.125f);
  EXPECT_TRUE(a.IsInState("Walk")) << "the fade's 0.5 s run at the playback speed";

  a.Play("Idle");
  a.Update(0.125f);
  ASSERT_TRUE(a.IsInTransition());
  a.Play("Crash");
  EXPECT_FALSE(a.IsInTransition()) << "Play ends a fade";
  EXPECT_EQ(a.GetNextStateName(), "");
}

// ---------------------------------------------------------------------------------------------

TEST(AnimatorSharing, TwoAnimatorsOnOneControllerKeepTheirOwnState) {
  auto c = RiderController();
  Scene scene;
  Rig first(scene, "First", c);
  Rig second(scene, "Second", c);
  first.animator.SetInteger("JumpState", 2);
  first.animator.speed = 2.0f;
  for (int i = 0; i < 2; ++i) {
    first.animator.Update(0.25f);
    second.animator.Update(0.25f);
  }
  EXPECT_TRUE(first.animator.IsInState("StartBike"));
  EXPECT_TRUE(second.animator.IsInState("Idle"));
  EXPECT_EQ(second.animator.GetInteger("JumpState"), 3);
  ExpectPose(first, 0.5f, 2.0f);
  ExpectPose(second, 0.5f, 1.0f);
  second.animator.SetInteger("JumpState", -1);
  second.animator.Update(0.25f);
  EXPECT_TRUE(second.animator.IsInState("Crash"));
  EXPECT_TRUE(first.animator.IsInState("StartBike"));
}

// ---------------------------------------------------------------------------------------------

struct BadEntry {
  const char* label;
  // Tries one faulty entry and passes on the controller's own answer, which has to be false.
  std::function<bool(AnimatorController&)> add;
};

void PrintTo(const BadEntry& c, std::ostream* out) { *out << c.label; }

class AnimatorControllerSetup : public ::testing::TestWithParam<BadEntry> {};

// A refused entry must leave the controller exactly as it was: same revision, no transition, and
// the same parameters, states and default. The states here have no clip, which is allowed.
TEST_P(AnimatorControllerSetup, AnInvalidEntryIsRefusedWithOneLogLine) {
  test::LogCapture log;
  AnimatorController c("Setup");
  c.AddInt("JumpState", 3);
  c.AddBool("isCrash");
  c.AddFloat("lean");
  c.AddTrigger("wave");
  c.AddState({.name = "A"});
  c.AddState({.name = "B"});
  const auto revision = c.revision();
  // Only the refused entry may be counted below, so whatever the setup logged is dropped first.
  log.Clear();
  EXPECT_FALSE(GetParam().add(c)) << GetParam().label;
  EXPECT_EQ(log.Lines("error").size(), 1u) << GetParam().label;
  EXPECT_EQ(c.revision(), revision);
  EXPECT_TRUE(c.transitions().empty());
  EXPECT_EQ(c.parameters().size(), 4u);
  EXPECT_EQ(c.states().size(), 2u);
  EXPECT_EQ(c.defaultState(), 0);
}

// Each entry has a single fault, so its one error line can only come from that. The modes go by
// parameter type: If and IfNot are for bools, number comparisons for ints, a float cannot be
// tested for equality, and a trigger can only be tested as set.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerSetup,
    ::testing::Values(
        BadEntry{"from an unknown state",
                 [](AnimatorController& c) { return c.AddTransition({.from = "X", .to = "B"}); }},
        BadEntry{"to an unknown state",
                 [](AnimatorController& c) { return c.AddTransition({.from = "A", .to = "X"}); }},
        BadEntry{"unknown parameter",
                 [](AnimatorController& c) {
                   return c.AddTransition(
                       {.from = "A", .to = "B", .conditions = {{"isEnd", Mode::If, 0.0f}}});
                 }},
        BadEntry{
            "a bool compared as a number",
            [](AnimatorController& c) {
              return c.AddTransition({.to = "B", .conditions = {{"isCrash", Mode::Greater, 0.0f}}});
            }},
        BadEntry{
            "an int tested as a bool",
            [](AnimatorController& c) {
              return c.AddTransition({.to = "B", .conditions = {{"JumpState", Mode::If, 0.0f}}});
            }},
        BadEntry{
            "a float compared for equality",
            [](AnimatorController& c) {
              return c.AddTransition({.to = "B", .conditions = {{"lean", Mode::Equals, 0.0f}}});
            }},
        BadEntry{"a trigger tested for false",
                 [](AnimatorController& c) {
                   return c.AddTransition({.to = "B", .conditions = {{"wave", Mode::IfNot, 0.0f}}});
                 }},
        BadEntry{"a second parameter of one name",
                 [](AnimatorController& c) { return c.AddBool("JumpState"); }},
        BadEntry{"a second state of one name",
                 [](AnimatorController& c) { return c.AddState({.name = "A"}); }},
        BadEntry{"an unknown default state",
                 [](AnimatorController& c) { return c.SetDefaultState("X"); }}));

// A setter of the wrong type leaves the value alone, and a getter of the wrong type returns zero
// instead of converting: JumpState is 3 as an int but reads 0 as a float.
TEST(AnimatorParameters, UnknownOrMistypedNamesAreReportedOnceAndChangeNothing) {
  test::LogCapture log;
  auto c = RiderController();
  c->AddBool("isCrash", true);
  c->SetDefaultState("StartBike2");
  Scene scene;
  Rig rig(scene, "Rider", c);
  Animator& a = rig.animator;
  EXPECT_TRUE(a.IsInState("StartBike2")) << "the chosen default state";
  a.SetInteger("Speed", 4);
  a.SetInteger("Speed", 5);
  EXPECT_EQ(a.GetInteger("Speed"), 0);
  a.SetBool("JumpState", true);
  EXPECT_EQ(a.GetInteger("JumpState"), 3);
  EXPECT_FLOAT_EQ(a.GetFloat("JumpState"), 0.0f);
  a.SetInteger("isCrash", 0);
  EXPECT_TRUE(a.GetBool("isCrash"));
  a.SetTrigger("isCrash");
  // Seven calls above use an unknown name or the wrong type, but they concern only "Speed",
  // "JumpState" and "isCrash", hence three lines.
  EXPECT_EQ(log.Lines("warning").size(), 3u) << "one line per name";
}

}  // namespace
}  // namespace zv
