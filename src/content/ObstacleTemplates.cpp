#include "content/ObstacleTemplates.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/LowPoly.h"
#include "content/ObstacleModels.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilders.h"
#include "player/DynamicTargetController.h"
#include "player/SkateTramplin.h"
#include "player/StaticObjectController.h"
#include "player/TramplinBounce.h"

namespace zv {
namespace {

/// Half the width of the volume tagged "ObstacleZone" around a jumper: wider than a bike driver's
/// largest swerve, so that swerving never carries it out of the side of the volume.
constexpr float kObstacleZoneHalfWidth = 3.0f;
/// How far before a jumper its obstacle zone starts: a bike driver needs about 27 steps of 0.1 m
/// to swerve fully aside.
constexpr float kObstacleZoneLeadIn = 4.0f;
/// How far past a jumper its obstacle zone ends.
constexpr float kObstacleZoneRunOut = 1.5f;
/// Seconds the crash takes to tip a model over.
constexpr float kCrashSeconds = 0.4f;

/// One part that the crash moves: from its rest pose to its fallen one.
struct CrashMove {
  std::string path;
  glm::vec3 fallenDegrees{0.0f};
  std::optional<std::pair<glm::vec3, glm::vec3>> positions{};  // rest, fallen
};

/// The crash animation of an obstacle: standing ("Idle", which moves nothing) until the bool
/// "isCrash" is set, then "Crash" tips the listed parts over once and holds them there.
std::shared_ptr<const AnimatorController> CrashAnimation(const std::string& name,
                                                         const std::vector<CrashMove>& moves) {
  auto clip = std::make_shared<AnimationClip>(name + "_Crash", kCrashSeconds, false);
  for (const CrashMove& m : moves) {
    clip->AddEulerKey(m.path, 0.0f, glm::vec3(0.0f));
    clip->AddEulerKey(m.path, kCrashSeconds, m.fallenDegrees);
    if (m.positions) {
      clip->AddPositionKey(m.path, 0.0f, m.positions->first);
      clip->AddPositionKey(m.path, kCrashSeconds, m.positions->second);
    }
  }
  auto controller = std::make_shared<AnimatorController>(name);
  controller->AddBool("isCrash");
  controller->AddState({.name = "Idle"});
  controller->AddState({.name = "Crash", .clip = clip, .loop = false});
  controller->AddTransition(
      {.from = "Idle", .to = "Crash", .conditions = {{"isCrash", AnimatorConditionMode::If}}});
  return controller;
}

/// The volume around a jumper in which bike drivers swerve aside; `depth` is the jumper's length.
void AddObstacleZone(Object& root, float depth) {
  const float from = -depth * 0.5f - kObstacleZoneLeadIn;
  const float to = depth * 0.5f + kObstacleZoneRunOut;
  Object& zone = AddShape(root, "ObstacleZone", {0.0f, 1.5f, (from + to) * 0.5f}, glm::vec3(1.0f));
  zone.SetTag("ObstacleZone");
  auto& volume = zone.AddComponent<BoxCollider>();
  volume.SetSize({2.0f * kObstacleZoneHalfWidth, 3.0f, to - from});
  volume.SetTrigger(true);
}

/// A static obstacle among the jumpers: one solid box on the root (what the rider touches) and the
/// model under a pivot on its far bottom edge, about which the crash tips it forward, away from
/// the rider. The model fills the solid box.
Template Model(const std::string& name, const std::string& tag, glm::vec3 size) {
  auto crash = CrashAnimation(name, {{"Model", {90.0f, 0.0f, 0.0f}}});
  return Template{
      name, [name, tag, size, crash](Object& root) {
        root.SetTag(tag);
        auto& solid = root.AddComponent<BoxCollider>();
        solid.SetSize(size);
        solid.SetCenter({0.0f, size.y * 0.5f, 0.0f});
        Object& pivot = AddShape(root, "Model", {0.0f, 0.0f, size.z * 0.5f}, glm::vec3(1.0f));
        DressObstacle(name, Group(pivot, "Body", {0.0f, 0.0f, -size.z * 0.5f}), size);
        AddObstacleZone(root, size.z);
        auto& animator = root.AddComponent<Animator>(crash);
        root.AddComponentWith<StaticObjectController>([&](StaticObjectController& c) {
          c.m_boxColliders = {Ref<BoxCollider>(&solid)};
          c.m_animators = {Ref<Animator>(&animator)};
        });
      }};
}

/// A bike driver: a bicycle and the rider sitting on it, each under its own pivot at the ground so
/// that the crash throws them over to the side; one solid box on the root covers both. The body
/// is kinematic: the driver moves itself, and the body lets it feel the obstacle zones.
Template BikeDriver(const std::string& name, bool swerveToPlusX, glm::vec4 color) {
  const std::pair riderThrown{glm::vec3(0.0f), glm::vec3(-0.6f, 0.0f, 0.8f)};
  auto crash = CrashAnimation(
      name, {{"Bike", {0.0f, 0.0f, 80.0f}}, {"Rider", {0.0f, 0.0f, 100.0f}, riderThrown}});
  return Template{name, [swerveToPlusX, crash, color](Object& root) {
                    root.SetTag("Bike");
                    auto& body = root.AddComponent<Rigidbody>();
                    body.SetKinematic(true);
                    body.SetUseGravity(false);
                    auto& solid = root.AddComponent<BoxCollider>();
                    solid.SetSize({0.6f, 2.1f, 1.8f});
                    solid.SetCenter({0.0f, 1.05f, 0.0f});
                    Object& bike = AddShape(root, "Bike", glm::vec3(0.0f), glm::vec3(1.0f));
                    DressBike(bike, color);
                    Object& rider = AddShape(root, "Rider", glm::vec3(0.0f), glm::vec3(1.0f));
                    DressBikeRider(rider, color);
                    auto& animator = root.AddComponent<Animator>(crash);
                    root.AddComponentWith<DynamicTargetController>([&](DynamicTargetController& c) {
                      c.m_isFrontDetour = swerveToPlusX;
                      c.m_boxColliders = {Ref<BoxCollider>(&solid)};
                      c.m_Amimators = {Ref<Animator>(&animator)};
                    });
                  }};
}

}  // namespace

const CatalogueTargets& ObstacleNames() {
  static const CatalogueTargets names{{"BikeDriverRed", "BikeDriverBlue", "BikeDriverGreen"},
                                      {"HayBale", "Crate", "Barrel"},
                                      {"Spikes", "Cactus"}};
  return names;
}

std::optional<Template> ObstacleTemplate(const std::string& name) {
  const CatalogueTargets& n = ObstacleNames();
  if (std::find(n.dynamic.begin(), n.dynamic.end(), name) != n.dynamic.end()) {
    // Blue drivers swerve toward +x, the others toward -x; each wears and rides its colour.
    const glm::vec4 color = name == "BikeDriverBlue"    ? glm::vec4(0.20f, 0.45f, 0.95f, 1.0f)
                            : name == "BikeDriverGreen" ? glm::vec4(0.22f, 0.72f, 0.30f, 1.0f)
                                                        : glm::vec4(0.92f, 0.22f, 0.20f, 1.0f);
    return BikeDriver(name, name == "BikeDriverBlue", color);
  }
  if (name == "HayBale") return Model(name, "Jumper", {2.0f, 1.5f, 1.5f});
  if (name == "Crate") return Model(name, "Jumper", {1.5f, 1.5f, 1.5f});
  if (name == "Barrel") return Model(name, "Jumper", {1.2f, 1.8f, 1.2f});
  if (name == "Spikes") return Model(name, "Jumper", {3.0f, 0.8f, 1.0f});
  if (name == "Cactus") return Model(name, "Jumper", {0.8f, 3.0f, 0.8f});
  return std::nullopt;
}

Template SpringboardTemplate() {
  return Template{
      "Springboard", [](Object& root) {
        root.SetTag("Jumper");
        Object& ramp = AddSolid(root, "BoxRamp", {0.0f, 0.6f, 0.0f}, {3.0f, 0.3f, 4.0f});
        ramp.transform().SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
        DressSpringboard(root, ramp);
        // The board is what the rider touches: it carries the jumper's tag and its
        // controller. It keeps its collider when touched, so the rider bounces off it.
        ramp.SetTag("Jumper");
        ramp.AddComponent<StaticObjectController>();
        ramp.AddComponentWith<TramplinBounce>([](TramplinBounce& b) {
          b.m_bounceSpeed = 9.0f;
          b.m_forwardSpeed = 4.0f;
        });
        AddObstacleZone(root, 4.0f);
        Object& confetti = AddShape(root, "Confetti", {0.0f, 2.0f, 0.0f}, glm::vec3(0.3f));
        root.AddComponentWith<SkateTramplin>(
            [&](SkateTramplin& t) { t.m_confetti = Ref<Object>(&confetti); });
      }};
}

}  // namespace zv
