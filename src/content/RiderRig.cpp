#include "content/RiderRig.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/DesignerFile.h"
#include "content/DisplayModels.h"
#include "content/ParticlePresets.h"
#include "content/RampContent.h"
#include "content/RiderAnimation.h"
#include "content/SkinLooks.h"
#include "content/SkinOutfit.h"
#include "flow/GameManager.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/ParticleEmitter.h"
#include "player/CollisionController.h"
#include "player/GroundTrigger.h"
#include "player/PlayerController.h"
#include "player/SkinChange.h"
#include "world/AssetsContainer.h"

namespace zv {
namespace {

// Collision layers of the rig: its parts never push each other; each meets the world (layer 0).
constexpr int kRiderBodyLayer = 8;
constexpr int kRagdollLayer = 9;
constexpr int kJetpackLayer = 10;
constexpr int kBikeLayer = 11;
constexpr int kParachuteLayer = 12;
constexpr int kHatLayer = 13;

void SetupLayers(PhysicsWorld& world) {
  const int rig[] = {kRiderBodyLayer, kRagdollLayer, kJetpackLayer, kBikeLayer, kHatLayer};
  for (int a : rig) {
    for (int b : rig) {
      if (a == kBikeLayer && b == kBikeLayer) continue;
      world.IgnoreLayerCollision(a, b);
    }
  }
  for (int l = 0; l < Collider::kLayerCount; ++l) world.IgnoreLayerCollision(kParachuteLayer, l);
}

Rigidbody& Body(Object& o, float mass, float drag = 0.0f) {
  auto& body = o.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetDrag(drag);
  body.SetContinuousCollision(true);
  return body;
}

CapsuleCollider& Capsule(Object& o, float radius, float height, const glm::vec3& center,
                         int direction = 1) {
  auto& c = o.AddComponent<CapsuleCollider>();
  c.SetRadius(radius);
  c.SetHeight(height);
  c.SetCenter(center);
  c.SetDirection(direction);
  c.SetLayer(kRagdollLayer);
  return c;
}

BoxCollider& Box(Object& o, const glm::vec3& size, const glm::vec3& center, int layer) {
  auto& c = o.AddComponent<BoxCollider>();
  c.SetSize(size);
  c.SetCenter(center);
  c.SetLayer(layer);
  return c;
}

ConfigurableJoint& Joint(Object& o, Rigidbody& parent, float x, float y, float z) {
  auto& j = o.AddComponent<ConfigurableJoint>();
  j.SetConnectedBody(&parent);
  j.SetAngularXMotion(JointMotion::Limited);
  j.SetAngularYMotion(JointMotion::Limited);
  j.SetAngularZMotion(JointMotion::Limited);
  j.SetAngularXLimits(-x, x);
  j.SetAngularYLimit(y);
  j.SetAngularZLimit(z);
  return j;
}

/// One bone of the ragdoll that hangs from another: where its joint sits on the parent bone, its
/// body and capsule, how far the joint turns, and where the skeleton keeps it.
struct LimbSpec {
  const char* name;
  /// The bone it hangs from: "Pelvis", or a bone built before it.
  const char* parent;
  /// The joint, in the parent bone's frame (metres).
  glm::vec3 joint;
  /// Its mass in the designers' values.
  float RiderBodyTuning::*mass;
  /// The capsule along y (metres): radius, length, and the height of its centre over the joint.
  float radius;
  float length;
  float centerY;
  /// How far the joint turns about x either way, and about y and z (y held under 90), degrees.
  float swingX;
  float swingYZ;
  Ref<Object> Bones::*bone;
};

/// The centre of a capsule hanging below its joint: a little above half its length down.
constexpr float Hanging(float length) { return -length * 0.47f; }

/// The spine stands up from the pelvis; the head and the arms hang from it.
const LimbSpec kSpine = {.name = "Spine",
                         .parent = "Pelvis",
                         .joint = {0.0f, 0.1f, 0.0f},
                         .mass = &RiderBodyTuning::spineMass,
                         .radius = 0.13f,
                         .length = 0.55f,
                         .centerY = 0.27f,
                         .swingX = 45.0f,
                         .swingYZ = 20.0f,
                         .bone = &Bones::spine};

/// The arms and legs, in the order they are built (each after the bone it hangs from).
const LimbSpec kLimbs[] = {
    {"UpperArmL",
     "Spine",
     {-0.22f, 0.48f, 0.0f},
     &RiderBodyTuning::upperArmMass,
     0.05f,
     0.32f,
     Hanging(0.32f),
     100.0f,
     60.0f,
     &Bones::uperArmL},
    {"ForeArmL",
     "UpperArmL",
     {0.0f, -0.3f, 0.0f},
     &RiderBodyTuning::foreArmMass,
     0.045f,
     0.3f,
     Hanging(0.3f),
     120.0f,
     15.0f,
     &Bones::foreArmL},
    {"UpperArmR",
     "Spine",
     {0.22f, 0.48f, 0.0f},
     &RiderBodyTuning::upperArmMass,
     0.05f,
     0.32f,
     Hanging(0.32f),
     100.0f,
     60.0f,
     &Bones::uperArmR},
    {"ForeArmR",
     "UpperArmR",
     {0.0f, -0.3f, 0.0f},
     &RiderBodyTuning::foreArmMass,
     0.045f,
     0.3f,
     Hanging(0.3f),
     120.0f,
     15.0f,
     &Bones::foreArmR},
    {"UpperLegL",
     "Pelvis",
     {-0.1f, -0.05f, 0.0f},
     &RiderBodyTuning::upperLegMass,
     0.075f,
     0.45f,
     Hanging(0.45f),
     110.0f,
     30.0f,
     &Bones::upperLegL},
    {"LowerLegL",
     "UpperLegL",
     {0.0f, -0.44f, 0.0f},
     &RiderBodyTuning::lowerLegMass,
     0.06f,
     0.45f,
     Hanging(0.45f),
     140.0f,
     8.0f,
     &Bones::lowerLegL},
    {"UpperLegR",
     "Pelvis",
     {0.1f, -0.05f, 0.0f},
     &RiderBodyTuning::upperLegMass,
     0.075f,
     0.45f,
     Hanging(0.45f),
     110.0f,
     30.0f,
     &Bones::upperLegR},
    {"LowerLegR",
     "UpperLegR",
     {0.0f, -0.44f, 0.0f},
     &RiderBodyTuning::lowerLegMass,
     0.06f,
     0.45f,
     Hanging(0.45f),
     140.0f,
     8.0f,
     &Bones::lowerLegR},
};

/// A limb of `spec` under `parent`: its body at the joint, its capsule, the joint, a relay.
Object& BuildLimb(Object& parent, const LimbSpec& spec, const RiderSettings& s) {
  Object& o = parent.scene().CreateObject(spec.name, &parent);
  o.transform().SetLocalPosition(spec.joint);
  Body(o, s.*spec.mass);
  Capsule(o, spec.radius, spec.length, {0.0f, spec.centerY, 0.0f});
  Joint(o, *parent.GetComponent<Rigidbody>(), spec.swingX, glm::min(spec.swingYZ, 89.0f),
        spec.swingYZ);
  o.AddComponent<CollisionController>();
  return o;
}

// ---- parts ----------------------------------------------------------------------------------

int SkinCount(const std::vector<std::optional<Template>>* list) {
  return list && !list->empty() ? static_cast<int>(list->size()) : 1;
}

/// The name of skin `n` of a catalogue list, as its shop model carries it; empty when the list
/// has no such entry.
std::string SkinNameAt(const std::vector<std::optional<Template>>* list, int n) {
  if (!list || n < 0 || n >= static_cast<int>(list->size()) ||
      !(*list)[static_cast<std::size_t>(n)]) {
    return {};
  }
  return SkinNameOf((*list)[static_cast<std::size_t>(n)]->name);
}

/// Puts the outfit switch on a skin's object: the groups `dressing` hung elsewhere than under
/// `skin` follow it on and off, and the hat moves to where this skin's head wears it.
void FollowSkin(Object& skin, const Dressing& dressing, Object* hatRoot, bool on) {
  std::vector<Ref<Object>> parts;
  for (Object* group : dressing.groups) {
    if (group->parent() == &skin) continue;
    group->SetActive(on);
    parts.emplace_back(group);
  }
  skin.AddComponentWith<SkinOutfit>([&](SkinOutfit& outfit) {
    outfit.m_parts = std::move(parts);
    outfit.m_hatRoot = Ref<Object>(hatRoot);
    outfit.m_hatPosition = dressing.hatPosition;
  });
  skin.SetActive(on);
}

struct BikeParts {
  Object* bike = nullptr;
  BoxCollider* second = nullptr;
  Animator* animator = nullptr;
};

BikeParts BuildBike(Object& riderBody, const RiderSettings& s, SkinChange& skins) {
  Scene& scene = riderBody.scene();
  Object& bike = scene.CreateObject("Bike", &riderBody);
  bike.SetTag("Bike");
  Body(bike, s.bikeMass);
  BoxCollider& second = Box(bike, {0.3f, 0.9f, 0.9f}, {0.0f, 0.45f, -0.45f}, kBikeLayer);
  second.SetTrigger(true);
  bike.AddComponent<CollisionController>();
  const AssetsContainer* c = AssetsContainer::Instance;
  const int skinsCount = SkinCount(c ? &c->m_bikeSkins : nullptr);
  for (int n = 0; n < skinsCount; ++n) {
    Object& set = scene.CreateObject("BikeColliders" + std::to_string(n), &bike);
    set.SetTag("Bike");
    Box(set, {0.3f, 0.8f, 1.7f}, {0.0f, 0.45f, 0.0f}, kBikeLayer);
    set.SetActive(false);
    skins.m_bikeCollider.emplace_back(&set);
  }
  auto mainBone = [&](const char* name, const glm::vec3& at) -> Object& {
    Object& o = scene.CreateObject(name, &bike);
    o.transform().SetLocalPosition(at);
    return o;
  };
  BikeBones& main = skins.m_mainBikeBones;
  main.Body = &mainBone("BikeBody", {0.0f, 0.6f, 0.0f});
  main.Koleso2 = &mainBone("Koleso2", {0.0f, 0.35f, -0.55f});
  main.Pedali = &mainBone("Pedali", {0.0f, 0.35f, 0.0f});
  main.Steering = &mainBone("Steering", {0.0f, 0.95f, 0.45f});
  main.Koleso1 = &mainBone("Koleso1", {0.0f, 0.35f, 0.55f});

  Object& visual = scene.CreateObject("BikeVisual", &bike);
  BikeBones& vis = skins.m_visibleBikeBones;
  vis.Body = &scene.CreateObject("VisBody", &visual);
  vis.Koleso2 = &scene.CreateObject("VisKoleso2", &visual);
  vis.Pedali = &scene.CreateObject("VisPedali", &visual);
  vis.Steering = &scene.CreateObject("VisSteering", &visual);
  vis.Koleso1 = &scene.CreateObject("VisKoleso1", &visual);
  // Every bicycle skin dresses all five parts; its frame hangs under its own object.
  for (int n = 0; n < skinsCount; ++n) {
    Object& skin = scene.CreateObject("BikeSkin" + std::to_string(n), vis.Body.get());
    const BikeMounts mounts{&skin, vis.Koleso2.get(), vis.Pedali.get(), vis.Steering.get(),
                            vis.Koleso1.get()};
    FollowSkin(skin, DressBike(mounts, SkinNameAt(c ? &c->m_bikeSkins : nullptr, n)), nullptr,
               n == 0);
    skins.m_bikeSkin.emplace_back(&skin);
  }

  auto& animator = bike.AddComponent<Animator>(RiderBikeAnimator());
  return {&bike, &second, &animator};
}

/// The visible skeleton; every character skin dresses all of its bones, its torso under its own
/// object on the spine.
void BuildVisibleCharacter(Object& flyRoot, SkinChange& skins) {
  Scene& scene = flyRoot.scene();
  Object& visual = scene.CreateObject("VisibleCharacter", &flyRoot);
  Bones& v = skins.m_visibleFlyBones;
  v.root = &visual;
  auto bone = [&](const char* name) { return Ref<Object>(&scene.CreateObject(name, &visual)); };
  v.hips = bone("hips");
  v.spine = bone("spine");
  v.head = bone("head");
  v.uperArmL = bone("uperArmL");
  v.foreArmL = bone("foreArmL");
  v.uperArmR = bone("uperArmR");
  v.foreArmR = bone("foreArmR");
  v.upperLegL = bone("upperLegL");
  v.lowerLegL = bone("lowerLegL");
  v.upperLegR = bone("upperLegR");
  v.lowerLegR = bone("lowerLegR");
  const auto dress = [&](int number, const std::string& name, bool on) {
    Object& skin = scene.CreateObject("CharSkin" + std::to_string(number), v.spine.get());
    const BodyMounts mounts{v.hips.get(),      &skin,
                            v.head.get(),      v.uperArmL.get(),
                            v.foreArmL.get(),  v.uperArmR.get(),
                            v.foreArmR.get(),  v.upperLegL.get(),
                            v.lowerLegL.get(), v.upperLegR.get(),
                            v.lowerLegR.get()};
    FollowSkin(skin, DressCharacter(mounts, name), skins.m_flyHatRoot.get(), on);
    const auto at = static_cast<std::size_t>(number);
    if (skins.m_charFlySkin.size() <= at) skins.m_charFlySkin.resize(at + 1);
    skins.m_charFlySkin[at] = Ref<Object>(&skin);
  };
  const AssetsContainer* c = AssetsContainer::Instance;
  const int count = SkinCount(c ? &c->m_charSkins : nullptr);
  for (int n = 0; n < count; ++n) dress(n, SkinNameAt(c ? &c->m_charSkins : nullptr, n), n == 0);
  // The special skins follow at their own character numbers; the numbers between are unused.
  const auto* special = c ? &c->m_newSkinsPrefabs : nullptr;
  if (!special || special->empty()) return;
  for (int i = 0; i < static_cast<int>(special->size()); ++i) {
    dress(SkinChange::kCharIndexOffset + i, SkinNameAt(special, i), false);
  }
}

/// The rider body the run moves, standing at the rig's start, and the bicycle under it.
Object& BuildRiderBody(Object& root, const RiderSettings& s, PlayerController& rider,
                       SkinChange& skins) {
  Object& riderBodyObject = root.scene().CreateObject("RiderBody", &root);
  riderBodyObject.SetTag("Player");
  riderBodyObject.transform().SetLocalPosition(s.start);
  Rigidbody& riderBody = Body(riderBodyObject, s.riderBodyMass);
  riderBody.SetAngularDrag(s.riderBodyAngularDrag);
  riderBody.SetConstraints(RigidbodyConstraints::FreezeRotationY |
                           RigidbodyConstraints::FreezeRotationZ);
  Box(riderBodyObject, {0.4f, 1.1f, 1.6f}, {0.0f, 0.55f, 0.0f}, kRiderBodyLayer);
  rider.m_PlayerRigidbody = &riderBody;

  const BikeParts bike = BuildBike(riderBodyObject, s, skins);
  rider.m_bike = bike.bike;
  rider.m_bikeSecondCollider = bike.second;
  rider.m_bikeAnimator = bike.animator;
  rider.m_frontWheel = skins.m_mainBikeBones.Koleso1;
  return riderBodyObject;
}

/// The head on the spine, with the hat's mount and the hair under the hat.
Object& BuildHead(Object& spine, const RiderSettings& s, PlayerController& rider,
                  SkinChange& skins) {
  Scene& scene = spine.scene();
  Object& head = scene.CreateObject("Head", &spine);
  head.transform().SetLocalPosition({0.0f, 0.58f, 0.0f});
  Body(head, s.headMass);
  auto& headBall = head.AddComponent<SphereCollider>();
  headBall.SetRadius(0.13f);
  headBall.SetCenter({0.0f, 0.13f, 0.0f});
  headBall.SetLayer(kRagdollLayer);
  Joint(head, *spine.GetComponent<Rigidbody>(), 40.0f, 40.0f, 40.0f);
  head.AddComponent<CollisionController>();
  rider.m_flyHeadObj = &head;
  Object& hatRoot = scene.CreateObject("HatRoot", &head);
  hatRoot.transform().SetLocalPosition({0.0f, 0.27f, 0.0f});
  skins.m_flyHatRoot = &hatRoot;
  // Hair under the hat, shown when the hat flies off; inside every helmet that a skin wears.
  Object& hair = AddMesh(head, "Hair", MeshRenderer::Shape::Sphere, {0.0f, 0.26f, -0.03f},
                         glm::vec3(1.0f), Paint({0.35f, 0.22f, 0.12f, 1.0f}));
  hair.transform().SetLocalScale({0.36f, 0.2f, 0.35f});
  hair.SetActive(false);
  skins.m_flyHair = &hair;
  return head;
}

/// The ragdoll under the flying root: the pelvis, the spine, the head and the limbs of the table,
/// each at its joint with its parent bone. Returns the pelvis.
Object& BuildRagdoll(Object& flyRoot, const RiderSettings& s, PlayerController& rider,
                     SkinChange& skins) {
  Object& pelvis = flyRoot.scene().CreateObject("Pelvis", &flyRoot);
  pelvis.transform().SetLocalPosition({0.0f, 1.0f, -0.25f});
  Rigidbody& pelvisBody = Body(pelvis, s.pelvisMass, s.pelvisDrag);
  Capsule(pelvis, 0.12f, 0.36f, glm::vec3(0.0f), 0);
  pelvis.AddComponent<CollisionController>();
  pelvis.AddComponent<GroundTrigger>();
  rider.m_ragdollPelvis = &pelvisBody;

  Bones& main = skins.m_mainFlyBones;
  main.root = &flyRoot;
  main.hips = &pelvis;
  std::map<std::string, Object*> built{{"Pelvis", &pelvis}};
  const auto add = [&](const LimbSpec& spec) -> Object& {
    Object& limb = BuildLimb(*built.at(spec.parent), spec, s);
    built[spec.name] = &limb;
    main.*spec.bone = &limb;
    rider._flyCharacterElements.emplace_back(limb.GetComponent<Rigidbody>());
    return limb;
  };
  Object& spine = add(kSpine);
  Object& head = BuildHead(spine, s, rider, skins);
  main.head = &head;
  rider._flyCharacterElements.emplace_back(head.GetComponent<Rigidbody>());
  for (const LimbSpec& limb : kLimbs) add(limb);
  return pelvis;
}

/// The jetpack on the back, held to spine and pelvis, with the parachute's pack on it.
void BuildJetpack(Object& spine, Object& pelvis, const RiderSettings& s, PlayerController& rider,
                  SkinChange& skins) {
  Scene& scene = spine.scene();
  Object& jetpack = scene.CreateObject("Jetpack", &spine);
  jetpack.transform().SetLocalPosition({0.0f, 0.3f, -0.22f});
  Rigidbody& jetpackBody = Body(jetpack, s.jetpackMass, s.pelvisDrag);
  Box(jetpack, {0.34f, 0.46f, 0.2f}, glm::vec3(0.0f), kJetpackLayer);
  jetpack.AddComponent<FixedJoint>().SetConnectedBody(spine.GetComponent<Rigidbody>());
  jetpack.AddComponent<FixedJoint>().SetConnectedBody(pelvis.GetComponent<Rigidbody>());
  rider.m_jetPack = &jetpackBody;
  Object& mount = scene.CreateObject("JetpackMount", &jetpack);
  // The tanks hang between the shoulder blades and the belt, clear of the head.
  mount.transform().SetLocalPosition({0.0f, -0.14f, 0.0f});
  skins.m_flyJetpackRoot = &mount;
  // The parachute: a rolled pack across the top of the jetpack.
  Object& pack =
      AddMesh(spine, "ParachutePack", MeshRenderer::Shape::Capsule, {0.0f, 0.74f, -0.3f},
              {0.13f, 0.38f, 0.13f}, Paint({0.36f, 0.46f, 0.26f, 1.0f}), {0.0f, 0.0f, 90.0f});
  rider.m_parachuteBackpack.emplace_back(&pack);
}

/// The parachute, riding on the pelvis out of every collision until it opens, and the trail the
/// pelvis leaves in the air.
void BuildParachuteAndTrail(Object& pelvis, PlayerController& rider) {
  Object& chute = pelvis.scene().CreateObject("Parachute", &pelvis);
  chute.transform().SetLocalPosition({0.0f, 1.2f, -0.2f});
  rider.m_parachuteRigidbody = &Body(chute, 0.01f);
  auto& chuteBall = chute.AddComponent<SphereCollider>();
  chuteBall.SetRadius(0.05f);
  chuteBall.SetLayer(kParachuteLayer);
  Object& canopy = pelvis.scene().CreateObject("ParachuteCanopy", &chute);
  AddShape(canopy, "CylinderCanopy", {0.0f, 1.0f, 0.0f}, {2.4f, 0.3f, 2.4f});
  rider.m_parachuteObj = &canopy;

  Object& trail = AddShape(pelvis, "BoxTrail", {0.0f, 0.0f, -0.8f}, {0.05f, 0.05f, 1.2f});
  trail.AddComponentWith<ParticleEmitter>(RiderTrail);
  rider.m_trailFx = &trail;
}

void BuildRider(Object& root, const RiderSettings& s) {
  Scene& scene = root.scene();
  SetupLayers(scene.physics());
  auto& rider = root.AddComponent<PlayerController>();
  auto& skins = root.AddComponent<SkinChange>();
  skins.m_hatLayer = kHatLayer;
  rider.m_skins = &skins;

  Object& riderBody = BuildRiderBody(root, s, rider, skins);
  Object& flyRoot = scene.CreateObject("FlyCharacterRoot", &riderBody);
  rider.m_flyCharacterRoot = &flyRoot;
  Object& character = scene.CreateObject("Character", &flyRoot);
  Box(character, {0.5f, 0.9f, 0.45f}, {0.0f, 1.35f, -0.1f}, kRiderBodyLayer).SetTrigger(true);
  character.AddComponent<CollisionController>();
  rider.m_flyCharacter = &character;

  Object& pelvis = BuildRagdoll(flyRoot, s, rider, skins);
  Object& spine = *skins.m_mainFlyBones.spine;
  BuildJetpack(spine, pelvis, s, rider, skins);
  BuildParachuteAndTrail(pelvis, rider);
  Object& superTap = AddShape(root, "BoxSuperTap", {0.0f, 2.5f, 0.0f}, glm::vec3(0.2f));
  rider.m_superTapFx = &superTap;

  BuildVisibleCharacter(flyRoot, skins);
  rider.m_charAnimator = &flyRoot.AddComponent<Animator>(RiderCharacterAnimator());
}

}  // namespace

std::string RiderPath() { return std::string(ZORVANE_ASSETS_DIR) + "/rider.json"; }

RiderSettings LoadRiderSettings(const std::string& path) {
  RiderSettings s;
  const std::optional<nlohmann::json> root = ReadDesignerFile(path, "Rider");
  if (!root) return s;
  ZV_READ_TUNABLES(ZV_FLIGHT_TUNING, TuningSection(*root, path, "Rider", "GameManager"), s.flight);
  ZV_READ_TUNABLES(ZV_RIDER_BODY_TUNING, TuningSection(*root, path, "Rider", "Rider"),
                   static_cast<RiderBodyTuning&>(s));
  return s;
}

void ApplyFlightTuning(GameManager& gm, const FlightTuning& f) {
  static_cast<FlightTuning&>(gm) = f;
}

Template RiderTemplate() {
  RiderSettings settings = LoadRiderSettings(RiderPath());
  settings.start = RiderStartPosition(LoadRamp(RampPath()));
  return RiderTemplate(settings);
}

Template RiderTemplate(const RiderSettings& settings) {
  return Template{"Player", [settings](Object& root) { BuildRider(root, settings); }};
}

}  // namespace zv
