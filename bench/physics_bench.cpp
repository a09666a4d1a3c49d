// One physics step of a rider-sized rig: a pelvis with ten limbs on limited joints and a jetpack
// on a fixed joint (12 bodies), a ground and 20 static boxes. Reported as the median of runs.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Builds a jointed rig and its surroundings once, then times single calls of PhysicsWorld::Step on
// them. Limb makes one capsule body and joins it to the given parent; the benchmark calls it from
// the pelvis outward, because a joint needs its parent's body to exist. The world is not rebuilt
// between iterations, so each step starts from where the last one left the rig.
zv::Object& Limb(zv::Scene& scene, const std::string& name, const glm::vec3& at,
                 zv::Rigidbody* parent) {
  zv::Object& o = scene.CreateObject(name);
  o.transform().SetPosition(at);
  auto& capsule = o.AddComponent<zv::CapsuleCollider>();
  capsule.SetRadius(0.08f);
  capsule.SetHeight(0.4f);
  auto& body = o.AddComponent<zv::Rigidbody>();
  body.SetMass(3.0f);
  body.SetContinuousCollision(true);
  if (parent) {
    auto& joint = o.AddComponent<zv::ConfigurableJoint>();
    joint.SetConnectedBody(parent);
    // Half the capsule's height above its centre: a limb at y 2.2 pivots at 2.4, midway to its
    // parent at 2.6.
    joint.SetAnchor({0.0f, 0.2f, 0.0f});
    joint.SetAngularXMotion(zv::JointMotion::Limited);
    joint.SetAngularYMotion(zv::JointMotion::Limited);
    joint.SetAngularZMotion(zv::JointMotion::Limited);
    joint.SetAngularXLimits(-60.0f, 30.0f);
    joint.SetAngularYLimit(20.0f);
    joint.SetAngularZLimit(30.0f);
  }
  return o;
}

void BM_PhysicsStepRig(benchmark::State& state) {
  zv::Scene scene;
  zv::PhysicsWorld& world = zv::PhysicsWorld::For(scene);
  zv::Object& ground = scene.CreateObject("ground");
  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<zv::BoxCollider>().SetSize({200.0f, 1.0f, 2000.0f});
  for (int i = 0; i < 20; ++i) {
    zv::Object& box = scene.CreateObject("static" + std::to_string(i));
    // Boxes alternate sides every 10 m from z 0 to 190. They span 2 to 4 m from the centre line,
    // leaving a 4 m gap, and rest on the ground's top at y 0.
    box.transform().SetPosition({(i % 2 ? 3.0f : -3.0f), 1.0f, 10.0f * static_cast<float>(i)});
    box.AddComponent<zv::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
  }
  zv::Object& pelvis = Limb(scene, "pelvis", {0.0f, 3.0f, 0.0f}, nullptr);
  auto* root = pelvis.GetComponent<zv::Rigidbody>();
  // The last body of each side's chain. Both start at the pelvis, and each new limb becomes the
  // parent of the next one down.
  zv::Rigidbody* previous[2] = {root, root};
  const char* sides[2] = {"left", "right"};
  for (int level = 0; level < 5; ++level) {
    for (int side = 0; side < 2; ++side) {
      const float x = side ? 0.2f : -0.2f;
      zv::Object& limb = Limb(scene, std::string(sides[side]) + std::to_string(level),
                              {x, 2.6f - 0.4f * static_cast<float>(level), 0.0f}, previous[side]);
      previous[side] = limb.GetComponent<zv::Rigidbody>();
    }
  }
  zv::Object& jetpack = scene.CreateObject("jetpack");
  jetpack.transform().SetPosition({0.0f, 3.0f, -0.3f});
  jetpack.AddComponent<zv::BoxCollider>().SetSize({0.4f, 0.5f, 0.2f});
  auto& pack = jetpack.AddComponent<zv::Rigidbody>();
  jetpack.AddComponent<zv::FixedJoint>().SetConnectedBody(root);
  root->SetVelocity({0.0f, 5.0f, 20.0f});

  // Place in a cycle of 1500 steps, 30 s at 0.02 s a step. Thrust covers the first 400, or 8 s,
  // and returning to zero switches it on again.
  int steps = 0;
  for (auto _ : state) {
    // The jetpack pushes the rig up and forward for a while, then it lands and tumbles.
    if (steps < 400) pack.AddForce({0.0f, 700.0f, 150.0f});
    world.Step(0.02f);
    ++steps;
    if (steps == 1500) {
      state.PauseTiming();
      pelvis.transform().SetPosition({0.0f, 3.0f, 0.0f});
      root->SetVelocity({0.0f, 5.0f, 20.0f});
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepRig)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
