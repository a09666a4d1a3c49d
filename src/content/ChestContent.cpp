#include "content/ChestContent.h"

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilders.h"
#include "platform/ui/Text.h"
#include "world/ChestController.h"

namespace zv {

namespace {

constexpr glm::vec4 kWood{0.62f, 0.36f, 0.17f, 1.0f};
constexpr glm::vec4 kLid{0.52f, 0.29f, 0.13f, 1.0f};
constexpr glm::vec4 kGroove{0.36f, 0.20f, 0.09f, 1.0f};
constexpr glm::vec4 kGold{0.98f, 0.78f, 0.20f, 1.0f};
constexpr glm::vec4 kKeyhole{0.18f, 0.10f, 0.05f, 1.0f};
constexpr glm::vec4 kInside{0.22f, 0.12f, 0.06f, 1.0f};
constexpr glm::vec4 kDiamond{0.35f, 0.85f, 1.0f, 1.0f};
/// Mass of a flying diamond and the lift that makes its fall slow and floaty.
constexpr float kFlyingMass = 0.1f;
constexpr float kFlyingLift = 0.6f;

/// The chest's body: 1.2 m wide, 0.62 m high and 0.8 m deep, its front toward -z (the camera).
constexpr glm::vec3 kBody{1.2f, 0.62f, 0.8f};
/// The two bands across body and lid, this far either side of the middle.
constexpr float kBandX = 0.36f;
/// The lid's dome: its radius over the body's depth, flattened to this share of a half cylinder.
constexpr float kDomeFlat = 0.42f;

/// A small diamond that flies out of the chest: a turned cube with an octahedron hull.
Template FlyingDiamond() {
  return Template{"FlyingDiamond", [](Object& root) {
                    AddMesh(root, "Gem", MeshRenderer::Shape::Box, glm::vec3(0.0f),
                            glm::vec3(0.18f), Paint(kDiamond), {45.0f, 0.0f, 45.0f});
                    auto& body = root.AddComponent<Rigidbody>();
                    body.SetMass(kFlyingMass);
                    root.AddComponent<ConstantForce>().force = {0.0f, kFlyingLift, 0.0f};
                    const float r = 0.12f;
                    std::vector<glm::vec3> tips{{r, 0, 0},  {-r, 0, 0}, {0, r, 0},
                                                {0, -r, 0}, {0, 0, r},  {0, 0, -r}};
                    std::vector<std::uint32_t> faces{0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                                     2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
                    root.AddComponent<MeshCollider>().SetMesh(std::move(tips), std::move(faces));
                  }};
}

/// A half-round roll along x (a cylinder turned on its side, flattened), `width` long.
Object& Roll(Object& parent, const std::string& name, const glm::vec3& at, float width,
             float radius, const glm::vec4& colour) {
  Object& roll = AddMesh(parent, name, MeshRenderer::Shape::Cylinder, at,
                         {2.0f * radius, width, 2.0f * radius}, Paint(colour), {0.0f, 0.0f, 90.0f});
  // Turned a quarter about z, the roll's own x is the world's up: flattened along it.
  roll.transform().SetLocalScale({kDomeFlat, 1.0f, 1.0f});
  return roll;
}

/// The body: planks with grooves, a foot, a gold rim, two gold bands and the lock; dark inside.
void Body(Object& chest) {
  const float h = kBody.y;
  const float front = -0.5f * kBody.z;
  AddMesh(chest, "Chest", MeshRenderer::Shape::Box, {0.0f, 0.5f * h, 0.0f}, kBody, Paint(kWood));
  AddMesh(chest, "Foot", MeshRenderer::Shape::Box, {0.0f, 0.04f, 0.0f},
          {kBody.x + 0.06f, 0.08f, kBody.z + 0.06f}, Paint(kLid));
  for (const float y : {0.22f, 0.40f}) {
    AddMesh(chest, "Groove", MeshRenderer::Shape::Box, {0.0f, y, 0.0f},
            {kBody.x + 0.01f, 0.02f, kBody.z + 0.01f}, Paint(kGroove));
  }
  AddMesh(chest, "Rim", MeshRenderer::Shape::Box, {0.0f, h - 0.03f, 0.0f},
          {kBody.x + 0.04f, 0.06f, kBody.z + 0.04f}, Paint(kGold));
  for (const float x : {-kBandX, kBandX}) {
    AddMesh(chest, "Band", MeshRenderer::Shape::Box, {x, 0.5f * h, 0.0f},
            {0.1f, h + 0.02f, kBody.z + 0.04f}, Paint(kGold));
  }
  AddMesh(chest, "Inside", MeshRenderer::Shape::Box, {0.0f, h + 0.005f, 0.0f},
          {kBody.x - 0.12f, 0.01f, kBody.z - 0.12f}, Paint(kInside));
  AddMesh(chest, "Lock", MeshRenderer::Shape::Box, {0.0f, h - 0.14f, front - 0.03f},
          {0.22f, 0.22f, 0.06f}, Paint(kGold));
  AddMesh(chest, "Keyhole", MeshRenderer::Shape::Box, {0.0f, h - 0.16f, front - 0.065f},
          {0.04f, 0.08f, 0.02f}, Paint(kKeyhole));
}

/// The lid on its hinge along the body's back top edge: a slab with a flattened dome, the bands
/// over both and the hasp that hangs over the lock. Returns the hinge, which the show turns.
Object& Lid(Object& chest) {
  Object& hinge = chest.scene().CreateObject("LidHinge", &chest);
  hinge.transform().SetLocalPosition({0.0f, kBody.y, 0.5f * kBody.z});
  const float depth = kBody.z + 0.02f;
  const float mid = -0.5f * depth;
  AddMesh(hinge, "Lid", MeshRenderer::Shape::Box, {0.0f, 0.06f, mid},
          {kBody.x + 0.02f, 0.12f, depth}, Paint(kLid));
  Roll(hinge, "LidDome", {0.0f, 0.12f, mid}, kBody.x + 0.02f, 0.5f * depth, kLid);
  for (const float x : {-kBandX, kBandX}) {
    AddMesh(hinge, "LidBand", MeshRenderer::Shape::Box, {x, 0.06f, mid},
            {0.1f, 0.13f, depth + 0.03f}, Paint(kGold));
    Roll(hinge, "LidBandRoll", {x, 0.12f, mid}, 0.1f, 0.5f * depth + 0.015f, kGold);
  }
  AddMesh(hinge, "Hasp", MeshRenderer::Shape::Box, {0.0f, 0.0f, -depth - 0.02f},
          {0.14f, 0.18f, 0.04f}, Paint(kGold));
  return hinge;
}

}  // namespace

Template ChestTemplate() {
  return Template{"Chest", [](Object& chest) {
                    // One solid for the rider to bump into; the parts below are what is seen.
                    auto& solid = chest.AddComponent<BoxCollider>();
                    solid.SetSize({1.2f, 0.8f, 0.8f});
                    solid.SetCenter({0.0f, 0.4f, 0.0f});
                    Body(chest);
                    Object& hinge = Lid(chest);
                    Object& hatRoot = chest.scene().CreateObject("HatRoot", &chest);
                    hatRoot.transform().SetLocalPosition(ChestController::kPrizeLow);
                    Object& diamond = AddMesh(chest, "BigDiamond", MeshRenderer::Shape::Box,
                                              ChestController::kPrizeLow, glm::vec3(0.45f),
                                              Paint(kDiamond), {45.0f, 0.0f, 45.0f});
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
                      c.m_lidHinge = Ref<Object>(&hinge);
                    });
                  }};
}

}  // namespace zv
