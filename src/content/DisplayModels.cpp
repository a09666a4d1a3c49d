#include "content/DisplayModels.h"

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "content/CatalogueContent.h"
#include "content/SkinLooks.h"
#include "platform/core/Object.h"

namespace zv {

namespace {

/// Bright colours that read well on the interface's dark panels.
constexpr std::array<glm::vec4, 8> kPalette{{
    {0.90f, 0.22f, 0.20f, 1.0f},  // red
    {0.20f, 0.50f, 0.95f, 1.0f},  // blue
    {0.98f, 0.78f, 0.16f, 1.0f},  // yellow
    {0.25f, 0.75f, 0.35f, 1.0f},  // green
    {0.60f, 0.32f, 0.85f, 1.0f},  // purple
    {0.98f, 0.55f, 0.15f, 1.0f},  // orange
    {0.20f, 0.80f, 0.82f, 1.0f},  // teal
    {0.92f, 0.92f, 0.95f, 1.0f},  // white
}};

/// A main and an accent colour picked by the name.
std::pair<glm::vec4, glm::vec4> Colours(const std::string& name) {
  // FNV-1a: the same colours on every build and machine.
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  const glm::vec4 main = kPalette[h % kPalette.size()];
  glm::vec4 accent = kPalette[(h / kPalette.size()) % kPalette.size()];
  if (accent == main) accent = kPalette[(h + 3) % kPalette.size()];
  return {main, accent};
}

/// The parts of a display model hang under a turned pose, so that a model facing the viewer
/// shows three quarters of its front, where its look reads best.
/// A standing skeleton under `root` (feet on the origin, facing +z).
BodyMounts StandingBody(Object& root) {
  Scene& scene = root.scene();
  auto bone = [&scene](const char* name, Object& parent, glm::vec3 at,
                       glm::vec3 euler = glm::vec3(0.0f)) -> Object* {
    Object& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    return &o;
  };
  BodyMounts b;
  b.hips = bone("hips", root, {0.0f, 0.96f, 0.0f});
  b.spine = bone("spine", *b.hips, {0.0f, 0.1f, 0.0f});
  b.head = bone("head", *b.spine, {0.0f, 0.58f, 0.0f});
  b.upperArmL = bone("uperArmL", *b.spine, {-0.22f, 0.48f, 0.0f}, {-10.0f, 0.0f, -12.0f});
  b.foreArmL = bone("foreArmL", *b.upperArmL, {0.0f, -0.3f, 0.0f}, {-25.0f, 0.0f, 0.0f});
  b.upperArmR = bone("uperArmR", *b.spine, {0.22f, 0.48f, 0.0f}, {-10.0f, 0.0f, 12.0f});
  b.foreArmR = bone("foreArmR", *b.upperArmR, {0.0f, -0.3f, 0.0f}, {-25.0f, 0.0f, 0.0f});
  b.upperLegL = bone("upperLegL", *b.hips, {-0.1f, -0.05f, 0.0f}, {0.0f, 0.0f, -3.0f});
  b.lowerLegL = bone("lowerLegL", *b.upperLegL, {0.0f, -0.44f, 0.0f});
  b.upperLegR = bone("upperLegR", *b.hips, {0.1f, -0.05f, 0.0f}, {0.0f, 0.0f, 3.0f});
  b.lowerLegR = bone("lowerLegR", *b.upperLegR, {0.0f, -0.44f, 0.0f});
  return b;
}

/// A bicycle's mounts under `root`, standing on the origin and pointing along +z.
BikeMounts StandingBike(Object& root) {
  Scene& scene = root.scene();
  auto mount = [&scene, &root](const char* name, glm::vec3 at) -> Object* {
    Object& o = scene.CreateObject(name, &root);
    o.transform().SetLocalPosition(at);
    return &o;
  };
  BikeMounts b;
  b.frame = mount("Body", {0.0f, 0.6f, 0.0f});
  b.rearWheel = mount("Koleso2", {0.0f, 0.35f, -0.55f});
  b.pedals = mount("Pedali", {0.0f, 0.35f, 0.0f});
  b.steering = mount("Steering", {0.0f, 0.95f, 0.45f});
  b.frontWheel = mount("Koleso1", {0.0f, 0.35f, 0.55f});
  return b;
}

constexpr float kThreeQuarterTurn = 30.0f;

Object& Pose(Object& root, float yaw) {
  Object& pose = root.scene().CreateObject("Pose", &root);
  pose.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  return pose;
}

/// A rider standing about 2 m tall, dressed as the skin of that name.
void Character(Object& root, const std::string& name) {
  DressCharacter(StandingBody(Pose(root, kThreeQuarterTurn)), name);
}

/// A bicycle 1.1 m tall and 1.7 m long, seen from its side and a little from the front.
void Bike(Object& root, const std::string& name) {
  DressBike(StandingBike(Pose(root, 0.0f)), name);
}

/// A jetpack about 0.7 m tall, shown from behind and to the side: its tanks toward the viewer.
void Jetpack(Object& root, const std::string& name) {
  Object& pose = Pose(root, 180.0f + kThreeQuarterTurn);
  // Lifted so that it stands on the origin like the other models, its nozzles just above.
  pose.transform().SetLocalPosition({0.0f, 0.22f, 0.0f});
  DressJetpack(pose, name);
}

std::optional<Template> Model(const std::string& kind, const std::string& name,
                              void (*build)(Object&, const std::string&)) {
  if (name.empty()) return std::nullopt;
  return Template{kind + "_" + name, [build, name](Object& root) { build(root, name); }};
}

}  // namespace

SkinColours SkinColoursOf(const std::string& name) {
  const auto [main, accent] = Colours(name);
  return {main, accent};
}

std::string SkinNameOf(const std::string& templateName) {
  const std::size_t cut = templateName.find('_');
  return cut == std::string::npos ? templateName : templateName.substr(cut + 1);
}

std::optional<Template> CharacterDisplayModel(const std::string& name) {
  return Model("Character", name, Character);
}

std::optional<Template> BikeDisplayModel(const std::string& name) {
  return Model("Bike", name, Bike);
}

std::optional<Template> JetpackDisplayModel(const std::string& name) {
  return Model("JetpackSkin", name, Jetpack);
}

}  // namespace zv
