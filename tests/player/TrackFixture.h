#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "run/Data.h"

namespace zv::test {

/// A scene whose main loop runs one physics step per frame, with the run-state record cleared.
class TrackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Data::s_firstJumpFactor = 0.0f;
    Data::s_isGrounded = false;
    loop.SetPhysicsStep([this](float dt) { PhysicsWorld::For(scene).Step(dt); });
  }
  void TearDown() override {
    Data::s_firstJumpFactor = 0.0f;
    Data::s_isGrounded = false;
  }

  /// Frames of exactly one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(scene.time().fixedStep);
  }

  /// The current rider, on its bicycle or not.
  PlayerController& Rider(bool onBike) {
    auto& rider = scene.CreateObject("Rider").AddComponent<PlayerController>();
    rider.m_isOnBike = onBike;
    return rider;
  }

  /// A kinematic body with one box collider, moved by setting its transform.
  Object& Mover(const std::string& name, const std::string& tag, const glm::vec3& at,
                const glm::vec3& size = glm::vec3(0.5f), bool trigger = true) {
    Object& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    o.AddComponent<Rigidbody>().SetKinematic(true);
    return o;
  }

  /// A static trigger volume.
  Object& Volume(const std::string& name, const std::string& tag, const glm::vec3& center,
                 const glm::vec3& size) {
    Object& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(center);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o;
  }

  /// Signed angle of a rotation about z alone, in degrees.
  static float RollDegrees(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.z, q.w)); }

  Scene scene;
  Input input;
  MainLoop loop{scene, input};
};

}  // namespace zv::test
