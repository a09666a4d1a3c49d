// Objects on their way out: destroyed after a delay, their bodies, colliders and joints leave the
// simulation at once while the objects themselves stay until the delay is over.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 50.0;  // one physics step a frame

// The log has to be set before the first contact, because the handlers use it without a check for
// null.
struct Landing : Component {
  std::vector<std::string>* log = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    log->push_back("enter " + c.object->name());
  }
  void OnCollisionExit(const Collision& c) override { log->push_back("exit " + c.object->name()); }
};

struct Engine {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  PhysicsWorld& physics = PhysicsWorld::For(scene);
  // The callback captures this, so the Engine must stay where it was built for as long as the loop
  // runs frames.
  Engine() {
    loop.SetPhysicsStep([this](float dt) { physics.Step(dt); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  Object& Body(const char* name, glm::vec3 at, Object* parent = nullptr) {
    Object& o = scene.CreateObject(name, parent);
    // This is a world position, also for a child: the parent is already set when it is applied.
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(0.5f);
    o.AddComponent<Rigidbody>();
    return o;
  }
};

TEST(PhysicsRetire, ABodyOnItsWayOutStopsAtOnceAndItsObjectStaysForTheDelay) {
  Engine e;
  Object& ground = e.scene.CreateObject("Ground");
  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
  std::vector<std::string> log;
  Object& bike = e.Body("Bike", {0.0f, 0.5f, 0.0f});
  bike.AddComponentWith<Landing>([&](Landing& l) { l.log = &log; });
  // The rider's centre is one unit above the bike's and both radii are 0.5, so the spheres just
  // touch. The log check below shows that this jointed pair reports no contact.
  Object& rider = e.Body("Rider", {0.0f, 1.5f, 0.0f}, &bike);
  rider.AddComponent<FixedJoint>().SetConnectedBody(bike.GetComponent<Rigidbody>());
  Object& faller = e.Body("Faller", {3.0f, 0.5f, 0.0f});
  e.Frames(10);
  ASSERT_EQ(e.physics.bodyCount(), 3u);
  ASSERT_EQ(log, std::vector<std::string>{"enter Ground"});
  const auto rayHits = [&e] {
    // The ray ends at y = 1, above the ground's top at 0, so it can't hit the ground by mistake.
    // The rider's top at y = 2 is within reach.
    return e.physics.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f).has_value();
  };
  ASSERT_TRUE(rayHits()) << "the rider's top is in reach";

  Ref<Object> kept(&bike);
  // Destroying the bike takes its child along, which brings the body count from 3 to 1; only the
  // faller is left.
  e.scene.Destroy(bike, 1.0);
  EXPECT_TRUE(bike.leaving());
  EXPECT_TRUE(rider.leaving());
  EXPECT_FALSE(faller.leaving());
  EXPECT_EQ(e.physics.bodyCount(), 1u) << "both bodies of the tree left at once";
  // A body still simulated would move 0.6 m in the next frame at this speed.
  bike.GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 30.0f});
  const glm::vec3 at = bike.transform().position();
  e.Frames(1);
  EXPECT_EQ(log.back(), "exit Ground") << "its contacts end with the step";
  // Switched off and on during the delay, it stays out.
  rider.SetActive(false);
  rider.SetActive(true);
  // With the frame before, 21 frames or 0.42 s of the delay have passed.
  e.Frames(20);
  EXPECT_EQ(e.physics.bodyCount(), 1u);
  EXPECT_EQ(bike.transform().position(), at) << "nothing moves it any more";
  EXPECT_FALSE(rayHits()) << "its colliders are gone from the world";
  EXPECT_TRUE(kept);
  // Now 56 frames or 1.12 s have passed, more than the delay of 1 s.
  e.Frames(35);
  EXPECT_FALSE(kept) << "the object itself goes after the delay";
  EXPECT_EQ(e.physics.bodyCount(), 1u);
}

}  // namespace
}  // namespace zv
