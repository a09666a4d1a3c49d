/*
 * Drives PhysicsWorld through small scenes and compares body motion, events, ray queries, joints
 * and lifetime with values worked out by hand. Each test but the last builds a World, directly or
 * through RunScene, places objects with its helpers and advances it in fixed steps of 0.02 s; the
 * last lets MainLoop do the stepping. EventLog components write what they receive into a vector
 * owned by the test, so the order of delivery can be checked too. Destruction is deferred, so
 * tests call FlushDestroyed before they look for what should be gone.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace zv {
namespace {

// Fifty steps make one second, which the step counts and expected distances below rely on.
constexpr float kStep = 0.02f;

/// Writes every physics event it receives as "Kind:other object".
class EventLog : public Component {
 public:
  // The log is borrowed, not owned. Several components can share one, which shows the order of
  // events across objects.
  explicit EventLog(std::vector<std::string>* log) : m_log(log) {}
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other.object()); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other.object()); }
  void OnCollisionEnter(const Collision& c) override {
    // Kept so that a test can look at the contacts after the step that delivered them.
    lastEnter = c;
    Add("CollisionEnter", *c.object);
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.object); }

  Collision lastEnter;

 private:
  void Add(const std::string& kind, const Object& other) {
    // The receiver comes first, then the kind and the other object: "ball>TriggerEnter:zone" means
    // that the ball was told about the zone.
    m_log->push_back(object().name() + ">" + kind + ":" + other.name());
  }
  std::vector<std::string>* m_log;
};

// The physics reference is obtained from the scene, so the scene has to be declared first.
struct World {
  Scene scene;
  PhysicsWorld& physics = PhysicsWorld::For(scene);

  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics.Step(kStep);
  }

  /// A static ground box whose top face is at y = 0.
  Object& Ground(float width = 40.0f) {
    Object& g = scene.CreateObject("Ground");
    g.transform().SetPosition({0.0f, -0.5f, 0.0f});
    g.AddComponent<BoxCollider>().SetSize({width, 1.0f, width});
    return g;
  }

  Object& Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
    Object& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    o.AddComponent<Rigidbody>();
    return o;
  }

  Object& Box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1)) {
    Object& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    o.AddComponent<Rigidbody>();
    return o;
  }
};

// Holds only for a turn about x alone, where q.x is the sine and q.w the cosine of half the angle.
// For 30 degrees they are 0.259 and 0.966, and twice the arc tangent gives 30 again. The negated
// quaternion is the same rotation but would come out as -330.
float AngleAboutX(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.x, q.w)); }

int Count(const std::vector<std::string>& log, const std::string& entry) {
  int n = 0;
  for (const auto& e : log) n += e == entry ? 1 : 0;
  return n;
}

TEST(PhysicsBody, FallingBodyFollowsGravityAndWritesItsTransform) {
  World w;
  Object& ball = w.Ball("ball", {0.0f, 100.0f, 0.0f});
  auto* body = ball.GetComponent<Rigidbody>();
  w.Steps(50);
  // One second at 50 Hz: v = g t; semi-implicit Euler drops g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
  // Velocity is updated before position, so step k moves the ball by k g dt^2. The sum over 50
  // steps is 1275 times 0.003924, about 5.00 m, where the exact formula g t^2 / 2 would give 4.905
  // m.
  const float drop = 9.81f * kStep * kStep * 50.0f * 51.0f / 2.0f;
  EXPECT_NEAR(ball.transform().position().y, 100.0f - drop, 1e-3f);
  EXPECT_NEAR(body->position().y, ball.transform().position().y, 1e-5f);

  body->SetUseGravity(false);
  const glm::vec3 v = body->velocity();
  w.Steps(10);
  // Without gravity the body neither speeds up nor stops; it keeps the speed it had.
  EXPECT_NEAR(body->velocity().y, v.y, 1e-4f);
}

TEST(PhysicsBody, DragDividesVelocityEveryStep) {
  struct Case {
    float drag;
    float angularDrag;
    int steps;
  };
  const Case cases[] = {{0.0f, 0.0f, 10}, {1.0f, 1.0f, 10}, {5.0f, 0.5f, 3}, {0.0f, 100000.0f, 1}};
  for (const Case& c : cases) {
    World w;
    Object& ball = w.Ball("ball", {0.0f, 10.0f, 0.0f});
    auto* body = ball.GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(c.drag);
    body->SetAngularDrag(c.angularDrag);
    body->SetVelocity({3.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 4.0f, 0.0f});
    w.Steps(c.steps);
    // Each step divides the velocity by 1 + drag * dt. A drag of 5 gives 1.1 a step, so after
    // three steps 3 / 1.331 is about 2.25. Division can't turn the velocity round, however large
    // the drag, whereas a factor of 1 - drag * dt would go negative once drag * dt passes 1.
    const float linear = 3.0f / std::pow(1.0f + c.drag * kStep, static_cast<float>(c.steps));
    const float angular =
        4.0f / std::pow(1.0f + c.angularDrag * kStep, static_cast<float>(c.steps));
    SCOPED_TRACE(c.drag);
    SCOPED_TRACE(c.angularDrag);
    EXPECT_NEAR(body->velocity().x, linear, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().y, angular, 1e-4f);
  }
  // A huge angular drag stops spinning at once.
  World w;
  Object& ball = w.Ball("ball", {0.0f, 10.0f, 0.0f});
  auto* body = ball.GetComponent<Rigidbody>();
  body->SetAngularDrag(100000.0f);
  body->SetAngularVelocity({5.0f, -3.0f, 8.0f});
  w.Steps(1);
  // The spin starts at about 9.9 rad/s and is divided by 2001 in each step: roughly 0.005 after
  // the first and 0.0000025 after the second.
  EXPECT_LT(glm::length(body->angularVelocity()), 1e-2f);
  w.Steps(1);
  EXPECT_LT(glm::length(body->angularVelocity()), 1e-5f);
}

TEST(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // change of velocity for a push of 4 on a body of 2 kg
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step.
  // The four changes are therefore 0.04, 0.08, 2 and 4 m/s.
  const Case cases[] = {{ForceMode::Force, 4.0f / 2.0f * kStep},
                        {ForceMode::Acceleration, 4.0f * kStep},
                        {ForceMode::Impulse, 4.0f / 2.0f},
                        {ForceMode::VelocityChange, 4.0f}};
  for (const Case& c : cases) {
    World w;
    auto* body = w.Ball("ball", {0.0f, 10.0f, 0.0f}).GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(2.0f);
    body->AddForce({0.0f, 0.0f, 4.0f}, c.mode);
    w.Steps(1);
    EXPECT_NEAR(body->velocity().z, c.expected, 1e-4f) << static_cast<int>(c.mode);
    w.Steps(1);  // pushes last one step only
    EXPECT_NEAR(body->velocity().z, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(PhysicsBody, BadValuesAreRefused) {
  World w;
  Object& ball = w.Ball("ball", {0.0f, 10.0f, 0.0f});
  auto* body = ball.GetComponent<Rigidbody>();
  body->SetMass(-1.0f);
  body->SetMass(0.0f);
  // Both refused masses leave the default of 1 in place rather than being clamped to something
  // small.
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);
  body->SetVelocity({NAN, 0.0f, 0.0f});
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  auto* sphere = ball.GetComponent<SphereCollider>();
  sphere->SetLayer(40);
  EXPECT_EQ(sphere->layer(), 0);
  // Gravity is on, so a step that was carried out would show in the ball's height. Zero and NaN
  // must both leave the world as it is.
  w.physics.Step(0.0f);
  w.physics.Step(NAN);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 10.0f);
  w.physics.IgnoreLayerCollision(-1, 50);
  // A direction of zero length can't be normalised; the query reports no hit instead.
  EXPECT_FALSE(w.physics.Raycast({0, 0, 0}, {0, 0, 0}, 10.0f).has_value());
}

TEST(PhysicsBody, FrozenAxesDoNotMove) {
  World w;
  w.Ground();
  Object& box = w.Box("box", {0.0f, 3.0f, 0.0f});
  auto* body = box.GetComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezeRotation |
                       RigidbodyConstraints::FreezePositionX);
  body->SetAngularVelocity({3.0f, 2.0f, 1.0f});
  body->SetVelocity({5.0f, 0.0f, 1.0f});
  // The torque and the spin set before it both act on frozen axes, so neither may turn the box.
  body->AddTorque({100.0f, 100.0f, 100.0f}, ForceMode::Impulse);
  w.Steps(100);
  const glm::quat q = box.transform().rotation();
  // The absolute value is taken because q and -q are the same rotation; 1 means no turn at all.
  EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
  EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-5f);
  EXPECT_GT(box.transform().position().z, 0.5f);           // free axis moves
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);  // and it lands

  body->SetConstraints(RigidbodyConstraints::FreezePositionY);
  // Unfrozen, the box would rise by almost 0.8 m in these ten steps.
  body->SetVelocity({0.0f, 5.0f, 0.0f});
  w.Steps(10);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsBody, KinematicBodyFollowsItsTransformAndPushes) {
  World w;
  w.Ground();
  Object& pusher = w.Box("pusher", {-3.0f, 0.5f, 0.0f});
  auto* kinematic = pusher.GetComponent<Rigidbody>();
  kinematic->SetKinematic(true);
  Object& box = w.Box("box", {0.0f, 0.5f, 0.0f});
  w.Steps(5);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);  // gravity does not pull it
  for (int i = 0; i < 100; ++i) {
    // Moves the pusher 0.05 m a step, or 2.5 m/s, until it stands at x = 2.
    pusher.transform().SetPosition({-3.0f + 0.05f * static_cast<float>(i + 1), 0.5f, 0.0f});
    w.Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(kinematic->position().x, 2.0f, 1e-5f);
  // The pusher's front face ends at x = 2.5, so a box in front of it has its centre near 3; the
  // limit leaves some slack.
  EXPECT_GT(box.transform().position().x, 2.7f);  // pushed ahead of the pusher

  // Switching back: it falls from where its transform is, with the velocity given while it was
  // kinematic (none here), not with the speed it was moved at.
  pusher.transform().SetPosition({-5.0f, 4.0f, 0.0f});
  kinematic->SetKinematic(false);
  w.Steps(60);
  EXPECT_NEAR(pusher.transform().position().x, -5.0f, 1e-3f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.05f);
  kinematic->SetKinematic(true);
  // A velocity given while the body is kinematic is kept and takes effect once it is dynamic
  // again.
  kinematic->SetVelocity({0.0f, 0.0f, 2.0f});
  kinematic->SetKinematic(false);
  EXPECT_NEAR(kinematic->velocity().z, 2.0f, 1e-5f);
}

TEST(PhysicsBody, ChildBodyWritesWorldPoseUnderAMovedParent) {
  World w;
  Object& parent = w.scene.CreateObject("parent");
  parent.transform().SetPosition({10.0f, 5.0f, 0.0f});
  parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  Object& child = w.scene.CreateObject("child", &parent);
  // The parent's turn makes the local z offset of 3 a world x offset, so the child starts at (13,
  // 25, 0). Writing the body's world pose into the local transform without undoing the parent
  // would show up as a sideways jump.
  child.transform().SetLocalPosition({0.0f, 20.0f, 3.0f});
  child.AddComponent<SphereCollider>();
  auto& body = child.AddComponent<Rigidbody>();
  const glm::vec3 start = child.transform().position();
  w.Steps(10);
  const glm::vec3 now = child.transform().position();
  EXPECT_NEAR(now.x, start.x, 1e-4f);
  EXPECT_NEAR(now.z, start.z, 1e-4f);
  // Ten steps of free fall are 55 times 0.003924, about 0.216 m.
  EXPECT_LT(now.y, start.y - 0.2f);
  EXPECT_NEAR(glm::distance(now, body.position()), 0.0f, 1e-4f);
  EXPECT_EQ(child.parent(), &parent);
}

TEST(PhysicsBody, ChildCollidersFormOneCompoundBody) {
  World w;
  w.Ground();
  Object& root = w.scene.CreateObject("root");
  root.transform().SetPosition({0.0f, 3.0f, 0.0f});
  auto& body = root.AddComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    Object& leg = w.scene.CreateObject("leg", &root);
    leg.transform().SetLocalPosition({x, -1.0f, 0.0f});
    // The legs have colliders but no Rigidbody of their own, so they belong to the body of their
    // parent.
    leg.AddComponent<BoxCollider>().SetSize({0.5f, 1.0f, 0.5f});
  }
  std::vector<std::string> log;
  root.child(0)->AddComponent<EventLog>(&log);
  w.Steps(150);
  // The legs carry the root one and a half metres above the ground.
  EXPECT_NEAR(root.transform().position().y, 1.5f, 0.05f);
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
  EXPECT_EQ(root.child(0)->GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  // The event goes to the object whose collider was touched, here the leg, although the body sits
  // on the root. One entry means that the contact was reported once and not again in each step.
  EXPECT_EQ(Count(log, "leg>CollisionEnter:Ground"), 1);
}

TEST(PhysicsEvents, TriggerEnterAndExitReachBothObjects) {
  World w;
  Object& zone = w.scene.CreateObject("zone");
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize({4.0f, 1.0f, 4.0f});
  trigger.SetTrigger(true);
  std::vector<std::string> log;
  zone.AddComponent<EventLog>(&log);
  Object& ball = w.Ball("ball", {0.0f, 3.0f, 0.0f}, 0.25f);
  ball.AddComponent<EventLog>(&log);
  // A static collider in the zone without any body: no trigger event for it.
  Object& post = w.scene.CreateObject("post");
  post.transform().SetPosition({1.5f, 0.0f, 0.0f});
  post.AddComponent<SphereCollider>().SetRadius(0.25f);
  w.Steps(100);
  // Comparing the whole log also checks the order, the zone before the ball in both events, and
  // that the post caused no entry at all.
  EXPECT_EQ(log, (std::vector<std::string>{"zone>TriggerEnter:ball", "ball>TriggerEnter:zone",
                                           "zone>TriggerExit:ball", "ball>TriggerExit:zone"}));
  EXPECT_LT(ball.transform().position().y, -2.0f);  // fell straight through
}

TEST(PhysicsEvents, DisabledColliderDeliversExitAndStops) {
  World w;
  Object& zone = w.scene.CreateObject("zone");
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize({4.0f, 4.0f, 4.0f});
  trigger.SetTrigger(true);
  std::vector<std::string> log;
  zone.AddComponent<EventLog>(&log);
  Object& ball = w.Ball("ball", {0.0f, 0.0f, 0.0f}, 0.25f);
  // Without gravity the ball stays in the zone, so an exit can only come from switching it off.
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  ball.AddComponent<EventLog>(&log);
  w.Steps(3);
  ASSERT_EQ(Count(log, "zone>TriggerEnter:ball"), 1);
  ball.GetComponent<SphereCollider>()->SetEnabled(false);
  w.Steps(3);
  // Disabling the collider ends the overlap like leaving the zone would, and both sides hear of
  // it.
  EXPECT_EQ(Count(log, "zone>TriggerExit:ball"), 1);
  EXPECT_EQ(Count(log, "ball>TriggerExit:zone"), 1);
  ball.GetComponent<SphereCollider>()->SetEnabled(true);
  w.Steps(3);
  EXPECT_EQ(Count(log, "zone>TriggerEnter:ball"), 2);
  // An inactive object receives nothing; the other side still hears it leave.
  ball.SetActive(false);
  w.Steps(3);
  EXPECT_EQ(Count(log, "zone>TriggerExit:ball"), 2);
  EXPECT_EQ(Count(log, "ball>TriggerExit:zone"), 1);
}

TEST(PhysicsEvents, CollisionCarriesContactsAndEndsOnSeparation) {
  World w;
  Object& ground = w.Ground();
  std::vector<std::string> log;
  auto& groundLog = ground.AddComponent<EventLog>(&log);
  Object& ball = w.Ball("ball", {1.0f, 2.0f, 0.0f});
  auto& ballLog = ball.AddComponent<EventLog>(&log);
  // The ball has 1.5 m to fall, which takes about 28 steps; the rest lets it lie on the ground
  // without a second enter.
  w.Steps(60);
  ASSERT_EQ(log,
            (std::vector<std::string>{"Ground>CollisionEnter:ball", "ball>CollisionEnter:Ground"}));
  const Collision& seen = ballLog.lastEnter;
  EXPECT_EQ(seen.object, &ground);
  // The ground has only a collider, so there is no body to report.
  EXPECT_EQ(seen.rigidbody, nullptr);
  ASSERT_GE(seen.contactCount(), 1u);
  EXPECT_NEAR(seen.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(seen.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_NEAR(seen.GetContact(0).point.x, 1.0f, 0.05f);
  // Relative velocity is the other object's minus the receiver's own. The ground stands still and
  // the ball falls at about 5.4 m/s, so the ball sees a positive value.
  EXPECT_GT(seen.relativeVelocity.y, 3.0f);  // the ground comes up at the falling ball
  const Collision& felt = groundLog.lastEnter;
  EXPECT_EQ(felt.object, &ball);
  EXPECT_EQ(felt.rigidbody, ball.GetComponent<Rigidbody>());
  ASSERT_GE(felt.contactCount(), 1u);
  // Each receiver gets the normal pointing from the other object towards itself, so the ground
  // sees the ball's normal reversed.
  EXPECT_NEAR(felt.GetContact(0).normal.y, -1.0f, 1e-3f);

  // Upwards at 8 m/s the ball is about 0.7 m clear after five steps, far enough to end the
  // contact.
  ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, 8.0f, 0.0f});
  w.Steps(5);
  EXPECT_EQ(Count(log, "ball>CollisionExit:Ground"), 1);
  EXPECT_EQ(Count(log, "Ground>CollisionExit:ball"), 1);
}

/// Hides its object on the first trigger and destroys it on the first collision.
class Vanisher : public Component {
 public:
  void OnTriggerEnter(Collider&) override { object().SetActive(false); }
  void OnCollisionEnter(const Collision&) override { scene().Destroy(object()); }
};

// The hider switches itself off and the crasher destroys itself from inside their own event
// handlers, while the world is still delivering. The world has to finish that delivery, drop both
// bodies and keep stepping.
TEST(PhysicsEvents, HandlersMayHideAndDestroyObjectsDuringDelivery) {
  World w;
  Object& ground = w.Ground();
  std::vector<std::string> log;
  ground.AddComponent<EventLog>(&log);
  Object& zone = w.scene.CreateObject("zone");
  zone.transform().SetPosition({5.0f, 1.0f, 0.0f});
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetTrigger(true);
  trigger.SetSize({2.0f, 2.0f, 2.0f});
  zone.AddComponent<EventLog>(&log);
  Object& hider = w.Ball("hider", {5.0f, 3.0f, 0.0f}, 0.25f);
  hider.AddComponent<Vanisher>();
  hider.AddComponent<EventLog>(&log);
  Object& crasher = w.Ball("crasher", {0.0f, 2.0f, 0.0f});
  crasher.AddComponent<Vanisher>();
  w.Steps(60);
  // Carries out the pending destruction, so the following steps run without the crasher.
  w.scene.FlushDestroyed();
  w.Steps(5);
  EXPECT_FALSE(hider.activeSelf());
  EXPECT_EQ(w.physics.bodyCount(), 0u);
  EXPECT_EQ(Count(log, "zone>TriggerEnter:hider"), 1);
  // The hidden object still exists, so the zone can be told that it left, unlike the ground with
  // the destroyed crasher.
  EXPECT_EQ(Count(log, "zone>TriggerExit:hider"), 1);
  EXPECT_EQ(Count(log, "Ground>CollisionEnter:crasher"), 1);
  EXPECT_EQ(Count(log, "Ground>CollisionExit:crasher"), 0);  // nothing to name once it is gone
}

TEST(PhysicsEvents, RestingContactDoesNotFlicker) {
  World w;
  w.Ground();
  std::vector<std::string> log;
  Object& box = w.Box("box", {0.0f, 0.6f, 0.0f});
  box.AddComponent<EventLog>(&log);
  Object& ball = w.Ball("ball", {3.0f, 0.6f, 0.0f});
  ball.AddComponent<EventLog>(&log);
  // Ten seconds of rest. Any wobble that broke and renewed a contact would add exit and enter
  // entries to the log.
  w.Steps(500);
  EXPECT_EQ(log,
            (std::vector<std::string>{"box>CollisionEnter:Ground", "ball>CollisionEnter:Ground"}));
}

TEST(PhysicsEvents, LayersThatIgnoreEachOtherPassThrough) {
  World w;
  Object& ground = w.Ground();
  ground.GetComponent<BoxCollider>()->SetLayer(9);
  Object& ball = w.Ball("ball", {0.0f, 1.0f, 0.0f});
  ball.GetComponent<SphereCollider>()->SetLayer(8);
  Object& other = w.Ball("other", {5.0f, 1.0f, 0.0f});
  w.physics.IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped: ignoring works for the pair, whatever the order.
  EXPECT_TRUE(w.physics.GetIgnoreLayerCollision(9, 8));
  w.Steps(50);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  // This ball kept layer 0, which the ignored pair doesn't touch, so it lands as usual.
  EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsQuery, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
  World w;
  Object& ground = w.Ground();
  Object& ball = w.Ball("ball", {0.0f, 5.0f, 0.0f});
  ball.GetComponent<SphereCollider>()->SetLayer(3);
  // The direction has length 2, yet the distance below is 4.5, from y = 10 to the ball's top at
  // 5.5. It is measured in world units and not in multiples of the direction, which would give
  // 2.25. No step has run yet, so queries see colliders as soon as they are added.
  auto hit = w.physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, ball.GetComponent<SphereCollider>());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  // The mask has every bit set except that of layer 3, so the ray passes the ball and finds the
  // ground.
  hit = w.physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, ~(1u << 3));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->object(), &ground);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  // The ball's top is 4.5 away, just out of reach for a ray of length 4.
  EXPECT_FALSE(w.physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f).has_value());
}

TEST(PhysicsQuery, StaticMeshIsSolidGround) {
  World w;
  Object& floor = w.scene.CreateObject("floor");
  // The first two triangles form the floor, wound so that they face up. The third names vertices 7
  // to 9 of a mesh that has four, and the floor has to be solid in spite of it.
  floor.AddComponent<MeshCollider>().SetMesh(
      {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2, 7, 8, 9});
  Object& capsule = w.scene.CreateObject("capsule");
  capsule.transform().SetPosition({0.0f, 3.0f, 0.0f});
  auto& shape = capsule.AddComponent<CapsuleCollider>();
  shape.SetRadius(0.25f);
  shape.SetHeight(2.0f);
  capsule.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
  w.Steps(100);
  // The height of 2 includes the round ends, so the upright capsule rests with its centre at 1.
  // Frozen rotation keeps it from tipping over.
  EXPECT_NEAR(capsule.transform().position().y, 1.0f, 0.05f);
}

TEST(PhysicsJoints, FixedJointHoldsUntilItsBreakForceIsZero) {
  World w;
  Object& anchor = w.Box("anchor", {0.0f, 5.0f, 0.0f});
  anchor.GetComponent<Rigidbody>()->SetKinematic(true);
  Object& hanging = w.Box("hanging", {0.0f, 3.5f, 0.0f}, glm::vec3(0.5f));
  auto& joint = hanging.AddComponent<FixedJoint>();
  joint.SetConnectedBody(anchor.GetComponent<Rigidbody>());
  int breaks = 0;
  joint.onJointBreak = [&breaks](PhysicsJoint&, float) { ++breaks; };
  w.Steps(50);
  // The boxes are 0.75 m apart, so only the joint can be holding the lower one up.
  EXPECT_NEAR(hanging.transform().position().y, 3.5f, 0.02f);
  // The kinematic anchor moves sideways and carries the jointed box along.
  for (int i = 0; i < 25; ++i) {
    // Adds up to 1 m over the 25 steps.
    anchor.transform().Translate({0.04f, 0.0f, 0.0f});
    w.Steps(1);
  }
  w.Steps(25);
  EXPECT_NEAR(hanging.transform().position().x, 1.0f, 0.05f);
  EXPECT_FALSE(joint.broken());

  // Shows later that the joint itself is gone, without touching a pointer to a destroyed
  // component.
  Ref<FixedJoint> ref(&joint);
  // With a break force of zero the weight of the box is enough to break the joint in the next
  // step.
  joint.SetBreakForce(0.0f);
  w.Steps(1);
  EXPECT_TRUE(joint.broken());
  EXPECT_EQ(breaks, 1);
  // Breaking marks the joint at once, but it leaves its object only when pending destructions are
  // carried out.
  w.scene.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_EQ(hanging.GetComponent<FixedJoint>(), nullptr);
  w.Steps(25);
  // Free fall over 25 steps is about 1.28 m, which takes the box from 3.5 to roughly 2.2.
  EXPECT_LT(hanging.transform().position().y, 2.5f);  // it falls free
  EXPECT_EQ(breaks, 1);
}

TEST(PhysicsJoints, FixedJointToTheWorldAndBetweenBodies) {
  World w;
  Object& pinned = w.Box("pinned", {0.0f, 5.0f, 0.0f});
  pinned.AddComponent<FixedJoint>();  // no connected body: held where it is
  Object& a = w.Box("a", {5.0f, 5.0f, 0.0f});
  Object& b = w.Box("b", {6.0f, 5.0f, 0.0f});
  b.AddComponent<FixedJoint>().SetConnectedBody(a.GetComponent<Rigidbody>());
  a.GetComponent<Rigidbody>()->SetUseGravity(false);
  b.GetComponent<Rigidbody>()->SetUseGravity(false);
  a.GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 2.0f});
  w.Steps(50);
  EXPECT_NEAR(glm::distance(pinned.transform().position(), glm::vec3(0, 5, 0)), 0.0f, 0.02f);
  // The push acts on one end of the pair, so it turns while it travels. The distance between the
  // boxes stays 1 through any turn, which their separate positions would not show.
  EXPECT_NEAR(glm::distance(a.transform().position(), b.transform().position()), 1.0f, 0.02f);
  EXPECT_GT(b.transform().position().z, 0.5f);  // b was carried along by a
}

TEST(PhysicsJoints, ConfigurableJointAngularMotions) {
  struct Case {
    JointMotion motion;
    float minAngle;
    float maxAngle;
  };
  // Spun about x at 2 rad/s for a second (about 115 degrees if nothing holds it).
  const Case cases[] = {{JointMotion::Locked, -2.0f, 2.0f},
                        {JointMotion::Limited, 25.0f, 33.0f},
                        {JointMotion::Free, 90.0f, 130.0f}};
  for (const Case& c : cases) {
    World w;
    Object& head = w.Box("head", {0.0f, 5.0f, 0.0f}, glm::vec3(0.5f));
    auto* body = head.GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto& joint = head.AddComponent<ConfigurableJoint>();
    joint.SetAngularXMotion(c.motion);
    joint.SetAngularYMotion(JointMotion::Locked);
    joint.SetAngularZMotion(JointMotion::Locked);
    // The limits are set in all three cases but may only count for Limited: Free has to turn well
    // past 30 degrees and Locked must not reach them.
    joint.SetAngularXLimits(-30.0f, 30.0f);
    w.Steps(1);
    body->SetAngularVelocity({2.0f, 0.0f, 0.0f});
    for (int i = 0; i < 50; ++i) {
      // Renewing the speed in every step gives the free case a steady 2 rad/s. The held cases get
      // a single push, which the joint has to stop.
      if (c.motion == JointMotion::Free) body->SetAngularVelocity({2.0f, 0.0f, 0.0f});
      w.Steps(1);
    }
    const float angle = AngleAboutX(head.transform().rotation());
    SCOPED_TRACE(static_cast<int>(c.motion));
    EXPECT_GE(angle, c.minAngle);
    EXPECT_LE(angle, c.maxAngle);
    // No linear motion is set on the joint, and the head must still stay where it was.
    EXPECT_NEAR(glm::distance(head.transform().position(), glm::vec3(0, 5, 0)), 0.0f, 0.02f);
  }
}

TEST(PhysicsJoints, AngularMotionCanBeLockedAtRunTime) {
  World w;
  Object& head = w.Box("head", {0.0f, 5.0f, 0.0f}, glm::vec3(0.5f));
  auto* body = head.GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  auto& joint = head.AddComponent<ConfigurableJoint>();
  joint.SetAngularXMotion(JointMotion::Free);
  body->SetAngularVelocity({2.0f, 0.0f, 0.0f});
  w.Steps(10);
  // Ten steps at 2 rad/s turn the head by about 23 degrees, so there is a real angle to pull back
  // from.
  EXPECT_GT(AngleAboutX(head.transform().rotation()), 15.0f);
  joint.SetAngularXMotion(JointMotion::Locked);
  w.Steps(30);
  // Locked pulls it back to the angle the joint was made at.
  EXPECT_NEAR(AngleAboutX(head.transform().rotation()), 0.0f, 2.0f);
}

TEST(PhysicsLifetime, DestroyAndDeactivateRemoveTheBody) {
  World w;
  Object& ball = w.Ball("ball", {0.0f, 10.0f, 0.0f});
  w.Steps(1);
  EXPECT_EQ(w.physics.bodyCount(), 1u);
  ball.SetActive(false);
  // The body leaves as soon as the object is switched off, without waiting for a step.
  EXPECT_EQ(w.physics.bodyCount(), 0u);
  const float y = ball.transform().position().y;
  w.Steps(20);
  EXPECT_FLOAT_EQ(ball.transform().position().y, y);
  ball.SetActive(true);
  w.Steps(1);
  EXPECT_EQ(w.physics.bodyCount(), 1u);
  EXPECT_LT(ball.transform().position().y, y);
  EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, -0.1f);  // kept its speed

  // A body that lands on a destroyed box falls through where the box was.
  Object& shelf = w.scene.CreateObject("shelf");
  shelf.AddComponent<BoxCollider>().SetSize({4.0f, 0.2f, 4.0f});
  Object& top = w.Ball("top", {0.0f, 1.0f, 0.0f}, 0.25f);
  w.Steps(50);
  // The shelf's top is at 0.1 and the ball's radius is 0.25, which puts its centre at 0.35.
  EXPECT_NEAR(top.transform().position().y, 0.35f, 0.05f);
  w.scene.Destroy(shelf);
  w.scene.Destroy(ball);
  w.scene.FlushDestroyed();
  // Only Rigidbody components count as bodies, so the shelf never did; with the first ball gone,
  // the resting one is left.
  EXPECT_EQ(w.physics.bodyCount(), 1u);
  w.Steps(20);
  // A ball at rest has to start falling again when its support vanishes. Twenty steps are about
  // 0.82 m, from 0.35 to well below zero.
  EXPECT_LT(top.transform().position().y, 0.0f);
}

TEST(PhysicsLifetime, CollidersAddedLaterJoinTheBody) {
  World w;
  w.Ground();
  Object& root = w.scene.CreateObject("root");
  root.transform().SetPosition({0.0f, 2.0f, 0.0f});
  root.AddComponent<Rigidbody>();
  w.Steps(1);  // no shape yet: it falls, but would fall through everything
  root.AddComponent<SphereCollider>().SetRadius(1.0f);
  w.Steps(100);
  EXPECT_NEAR(root.transform().position().y, 1.0f, 0.05f);
  // Removing the body leaves its collider behind as a static one.
  w.scene.Destroy(*root.GetComponent<Rigidbody>());
  w.scene.FlushDestroyed();
  Object& ball = w.Ball("ball", {0.0f, 4.0f, 0.0f}, 0.5f);
  w.Steps(100);
  // The sphere left behind has radius 1 and its top at y = 2, so a ball of radius 0.5 placed
  // exactly above it comes to rest at 2.5.
  EXPECT_NEAR(ball.transform().position().y, 2.5f, 0.05f);
}

/// A small scene with contacts and joints, run for two seconds.
std::vector<glm::vec3> RunScene() {
  World w;
  w.Ground();
  std::vector<Object*> objects;
  for (int i = 0; i < 5; ++i) {
    // Each box starts 0.1 to the side of the one below and 0.1 above it, so the stack falls
    // together and makes many contacts.
    objects.push_back(
        &w.Box("box" + std::to_string(i),
               {0.1f * static_cast<float>(i), 0.6f + 1.1f * static_cast<float>(i), 0.0f}));
  }
  Object* previous = nullptr;
  for (int i = 0; i < 6; ++i) {
    Object& link =
        w.Ball("link" + std::to_string(i), {3.0f + 0.6f * static_cast<float>(i), 4.0f, 0.0f}, 0.3f);
    auto& joint = link.AddComponent<ConfigurableJoint>();
    // Neighbouring links are 0.6 apart, so an anchor 0.3 to the left lies halfway between the two.
    joint.SetAnchor({-0.3f, 0.0f, 0.0f});
    joint.SetAngularXMotion(JointMotion::Limited);
    joint.SetAngularXLimits(-40.0f, 40.0f);
    // The first link gets no connected body, so the chain hangs from a fixed point in the world.
    if (previous) joint.SetConnectedBody(previous->GetComponent<Rigidbody>());
    objects.push_back(&link);
    previous = &link;
  }
  objects.back()->GetComponent<Rigidbody>()->SetVelocity({0.0f, 3.0f, 2.0f});
  w.Steps(100);
  std::vector<glm::vec3> out;
  for (Object* o : objects) out.push_back(o->transform().position());
  return out;
}

TEST(PhysicsLifetime, IdenticalRunsGiveIdenticalPositions) {
  const auto first = RunScene();
  const auto second = RunScene();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Exact equality, with no tolerance. Each run builds its own World, so state carried over from
    // the first or an order that varies between runs would show here.
    EXPECT_EQ(first[i], second[i]) << i;
  }
}

TEST(PhysicsLifetime, MainLoopStepsTheWorld) {
  Scene scene;
  Input input;
  MainLoop loop(scene, input);
  loop.SetPhysicsStep([&scene](float dt) { PhysicsWorld::For(scene).Step(dt); });
  Object& ball = scene.CreateObject("ball");
  ball.transform().SetPosition({0.0f, 10.0f, 0.0f});
  ball.AddComponent<SphereCollider>();
  auto& body = ball.AddComponent<Rigidbody>();
  for (int i = 0; i < 50; ++i) loop.RunFrame(0.02);
  // The tolerance is a little more than the 0.196 m/s gained in one step, so the loop may run one
  // step more or fewer than 50.
  EXPECT_NEAR(body.velocity().y, -9.81f, 0.25f);
}

}  // namespace
}  // namespace zv
