/*
 * Feeds contacts to the rider and checks what they do to the rider and to the thing touched. Four
 * tests call GetCollide directly with the touched object, an enter flag, the rider's own part and
 * the kind of contact; the last two let physics make the contact, with a springboard and with the
 * catalogue's obstacles. The table tests share one rider across their rows, so a row first sets
 * again whatever an earlier row may have changed, including the static marks in Data.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CatalogueContent.h"
#include "content/ObstacleTemplates.h"
#include "platform/physics/SphereCollider.h"
#include "player/CollisionController.h"
#include "player/DynamicTargetController.h"
#include "player/StaticObjectController.h"
#include "player/TrackFixture.h"

namespace zv::test {
namespace {

/// A rider with a pelvis and two limbs, free bodies without gravity, so that a contact's effect
/// on the velocities is exactly what the rider wrote.
class RiderContactTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    rider = &Rider(true);
    // A waiting rider ignores the ready zone, as one row of that test shows, so the tests begin
    // with the ride under way.
    rider->m_isWaiting = false;
    pelvis = &FreeBody("Pelvis");
    rider->m_ragdollPelvis = pelvis;
    for (const char* name : {"Spine", "Head"}) {
      limbs.push_back(&FreeBody(name));
      // The rider gets the limbs through this list and the pelvis through m_ragdollPelvis; the
      // plain pointers in limbs serve only the checks.
      rider->_flyCharacterElements.emplace_back(limbs.back());
    }
  }

  Rigidbody& FreeBody(const std::string& name) {
    auto& body = scene.CreateObject(name, &rider->object()).AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    return body;
  }

  /// An object of the world with a tag and nothing else.
  Object& Tagged(const std::string& tag) {
    Object& o = scene.CreateObject(tag);
    o.SetTag(tag);
    return o;
  }

  PlayerController* rider = nullptr;
  Rigidbody* pelvis = nullptr;
  std::vector<Rigidbody*> limbs;
};

TEST_F(RiderContactTest, LandingDampsTheRagdollByItsSpeed) {
  struct Case {
    const char* what;
    glm::vec3 pelvis;  // pelvis velocity at the touch
    glm::vec3 limb;    // every limb's velocity at the touch
    bool blocked;      // the finger block of the launch is on
    const char* mainTag;
    // Expected: whether it is a landing, the limbs' drag, the pelvis' and a limb's velocity.
    bool lands;
    // On a landing this is 0.5 + f, so 0.5 at rest, 1.0 at 125 m/s and 1.5 from 250 m/s up;
    // without a landing it keeps the 0 set before the contact.
    float drag;
    glm::vec3 pelvisAfter;
    glm::vec3 limbAfter;
  };
  // f = min(|v| / 250, 1); the pelvis keeps 1 - 0.8 f of its speed; a limb's velocity u becomes
  // (k v + (1 - k) u)(1 - 0.8 f) with k = 0.9 f.
  const Case cases[] = {
      {"at rest", {0, 0, 0}, {1, 2, 3}, false, "Untagged", true, 0.5f, {0, 0, 0}, {1, 2, 3}},
      {"125 m/s",
       {0, 0, 125},
       {0, 0, 25},
       false,
       "Untagged",
       true,
       1.0f,
       {0, 0, 75},
       {0, 0, (0.45f * 125 + 0.55f * 25) * 0.6f}},
      {"250 m/s",
       {0, -150, 200},
       {0, 0, 0},
       false,
       "Untagged",
       true,
       1.5f,
       {0, -30, 40},
       {0, -27, 36}},
      {"beyond 250 m/s",
       {0, 0, 400},
       {0, 0, 100},
       false,
       "Untagged",
       true,
       1.5f,
       {0, 0, 80},
       {0, 0, (0.9f * 400 + 0.1f * 100) * 0.2f}},
      {"finger blocked",
       {0, 0, 100},
       {0, 0, 50},
       true,
       "Untagged",
       false,
       0.0f,
       {0, 0, 100},
       {0, 0, 50}},
      {"bicycle part",
       {0, 0, 100},
       {0, 0, 50},
       false,
       "Bike",
       false,
       0.0f,
       {0, 0, 100},
       {0, 0, 50}},
  };
  Object& ground = Tagged("Ground");
  Object& part = scene.CreateObject("Part", &rider->object());
  for (const Case& c : cases) {
    // A landing row leaves the mark set, which would spoil the next row's check that the contact
    // itself does not set it.
    Data::s_isGrounded = false;
    rider->m_tapIsBlocked = c.blocked;
    part.SetTag(c.mainTag);
    // Drag from the row before would otherwise pass for an effect of this contact in the rows that
    // must not land.
    rider->SetRagdollDrag(0.0f, 0.0f);
    pelvis->SetVelocity(c.pelvis);
    for (Rigidbody* limb : limbs) limb->SetVelocity(c.limb);

    // At 125 m/s f is 0.5 and k is 0.45: the pelvis keeps 0.6 of its speed, 75 m/s, and a limb at
    // 25 m/s ends at (56.25 + 13.75) * 0.6 = 42 m/s.
    rider->GetCollide(ground, true, part, "COLLIDER");
    for (Rigidbody* limb : limbs) {
      EXPECT_FLOAT_EQ(limb->drag(), c.drag) << c.what;
      EXPECT_FLOAT_EQ(limb->angularDrag(), c.lands ? 1.0f : 0.0f) << c.what;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(limb->velocity()[i], c.limbAfter[i], 1e-3f) << c.what;
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(pelvis->velocity()[i], c.pelvisAfter[i], 1e-3f) << c.what;
    // The ground mark follows at the next frame.
    EXPECT_FALSE(Data::s_isGrounded) << c.what;
    Steps(1);
    EXPECT_EQ(Data::s_isGrounded, c.lands) << c.what;
  }
}

TEST_F(RiderContactTest, ARampObstacleLosesTheRunOnlyOnTheBicycleInJumpStateOne) {
  struct Case {
    int jumpState;
    bool onBike;
    bool enter;
    bool crashes;
  };
  // The first row meets all the conditions for a crash; the others break one apiece: the jump
  // state twice, then the bicycle, then the enter flag.
  const Case cases[] = {{1, true, true, true},
                        {2, true, true, false},
                        {3, true, true, false},
                        {1, false, true, false},
                        {1, true, false, false}};
  Object& obstacle = Tagged("Obstacle");
  Object& bike = Tagged("Bike");
  for (const Case& c : cases) {
    // The crash in the first row leaves the rider crashed, off the bicycle and in state -1, so all
    // three are set afresh.
    rider->m_isCrashed = false;
    rider->m_isOnBike = c.onBike;
    rider->SetJumpState(c.jumpState);
    rider->GetCollide(obstacle, c.enter, bike, "COLLIDER");
    EXPECT_EQ(rider->m_isCrashed, c.crashes) << c.jumpState << c.onBike << c.enter;
    EXPECT_EQ(rider->m_jumpState, c.crashes ? -1 : c.jumpState);
    EXPECT_EQ(rider->m_isOnBike, c.onBike && !c.crashes);
  }
}

TEST_F(RiderContactTest, TheReadyZoneAcceptsTheLaunchTapOnlyWithALaunchFactor) {
  Object& zone = Tagged("ReadyZone");
  Object& bike = Tagged("Bike");
  const struct {
    float factor;
    bool waiting;
    // State 2 is the starting state, so 2 means the zone was ignored and 1 that it now accepts the
    // tap. A factor of 0 or a waiting rider is enough to be ignored.
    int jumpState;
  } cases[] = {{0.0f, false, 2}, {0.5f, true, 2}, {0.5f, false, 1}, {1.0f, false, 1}};
  for (const auto& c : cases) {
    rider->SetJumpState(2);
    rider->m_isWaiting = c.waiting;
    Data::s_firstJumpFactor = c.factor;
    rider->GetCollide(zone, true, bike, "TRIGGER");
    EXPECT_EQ(rider->m_jumpState, c.jumpState) << c.factor << c.waiting;
  }
}

TEST_F(RiderContactTest, OnlyTheRiderKnocksABikeDriverOverNotTheBicycleLeftBehind) {
  struct Case {
    const char* what;
    const char* mainTag;
    bool onBike;
    bool knocks;
  } cases[] = {{"the rider's body", "Untagged", false, true},
               {"the bicycle ridden", "Bike", true, true},
               {"the bicycle left behind", "Bike", false, false}};
  Object& part = scene.CreateObject("Part", &rider->object());
  for (const Case& c : cases) {
    // A new driver for each row, because m_isTouched from an earlier knock would otherwise still
    // be set.
    Object& standing = Tagged("Bike");
    auto& driver = standing.AddComponent<DynamicTargetController>();
    driver.m_isCanJump = true;
    Data::s_isGrounded = false;
    rider->m_isOnBike = c.onBike;
    part.SetTag(c.mainTag);
    rider->GetCollide(standing, true, part, "COLLIDER");
    EXPECT_EQ(driver.m_isTouched, c.knocks) << c.what;
    scene.Destroy(standing);
    Steps(1);
  }
}

// The pelvis falls at 6 m/s with a sphere of 0.3 m, its lower edge starting at 1.3 m above the
// board's origin. The limbs have no colliders, so their upward speed cannot come from a contact of
// their own; it has to be handed to them along with the pelvis.
TEST_F(RiderContactTest, ASpringboardThrowsAFallingRiderUpAndOn) {
  scene.Instantiate(SpringboardTemplate(), nullptr, {0.0f, 0.0f, 10.0f}, glm::quat(1, 0, 0, 0));
  rider->m_isOnBike = false;
  Data::s_isGrounded = false;
  pelvis->transform().SetPosition({0.0f, 1.6f, 10.0f});
  pelvis->object().AddComponent<SphereCollider>().SetRadius(0.3f);
  pelvis->SetVelocity({0.0f, -6.0f, 0.0f});
  float highest = -1e9f;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    // The peak is kept because the throw may come at any of the 30 steps.
    highest = std::max(highest, pelvis->velocity().y);
  }
  EXPECT_GE(highest, 8.0f) << "thrown up, not stopped dead";
  EXPECT_GE(pelvis->velocity().z, 3.9f) << "and on, off the board";
  for (Rigidbody* limb : limbs) EXPECT_GE(limb->velocity().y, 8.0f) << "the whole ragdoll goes";
}

/// The rider's rig part that touches the track's obstacles: a relay on a kinematic trigger that
/// is tagged neither "Player" nor "Bike", so that only the rider's own rules can knock an obstacle
/// over. The springboards stand among the jumpers and answer the same way.
TEST_F(RiderContactTest, EveryObstacleOfTheCatalogueAnswersARelayedTouchFromTheAir) {
  std::vector<std::string> names = ObstacleNames().dynamic;
  for (const auto* list : {&ObstacleNames().staticBounce, &ObstacleNames().staticDeath}) {
    names.insert(names.end(), list->begin(), list->end());
  }
  names.emplace_back("Springboard");
  // Both passes use the same sweep: in the air the touch must knock the obstacle over, and on the
  // ground it must leave it alone.
  for (const bool grounded : {false, true}) {
    for (const std::string& name : names) {
      const Template recipe =
          name == "Springboard" ? SpringboardTemplate() : *ObstacleTemplate(name);
      Object& o = scene.Instantiate(recipe, nullptr, {0.0f, 0.0f, 10.0f}, glm::quat(1, 0, 0, 0));
      Object& part = Mover("Limb", "Untagged", {0.0f, 1.0f, 5.0f});
      part.AddComponent<CollisionController>();
      Data::s_isGrounded = grounded;
      Steps(1);
      for (int i = 0; i < 40; ++i) {
        // The part moves 0.2 m a step from z 5 to z 12.8, right through the obstacle at z 10.
        // Small steps let the trigger overlap it instead of jumping past.
        part.transform().SetPosition({0.0f, 1.0f, 5.0f + 0.2f * static_cast<float>(i)});
        Steps(1);
      }
      const auto* driver = o.GetComponentInChildren<DynamicTargetController>();
      const auto* jumper = o.GetComponentInChildren<StaticObjectController>();
      // An obstacle answers through one of two controllers. Stopping when neither is found also
      // keeps the next check from reading through a null jumper.
      ASSERT_TRUE(driver || jumper) << name;
      EXPECT_EQ(driver ? driver->m_isTouched : jumper->m_isCrashed, !grounded)
          << name << (grounded ? " grounded" : " airborne");
      scene.Destroy(o);
      scene.Destroy(part);
      Steps(1);
    }
  }
}

}  // namespace
}  // namespace zv::test
