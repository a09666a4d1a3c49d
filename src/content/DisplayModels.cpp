#include "content/DisplayModels.h"

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "content/CatalogueContent.h"
#include "platform/Object.h"

namespace zv {

namespace {

using Shape = MeshRenderer::Shape;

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
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};
constexpr glm::vec4 kDark{0.15f, 0.15f, 0.18f, 1.0f};
constexpr glm::vec4 kMetal{0.80f, 0.82f, 0.86f, 1.0f};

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

void Part(Object& root, const std::string& name, Shape shape, glm::vec3 position, glm::vec3 size,
          glm::vec4 color, glm::vec3 euler = glm::vec3(0.0f)) {
  AddMesh(root, name, shape, position, size, Paint(color), euler);
}

/// A rider standing 1.8 m tall: shoes, legs, torso, arms, head and a helmet.
void Character(Object& root, glm::vec4 suit, glm::vec4 helmet) {
  for (const float side : {-1.0f, 1.0f}) {
    Part(root, "Shoe", Shape::Box, {0.12f * side, 0.05f, 0.04f}, {0.16f, 0.1f, 0.28f}, kDark);
    Part(root, "Leg", Shape::Box, {0.12f * side, 0.45f, 0.0f}, {0.17f, 0.7f, 0.2f}, suit * 0.8f + 0.2f * kDark);
    Part(root, "Arm", Shape::Capsule, {0.33f * side, 1.12f, 0.0f}, {0.13f, 0.62f, 0.13f}, suit,
         {0.0f, 0.0f, 12.0f * side});
    Part(root, "Hand", Shape::Sphere, {0.40f * side, 0.78f, 0.0f}, glm::vec3(0.12f), kSkin);
  }
  Part(root, "Torso", Shape::Box, {0.0f, 1.12f, 0.0f}, {0.5f, 0.68f, 0.28f}, suit);
  Part(root, "Belt", Shape::Box, {0.0f, 0.82f, 0.0f}, {0.52f, 0.08f, 0.3f}, kDark);
  Part(root, "Head", Shape::Sphere, {0.0f, 1.6f, 0.0f}, glm::vec3(0.3f), kSkin);
  Part(root, "Helmet", Shape::Sphere, {0.0f, 1.66f, -0.02f}, glm::vec3(0.34f), helmet);
  Part(root, "Visor", Shape::Box, {0.0f, 1.6f, 0.15f}, {0.26f, 0.08f, 0.06f}, kDark);
}

/// A bicycle 1 m tall and 1.6 m long: two wheels, a frame, a saddle and handlebars.
void Bike(Object& root, glm::vec4 frame, glm::vec4 accent) {
  for (const float end : {-1.0f, 1.0f}) {
    Part(root, "Wheel", Shape::Cylinder, {0.0f, 0.36f, 0.55f * end}, {0.72f, 0.1f, 0.72f}, kDark,
         {0.0f, 0.0f, 90.0f});
    Part(root, "Hub", Shape::Cylinder, {0.0f, 0.36f, 0.55f * end}, {0.2f, 0.14f, 0.2f}, kMetal,
         {0.0f, 0.0f, 90.0f});
  }
  Part(root, "Frame", Shape::Box, {0.0f, 0.58f, 0.0f}, {0.1f, 0.1f, 0.9f}, frame, {-12.0f, 0.0f, 0.0f});
  Part(root, "Down tube", Shape::Box, {0.0f, 0.5f, 0.22f}, {0.1f, 0.45f, 0.1f}, frame, {35.0f, 0.0f, 0.0f});
  Part(root, "Seat tube", Shape::Box, {0.0f, 0.55f, -0.2f}, {0.1f, 0.45f, 0.1f}, frame, {-15.0f, 0.0f, 0.0f});
  Part(root, "Fork", Shape::Box, {0.0f, 0.55f, 0.5f}, {0.07f, 0.42f, 0.07f}, kMetal, {-20.0f, 0.0f, 0.0f});
  Part(root, "Saddle", Shape::Box, {0.0f, 0.82f, -0.28f}, {0.14f, 0.06f, 0.26f}, accent);
  Part(root, "Handlebar", Shape::Box, {0.0f, 0.86f, 0.44f}, {0.5f, 0.06f, 0.06f}, accent);
}

/// A backpack frame with two tanks, their caps and nozzles, 0.7 m tall.
void Jetpack(Object& root, glm::vec4 tanks, glm::vec4 accent) {
  Part(root, "Frame", Shape::Box, {0.0f, 0.35f, 0.05f}, {0.44f, 0.55f, 0.12f}, accent);
  for (const float side : {-1.0f, 1.0f}) {
    Part(root, "Tank", Shape::Cylinder, {0.13f * side, 0.38f, -0.06f}, {0.2f, 0.5f, 0.2f}, tanks);
    Part(root, "Cap", Shape::Sphere, {0.13f * side, 0.64f, -0.06f}, glm::vec3(0.2f), tanks);
    Part(root, "Nozzle", Shape::Cylinder, {0.13f * side, 0.08f, -0.06f}, {0.12f, 0.12f, 0.12f}, kMetal);
  }
}

std::optional<Template> Model(const std::string& kind, const std::string& name,
                              void (*build)(Object&, glm::vec4, glm::vec4)) {
  if (name.empty()) return std::nullopt;
  const auto [main, accent] = Colours(name);
  return Template{kind + "_" + name, [build, m = main, a = accent](Object& root) { build(root, m, a); }};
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

std::optional<Template> BikeDisplayModel(const std::string& name) { return Model("Bike", name, Bike); }

std::optional<Template> JetpackDisplayModel(const std::string& name) {
  return Model("JetpackSkin", name, Jetpack);
}

}  // namespace zv
