/*
 * Builds two animator controllers, one for the rider's skeleton and one for the bicycle, each made
 * on the first request and then shared as const. Both are steered by the integer JumpState with
 * the same values: 2 starts the ride, -1 leads to the crash and 3 returns to idle, so giving both
 * the same value keeps them in step. The clips address bones by path, and those paths must match
 * the names and nesting of the rig's objects.
 */
#include "content/RiderAnimation.h"

#include <memory>

#include "platform/core/AnimationClip.h"
#include "platform/core/AnimatorController.h"

namespace zv {

namespace {

/// The start clip outlasts the camera's start blend (1 s), which runs only while this state plays:
/// the ride plays it for 0.2 s at speed 3 (0.6 s of clip), then at a speed rising from 0 to 1
/// over 0.8 s (0.4 s of clip), so 1.1 s of clip last 1.1 s of the ride.
constexpr float kStartClipLength = 1.1f;

// Turns about each bone's x axis, in degrees. The defaults are the seated pose that Idle holds;
// other poses start from it and change a few values. Both forearms share one angle.
struct Pose {
  float spine = 25.0f;
  float upperArmL = -75.0f, upperArmR = -75.0f;
  float foreArm = -20.0f;
  float upperLegL = -75.0f, upperLegR = -75.0f;
  float lowerLegL = 80.0f, lowerLegR = 80.0f;
  float head = -15.0f;
};

// Keys all ten bones at time t, including those left at their defaults, so no bone lacks a key in
// any pose of a clip. Renaming or re-parenting a bone in the rig means changing its path here.
void Key(AnimationClip& clip, float t, const Pose& p) {
  clip.AddEulerKey("Pelvis/Spine", t, {p.spine, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/Head", t, {p.head, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmL", t, {p.upperArmL, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmR", t, {p.upperArmR, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmL/ForeArmL", t, {p.foreArm, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmR/ForeArmR", t, {p.foreArm, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegL", t, {p.upperLegL, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegR", t, {p.upperLegR, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegL/LowerLegL", t, {p.lowerLegL, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegR/LowerLegR", t, {p.lowerLegR, 0.0f, 0.0f});
}

// The legs' pose for a phase from -1 to 1. At 1 the left thigh is at -63 and the right at -87,
// with the knees at 95 and 65; at -1 the sides swap, and 0 gives the seated pose.
Pose Pedal(float phase) {
  Pose p;
  p.upperLegL = -75.0f + 12.0f * phase;
  p.upperLegR = -75.0f - 12.0f * phase;
  p.lowerLegL = 80.0f + 15.0f * phase;
  p.lowerLegR = 80.0f - 15.0f * phase;
  return p;
}

void AddJumpStateTransition(AnimatorController& c, const std::string& from, const std::string& to,
                            int value) {
  c.AddTransition(
      {from, to, {{"JumpState", AnimatorConditionMode::Equals, static_cast<float>(value)}}});
}

}  // namespace

std::shared_ptr<const AnimatorController> RiderCharacterAnimator() {
  static const std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>("RiderCharacter");
    // Starts at 3, the value that leads to Idle, so the rider waits until the value changes.
    c->AddInt("JumpState", 3);
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    Key(*idle, 0.0f, Pose{});
    auto start = std::make_shared<AnimationClip>("StartBike", kStartClipLength, false);
    Key(*start, 0.0f, Pose{});
    // The lean forward peaks at 0.6 s, where the fast part of the start ends. The clip then closes
    // on the very pose that opens StartBike2, so the change between them shows no jump.
    Pose push = Pedal(1.0f);
    push.spine = 35.0f;
    Key(*start, 0.6f, push);
    Key(*start, kStartClipLength, Pedal(1.0f));
    auto pedal = std::make_shared<AnimationClip>("StartBike2", 0.6f, true);
    // The first and last keys are equal, so the loop closes smoothly; the legs swap sides every
    // 0.3 s.
    Key(*pedal, 0.0f, Pedal(1.0f));
    Key(*pedal, 0.3f, Pedal(-1.0f));
    Key(*pedal, 0.6f, Pedal(1.0f));
    auto crash = std::make_shared<AnimationClip>("Crash", 0.4f, false);
    Key(*crash, 0.0f, Pose{});
    Pose thrown;
    thrown.spine = -10.0f;
    thrown.upperArmL = thrown.upperArmR = -95.0f;
    thrown.upperLegL = thrown.upperLegR = -30.0f;
    thrown.lowerLegL = thrown.lowerLegR = 20.0f;
    thrown.head = 20.0f;
    Key(*crash, 0.4f, thrown);
    c->AddState({"Idle", idle});
    c->AddState({"StartBike", start});
    c->AddState({"StartBike2", pedal});
    c->AddState({"Crash", crash});
    AddJumpStateTransition(*c, "Idle", "StartBike", 2);
    // Has no condition: the start passes into the pedalling loop by itself once its clip has
    // played.
    c->AddTransition({"StartBike", "StartBike2", {}, 1.0f, 0.0f});
    // Crash is left only by 3, and 2 is heeded only in Idle, so after a crash the value must pass
    // through 3 before a new start.
    for (const char* s : {"Idle", "StartBike", "StartBike2"})
      AddJumpStateTransition(*c, s, "Crash", -1);
    for (const char* s : {"StartBike", "StartBike2", "Crash"})
      AddJumpStateTransition(*c, s, "Idle", 3);
    return std::shared_ptr<const AnimatorController>(std::move(c));
  }();
  return shared;
}

std::shared_ptr<const AnimatorController> RiderBikeAnimator() {
  static const std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>("RiderBike");
    c->AddInt("JumpState", 3);
    auto ride = std::make_shared<AnimationClip>("Ride", 0.5f, true);
    for (const char* wheel : {"Koleso1", "Koleso2", "Pedali"}) {
      ride->AddEulerKey(wheel, 0.0f, {0.0f, 0.0f, 0.0f});
      // One full turn in 0.5 s, or two per second. It depends on the angles themselves being
      // interpolated: as rotations, 0 and 360 are equal, which also makes the loop seamless.
      ride->AddEulerKey(wheel, 0.5f, {360.0f, 0.0f, 0.0f});
    }
    // Idle and Crash carry no clip, so they hold no keys that turn the wheels or cranks.
    c->AddState({"Idle", nullptr});
    c->AddState({"Ride", ride});
    c->AddState({"Crash", nullptr});
    AddJumpStateTransition(*c, "Idle", "Ride", 2);
    AddJumpStateTransition(*c, "Idle", "Crash", -1);
    AddJumpStateTransition(*c, "Ride", "Crash", -1);
    AddJumpStateTransition(*c, "Ride", "Idle", 3);
    AddJumpStateTransition(*c, "Crash", "Idle", 3);
    return std::shared_ptr<const AnimatorController>(std::move(c));
  }();
  return shared;
}

}  // namespace zv
