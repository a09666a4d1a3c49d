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
