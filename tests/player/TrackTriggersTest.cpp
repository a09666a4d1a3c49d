/*
 * Drives bodies through trigger volumes one physics step at a time and checks what the volumes
 * write to the shared run state (`Data::s_firstJumpFactor`, `Data::s_isGrounded`) and to the
 * current rider. The ramp tests build a ramp, roll a tagged body along z and compare the samples
 * taken after each step with distances from the jump line. The others place single components next
 * to tagged boxes and check which tags they answer. The run state is static, so it is reset before
 * a test, or a case within one, relies on it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CatalogueContent.h"
#include "content/RampContent.h"
#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "player/GroundTrigger.h"
#include "player/SkateController.h"
#include "player/SkateTramplin.h"
#include "player/StaticObjectController.h"
#include "player/TrackFixture.h"

namespace zv::test {
namespace {

// Position of the jump line along z. Expected positions are written relative to it, and it must
// lie far enough from the ride's start at z = -1 for the first sample to precede every start zone.
constexpr float kJumpLine = 17.0f;
/// How far the test bicycle's front reaches ahead of the rider's position.
constexpr float kBikeFront = 1.4f;

/// The rider rolling through the ramp's volumes: a kinematic body tagged "Player" with its
/// bicycle part tagged "Bike" in front, moved along the road at 8 m/s.
class TrackRampRideTest : public TrackFixture {
 protected:
  // Read after the physics step at `z`, so it already includes the answer of any volume entered
  // there.
  struct Sample {
    float z;
    int roadState;
    float factor;
  };

  // The base goes first: it installs the physics step that `Steps` needs, without which no volume
  // would notice the body.
  void SetUp() override {
    TrackFixture::SetUp();
    BuildRamp(scene.CreateObject("Ramp"), settings, kJumpLine);
  }

  /// Rides from z = -1 to `toZ`, one sample per physics step.
  std::vector<Sample> Ride(PlayerController& rider, float toZ) {
    // The body is the rider's own object, so the "Player" collider and the `PlayerController` sit
    // together.
    Object& body = rider.object();
    body.SetTag("Player");
    body.transform().SetPosition({0.0f, settings.startHeight, -1.0f});
    body.AddComponent<BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
    Object& bike = scene.CreateObject("BikeFrame", &body);
    bike.SetTag("Bike");
    // Centre 1.4 - 0.9 = 0.5 m ahead; with half of the 1.8 m box added, the front reaches exactly
    // `kBikeFront`. As a child it follows the body without being moved itself.
    bike.transform().SetLocalPosition({0.0f, 0.5f, kBikeFront - 0.9f});
    bike.AddComponent<BoxCollider>().SetSize({0.3f, 1.0f, 1.8f});
    body.AddComponent<Rigidbody>().SetKinematic(true);

    std::vector<Sample> samples;
    // At 0.16 m per step, even the narrowest checked stretch, 0.8 m of the perfect zone, receives
    // about five samples.
    for (float z = -1.0f; z < toZ; z += 0.16f) {
      body.transform().SetPosition({0.0f, settings.startHeight, z});
      Steps(1);
      samples.push_back({z, rider.m_roadState, Data::s_firstJumpFactor});
    }
    return samples;
  }

  // Collapses runs of equal values but keeps a value that comes back later: 0, 0, 1, 1, 0 gives 0,
  // 1, 0. The order of changes can thus be compared without knowing at which step each happened.
  // No samples give an empty list.
  template <typename T, typename Get>
  static std::vector<T> Changes(const std::vector<Sample>& samples, Get get) {
    std::vector<T> out;
    for (const Sample& s : samples) {
      if (out.empty() || out.back() != get(s)) out.push_back(get(s));
    }
    return out;
  }

  RampSettings settings;
};

TEST_F(TrackRampRideTest, RoadStatesFollowOneAnotherDownTheRampAndBeyondItsEnd) {
  PlayerController& rider = Rider(true);
  const auto samples = Ride(rider, kJumpLine + 30.0f);
  EXPECT_EQ(Changes<int>(samples, [](const Sample& s) { return s.roadState; }),
            (std::vector<int>{0, 1, 2, 3}));
  // The rider's body reaches 0.25 m ahead of its position.
  const struct {
    // Both bounds are exclusive, and 0.5 m is left out between stretches because the state changes
    // somewhere in there. A sample at 17.2 matches no stretch and is not checked.
    float from, to;
    int roadState;
  } stretches[] = {{-1.0f, kJumpLine, 0},
                   {kJumpLine + 0.5f, kJumpLine + 2.0f, 1},
                   {kJumpLine + 2.5f, kJumpLine + 4.0f, 2},
                   {kJumpLine + 4.5f, kJumpLine + 30.0f, 3}};
  for (const Sample& s : samples) {
    for (const auto& stretch : stretches) {
      if (s.z > stretch.from && s.z < stretch.to) {
        EXPECT_EQ(s.roadState, stretch.roadState) << s.z;
      }
    }
  }
}

TEST_F(TrackRampRideTest, TheLastStartZoneEnteredSetsTheLaunchFactor) {
  PlayerController& rider = Rider(true);
  const auto samples = Ride(rider, kJumpLine + 5.0f);
  // The list has no 0 after the first entry, so leaving a zone does not clear the factor. Exact
  // comparison works because these fractions have exact float values.
  EXPECT_EQ(Changes<float>(samples, [](const Sample& s) { return s.factor; }),
            (std::vector<float>{0.0f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f}));
  // The perfect zone holds while the bicycle's front covers 3.5 m to 2.3 m before the jump line;
  // from the last zone on the factor stays that zone's.
  for (const Sample& s : samples) {
    // The limits below stay 0.2 m inside the perfect zone's edges, more than one 0.16 m step,
    // since a change shows only at the next sample. For example, z = 12.44 gives a front of 13.84,
    // between 13.7 and 14.5, so 1.0 is due.
    const float front = s.z + kBikeFront;
    if (front < kJumpLine - 6.2f) {
      EXPECT_EQ(s.factor, 0.0f) << front;
    }
    if (front > kJumpLine - 3.3f && front < kJumpLine - 2.5f) {
      EXPECT_EQ(s.factor, 1.0f) << front;
    }
    if (front > kJumpLine - 1.1f) {
      EXPECT_EQ(s.factor, 0.5f) << front;
    }
  }
}

TEST_F(TrackRampRideTest, StartZonesIgnoreARiderOffItsBicycle) {
  PlayerController& rider = Rider(false);
  // The "Bike" collider still crosses every start zone, so only `m_isOnBike` can keep the factor
  // at 0. Riding 5 m past the jump line is enough for state 3, which is due from 4.5 m on.
  const auto samples = Ride(rider, kJumpLine + 5.0f);
  for (const Sample& s : samples) EXPECT_EQ(s.factor, 0.0f) << s.z;
  EXPECT_EQ(samples.back().roadState, 3);  // the road states still reach it
}

TEST_F(TrackRampRideTest, StartZonesAnswerOnlyTheBicycleAndRoadStatesOnlyThePlayer) {
  PlayerController& rider = Rider(true);
  // Differs from all the states 0 to 3 seen on a ride, so a single volume answering the stranger
  // would show.
  rider.m_roadState = -1;
  Object& other = Mover("Stranger", "Untagged", {0.0f, settings.startHeight + 0.5f, -1.0f});
  for (float z = -1.0f; z < kJumpLine + 20.0f; z += 0.16f) {
    other.transform().SetPosition({0.0f, settings.startHeight + 0.5f, z});
    Steps(1);
  }
  EXPECT_EQ(Data::s_firstJumpFactor, 0.0f);
  EXPECT_EQ(rider.m_roadState, -1);
}

TEST(TrackRampRide, WithoutARiderTheVolumesDoNothing) {
  Scene scene;
  BuildRamp(scene.CreateObject("Ramp"), RampSettings{}, kJumpLine);
  // Without the fixture nobody clears this static, and an earlier test may have left a factor in
  // it.
  Data::s_firstJumpFactor = 0.0f;
  Object& bike = scene.CreateObject("Bike");
  bike.SetTag("Bike");
  // A ridden bicycle whose front has come this far holds the factor 0.5, so 0 here is due to the
  // absent rider.
  bike.transform().SetPosition({0.0f, 1.5f, kJumpLine - 1.0f});
  bike.AddComponent<BoxCollider>();
  bike.AddComponent<Rigidbody>().SetKinematic(true);
  PhysicsWorld::For(scene).Step(0.02f);
  EXPECT_EQ(Data::s_firstJumpFactor, 0.0f);
}

using TrackTriggerTest = TrackFixture;

// Each case starts in the air, then visits a solid box and a trigger box of the same tag. The
// closing check covers both visits: for the other tags, neither kind of collider may have set the
// flag.
TEST_F(TrackTriggerTest, GroundTriggerMarksTheRiderGroundedOnlyOnGround) {
  const struct {
    const char* tag;
    bool grounded;
  } cases[] = {{"Ground", true}, {"Road", false}, {"Untagged", false}, {"Player", false}};
  for (const auto& c : cases) {
    Data::s_isGrounded = false;
    Object& part = Mover("Foot", "Player", {0.0f, 3.0f, 0.0f});
    part.AddComponent<GroundTrigger>();
    // A solid volume and a trigger volume of the tag, side by side.
    Object& solid = scene.CreateObject("Solid");
    solid.SetTag(c.tag);
    solid.transform().SetPosition({0.0f, 0.0f, 0.0f});
    solid.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 2.0f});
    Object& zone = Volume("Zone", c.tag, {0.0f, 0.0f, 4.0f}, {2.0f, 1.0f, 2.0f});
    Steps(2);
    EXPECT_FALSE(Data::s_isGrounded) << c.tag;
    // The 0.5 m part now spans y 0.25 to 0.75 and so dips into the solid box, whose top is at 0.5.
    // At y = 3 it was clear of it.
    part.transform().SetPosition({0.0f, 0.5f, 0.0f});
    Steps(2);
    part.transform().SetPosition({0.0f, 0.5f, 4.0f});
    Steps(2);
    EXPECT_EQ(Data::s_isGrounded, c.grounded) << c.tag;
    for (Object* o : {&part, &solid, &zone}) scene.Destroy(*o);
    // Runs a frame after the removals, before the next case puts new objects in the same places.
    Steps(1);
  }
}

TEST_F(TrackTriggerTest, StaticObstacleCrashesOnceWhenTheRiderTouchesIt) {
  const struct {
    const char* tag;
    bool crashes;
  } cases[] = {{"Player", true}, {"Bike", false}, {"Untagged", false}};
  for (const auto& c : cases) {
    Object& jumper = scene.Instantiate(*ObstacleTemplate("HayBale"), nullptr, {0.0f, 0.0f, 10.0f},
                                       glm::quat(1, 0, 0, 0));
    auto* obstacle = jumper.GetComponent<StaticObjectController>();
    ASSERT_NE(obstacle, nullptr);
    ASSERT_FALSE(obstacle->m_boxColliders.empty());
    ASSERT_FALSE(obstacle->m_animators.empty());
    Object& part = Mover("Part", c.tag, {0.0f, 1.0f, 5.0f});
    const auto passThrough = [&] {
      // 51 steps from z = 5 to 15, right through the obstacle at 10. The remaining steps beyond it
      // give the crash animation time to tip the model.
      for (int i = 0; i <= 50; ++i) {
        part.transform().SetPosition({0.0f, 1.0f, 5.0f + 0.2f * static_cast<float>(i)});
        Steps(1);
      }
    };
    passThrough();
    EXPECT_EQ(obstacle->m_isCrashed, c.crashes) << c.tag;
    // A crash switches off every collider of the obstacle; a touch by another tag must leave them
    // all on.
    for (const auto& box : obstacle->m_boxColliders) EXPECT_EQ(box->enabled(), !c.crashes) << c.tag;
    const Animator& animator = *obstacle->m_animators.front();
    EXPECT_EQ(animator.GetBool("isCrash"), c.crashes) << c.tag;
    EXPECT_EQ(animator.IsInState("Crash"), c.crashes) << c.tag;
    if (c.crashes) {
      // Tipped forward, away from the rider.
      const glm::vec3 top = jumper.Find("Model")->transform().rotation() * glm::vec3(0, 1, 0);
      // The model's up axis is turned into world space. A z part above 0.9 puts it within about 26
      // degrees of +z, the direction in which the rider was moving.
      EXPECT_GT(top.z, 0.9f);
      // A second touch does not restart the crash.
      const float before = animator.GetCurrentAnimatorStateInfo().normalizedTime;
      obstacle->Crash();
      part.transform().SetPosition({0.0f, 1.0f, 5.0f});
      passThrough();
      EXPECT_TRUE(animator.IsInState("Crash"));
      EXPECT_GT(animator.GetCurrentAnimatorStateInfo().normalizedTime, before);
    }
    scene.Destroy(jumper);
    scene.Destroy(part);
    Steps(1);
  }
}

TEST_F(TrackTriggerTest, TheSpringboardCreatedLastIsTheInstanceAndItsConfettiStaysHidden) {
  // Holds only if no springboard from an earlier test is still registered, as the instance is
  // static.
  EXPECT_EQ(SkateTramplin::Instance, nullptr);
  std::vector<Object*> boards;
  for (float z : {50.0f, 90.0f, 130.0f}) {
    boards.push_back(
        &scene.Instantiate(SpringboardTemplate(), nullptr, {0.0f, 0.0f, z}, glm::quat(1, 0, 0, 0)));
  }
  SkateTramplin* last = boards.back()->GetComponent<SkateTramplin>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(SkateTramplin::Instance, last);
  EXPECT_EQ(boards.back()->tag(), "Jumper");
  for (Object* b : boards) {
    const Ref<Object>& confetti = b->GetComponent<SkateTramplin>()->m_confetti;
    ASSERT_TRUE(confetti);
    EXPECT_FALSE(confetti->activeSelf());
  }
  // Shown by hand first, so the check proves that `EnableFX` itself hides the confetti, whatever
  // its name suggests.
  last->m_confetti->SetActive(true);
  SkateTramplin::Instance->EnableFX();
  EXPECT_FALSE(last->m_confetti->activeSelf());

  // Destroying an older springboard keeps the instance; destroying the last one clears it.
  scene.Destroy(*boards.front());
  Steps(1);
  EXPECT_EQ(SkateTramplin::Instance, last);
  // The middle springboard still exists, yet the instance becomes null: it is not handed back to
  // an older one.
  scene.Destroy(*boards.back());
  Steps(1);
  EXPECT_EQ(SkateTramplin::Instance, nullptr);
}

TEST_F(TrackTriggerTest, SkatePropStandsFrozenUntilStartedThenPlaysSkateAtTheNextFrame) {
  auto clip = std::make_shared<AnimationClip>("Skate", 1.0f, true);
  // The keys find their target by name, so they must match the child object "Board" created below.
  clip->AddPositionKey("Board", 0.0f, glm::vec3(0.0f));
  clip->AddPositionKey("Board", 1.0f, {0.0f, 0.0f, 5.0f});
  auto controller = std::make_shared<AnimatorController>("SkateProp");
  controller->AddState({.name = "Idle"});
  controller->AddState({.name = "Skate", .clip = clip});

  Object& prop = scene.CreateObject("SkateProp");
  scene.CreateObject("Board", &prop);
  Object& boxMesh = scene.CreateObject("BoxMesh", &prop);
  boxMesh.SetActive(false);
  auto& box = prop.AddComponent<BoxCollider>();
  box.SetTrigger(true);
  auto& animator = prop.AddComponent<Animator>(controller);
  // The references are set in the callback rather than afterwards, because the speed is checked
  // right after this call, before any frame has run.
  auto& skate = prop.AddComponentWith<SkateController>([&](SkateController& s) {
    s.m_skateAnimatior = Ref<Animator>(&animator);
    s.m_boxMesh = Ref<Object>(&boxMesh);
  });
  EXPECT_FLOAT_EQ(animator.speed, 0.0f);
  EXPECT_FALSE(boxMesh.activeSelf());  // no development build

  // A rider passing through starts nothing.
  Object& rider = Mover("Rider", "Player", {0.0f, 0.0f, 0.0f});
  Steps(5);
  EXPECT_FALSE(skate.m_isStarted);
  EXPECT_TRUE(animator.IsInState("Idle"));

  // The flag and the collider change within the call, while the animator stays in "Idle" at first.
  // Code that reads the animation state straight after starting still sees the old one.
  skate.StartSkate();
  EXPECT_TRUE(skate.m_isStarted);
  EXPECT_FALSE(box.enabled());
  EXPECT_TRUE(animator.IsInState("Idle"));  // not before the next frame
  Steps(1);
  EXPECT_TRUE(animator.IsInState("Skate"));
  EXPECT_FLOAT_EQ(animator.speed, 1.0f);
  scene.Destroy(rider);
}

}  // namespace
}  // namespace zv::test
