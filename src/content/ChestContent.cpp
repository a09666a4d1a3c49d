#include "content/ChestContent.h"

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/render/MeshBuilders.h"
#include "platform/physics/MeshCollider.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "world/ChestController.h"

namespace zv {

namespace {

constexpr glm::vec4 kWood{0.55f, 0.33f, 0.16f, 1.0f};
constexpr glm::vec4 kLid{0.45f, 0.26f, 0.12f, 1.0f};
constexpr glm::vec4 kGold{0.98f, 0.78f, 0.20f, 1.0f};
constexpr glm::vec4 kDiamond{0.35f, 0.85f, 1.0f, 1.0f};
/// Mass of a flying diamond and the lift that makes its fall slow and floaty.
constexpr float kFlyingMass = 0.1f;
constexpr float kFlyingLift = 0.6f;

/// A small diamond that flies out of the chest: a turned cube with an octahedron hull.
Template FlyingDiamond() {
  return Template{"FlyingDiamond", [](Object& root) {
                    AddMesh(root, "Gem", MeshRenderer::Shape::Box, glm::vec3(0.0f), glm::vec3(0.18f),
                            Paint(kDiamond), {45.0f, 0.0f, 45.0f});
                    auto& body = root.AddComponent<Rigidbody>();
                    body.SetMass(kFlyingMass);
                    root.AddComponent<ConstantForce>().force = {0.0f, kFlyingLift, 0.0f};
                    const float r = 0.12f;
                    std::vector<glm::vec3> tips{{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}};
                    std::vector<std::uint32_t> faces{0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                                     2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
                    root.AddComponent<MeshCollider>().SetMesh(std::move(tips), std::move(faces));
                  }};
}

}  // namespace

Template ChestTemplate() {
  return Template{"Chest", [](Object& chest) {
                    // One solid for the rider to bump into; the parts below are what is seen.
                    auto& solid = chest.AddComponent<BoxCollider>();
                    solid.SetSize({1.2f, 0.8f, 0.8f});
                    solid.SetCenter({0.0f, 0.4f, 0.0f});
                    AddMesh(chest, "Chest", MeshRenderer::Shape::Box, {0.0f, 0.35f, 0.0f}, {1.2f, 0.7f, 0.8f}, Paint(kWood));
                    AddMesh(chest, "Trim", MeshRenderer::Shape::Box, {0.0f, 0.35f, 0.0f}, {1.24f, 0.12f, 0.84f}, Paint(kGold));
                    AddMesh(chest, "Lid", MeshRenderer::Shape::Box, {0.0f, 0.82f, 0.25f}, {1.22f, 0.14f, 0.8f}, Paint(kLid),
                            {-35.0f, 0.0f, 0.0f});
                    AddMesh(chest, "Lock", MeshRenderer::Shape::Box, {0.0f, 0.55f, -0.42f}, {0.18f, 0.22f, 0.06f}, Paint(kGold));
                    Object& hatRoot = chest.scene().CreateObject("HatRoot", &chest);
                    hatRoot.transform().SetLocalPosition({0.0f, 1.15f, 0.0f});
                    Object& diamond = AddMesh(chest, "BigDiamond", MeshRenderer::Shape::Box, {0.0f, 1.2f, 0.0f},
                                              glm::vec3(0.45f), Paint(kDiamond), {45.0f, 0.0f, 45.0f});
                    Object& spawn = chest.scene().CreateObject("SpawnPoint", &chest);
                    spawn.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
                    Object& label = chest.scene().CreateObject("Label", &chest);
                    label.transform().SetLocalPosition({0.0f, 2.1f, 0.0f});
                    label.transform().SetLocalScale({1.0f, 0.9f, 1.0f});
                    Text& text = label.AddComponent<Text>();
                    text.bold = true;
                    text.color = kDiamond;
                    chest.AddComponentWith<ChestController>([&](ChestController& c) {
                      c.m_hatRoot = Ref<Object>(&hatRoot);
                      c.m_diamond = Ref<Object>(&diamond);
                      c.m_diamondMoved = FlyingDiamond();
                      c.m_spawnPoint = Ref<Object>(&spawn);
                      c.m_txtDiamonds = Ref<Text>(&text);
                    });
                  }};
}

}  // namespace zv
