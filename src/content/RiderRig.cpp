#include "content/RiderRig.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "content/CatalogueContent.h"
#include "content/DisplayModels.h"
#include "content/RampContent.h"
#include "content/SkinLooks.h"
#include "content/SkinOutfit.h"
#include "flow/GameManager.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/CollosionController.h"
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

/// One ragdoll limb: a body at its joint, a capsule hanging below it, a relay.
Object& Limb(Object& parent, Rigidbody& parentBody, const std::string& name, const glm::vec3& at,
             float mass, float radius, float length, float limitX, float limitYZ) {
  Object& o = parent.scene().CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  Rigidbody& body = Body(o, mass);
  Capsule(o, radius, length, {0.0f, -length * 0.47f, 0.0f});
  Joint(o, parentBody, limitX, glm::min(limitYZ, 89.0f), limitYZ);
  o.AddComponent<CollosionController>();
  (void)body;
  return o;
}

// ---- animation ------------------------------------------------------------------------------

/// The start clip outlasts the camera's start blend (1 s), which runs only while this state plays:
/// the ride plays it for 0.2 s at speed 3 (0.6 s of clip), then at a speed rising from 0 to 1
/// over 0.8 s (0.4 s of clip), so 1.1 s of clip last 1.1 s of the ride.
constexpr float kStartClipLength = 1.1f;

struct Pose {
  float spine = 25.0f;
  float upperArmL = -75.0f, upperArmR = -75.0f;
  float foreArm = -20.0f;
  float upperLegL = -75.0f, upperLegR = -75.0f;
  float lowerLegL = 80.0f, lowerLegR = 80.0f;
  float head = -15.0f;
};

void Key(AnimationClip& clip, float t, const Pose& p) {
  clip.AddEulerKey("Pelvis/Spine", t, {p.spine, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/Head", t, {p.head, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmL", t, {p.upperArmL, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmR", t, {p.upperArmR, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmL/ForeArmL", t, {p.foreArm, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/Spine/UpperArmR/ForeArmR", t, {p.foreArm, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegL", t, {p.upperLegL, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegR", t, {p.upperLegR, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegL/LowerLegL", t, {p.lowerLegL, 0.0f, 0.0f});
  clip.AddEulerKey("Pelvis/UpperLegR/LowerLegR", t, {p.lowerLegR, 0.0f, 0.0f});
}

Pose Pedal(float phase) {
  Pose p;
  p.upperLegL = -75.0f + 12.0f * phase;
  p.upperLegR = -75.0f - 12.0f * phase;
  p.lowerLegL = 80.0f + 15.0f * phase;
  p.lowerLegR = 80.0f - 15.0f * phase;
  return p;
}

void AddJumpStateTransition(AnimatorController& c, const std::string& from, const std::string& to,
                            int value) {
  c.AddTransition({from, to, {{"JumpState", AnimatorConditionMode::Equals, static_cast<float>(value)}}});
}

std::shared_ptr<const AnimatorController> CharacterController() {
  static const std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>("RiderCharacter");
    c->AddInt("JumpState", 3);
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    Key(*idle, 0.0f, Pose{});
    auto start = std::make_shared<AnimationClip>("StartBike", kStartClipLength, false);
    Key(*start, 0.0f, Pose{});
    Pose push = Pedal(1.0f);
    push.spine = 35.0f;
    Key(*start, 0.6f, push);
    Key(*start, kStartClipLength, Pedal(1.0f));
    auto pedal = std::make_shared<AnimationClip>("StartBike2", 0.6f, true);
    Key(*pedal, 0.0f, Pedal(1.0f));
    Key(*pedal, 0.3f, Pedal(-1.0f));
    Key(*pedal, 0.6f, Pedal(1.0f));
    auto crash = std::make_shared<AnimationClip>("Crash", 0.4f, false);
    Key(*crash, 0.0f, Pose{});
    Pose thrown;
    thrown.spine = -10.0f;
    thrown.upperArmL = thrown.upperArmR = -95.0f;
    thrown.upperLegL = thrown.upperLegR = -30.0f;
    thrown.lowerLegL = thrown.lowerLegR = 20.0f;
    thrown.head = 20.0f;
    Key(*crash, 0.4f, thrown);
    c->AddState({"Idle", idle});
    c->AddState({"StartBike", start});
    c->AddState({"StartBike2", pedal});
    c->AddState({"Crash", crash});
    AddJumpStateTransition(*c, "Idle", "StartBike", 2);
    c->AddTransition({"StartBike", "StartBike2", {}, 1.0f, 0.0f});
    for (const char* s : {"Idle", "StartBike", "StartBike2"}) AddJumpStateTransition(*c, s, "Crash", -1);
    for (const char* s : {"StartBike", "StartBike2", "Crash"}) AddJumpStateTransition(*c, s, "Idle", 3);
    return std::shared_ptr<const AnimatorController>(std::move(c));
  }();
  return shared;
}

std::shared_ptr<const AnimatorController> BikeController() {
  static const std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>("RiderBike");
    c->AddInt("JumpState", 3);
    auto ride = std::make_shared<AnimationClip>("Ride", 0.5f, true);
    for (const char* wheel : {"Koleso1", "Koleso2", "Pedali"}) {
      ride->AddEulerKey(wheel, 0.0f, {0.0f, 0.0f, 0.0f});
      ride->AddEulerKey(wheel, 0.5f, {360.0f, 0.0f, 0.0f});
    }
    c->AddState({"Idle", nullptr});
    c->AddState({"Ride", ride});
    c->AddState({"Crash", nullptr});
    AddJumpStateTransition(*c, "Idle", "Ride", 2);
    AddJumpStateTransition(*c, "Idle", "Crash", -1);
    AddJumpStateTransition(*c, "Ride", "Crash", -1);
    AddJumpStateTransition(*c, "Ride", "Idle", 3);
    AddJumpStateTransition(*c, "Crash", "Idle", 3);
    return std::shared_ptr<const AnimatorController>(std::move(c));
  }();
  return shared;
}

// ---- parts ----------------------------------------------------------------------------------

int SkinCount(const std::vector<std::optional<Template>>* list) {
  return list && !list->empty() ? static_cast<int>(list->size()) : 1;
}

/// The name of skin `n` of a catalogue list, as its shop model carries it; empty when the list
/// has no such entry.
std::string SkinNameAt(const std::vector<std::optional<Template>>* list, int n) {
  if (!list || n < 0 || n >= static_cast<int>(list->size()) || !(*list)[static_cast<std::size_t>(n)]) {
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
  bike.AddComponent<CollosionController>();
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
    const BikeMounts mounts{&skin, vis.Koleso2.get(), vis.Pedali.get(), vis.Steering.get(), vis.Koleso1.get()};
    FollowSkin(skin, DressBike(mounts, SkinNameAt(c ? &c->m_bikeSkins : nullptr, n)), nullptr, n == 0);
    skins.m_bikeSkin.emplace_back(&skin);
  }

  auto& animator = bike.AddComponent<Animator>(BikeController());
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
    const BodyMounts mounts{v.hips.get(),      &skin,           v.head.get(),      v.uperArmL.get(),
                            v.foreArmL.get(),  v.uperArmR.get(), v.foreArmR.get(),  v.upperLegL.get(),
                            v.lowerLegL.get(), v.upperLegR.get(), v.lowerLegR.get()};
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

void BuildRider(Object& root, const RiderSettings& s) {
  Scene& scene = root.scene();
  SetupLayers(scene.physics());
  auto& rider = root.AddComponent<PlayerController>();
  auto& skins = root.AddComponent<SkinChange>();
  skins.m_hatLayer = kHatLayer;
  rider.m_skins = &skins;

  Object& riderBodyObject = scene.CreateObject("RiderBody", &root);
  riderBodyObject.SetTag("Player");
  riderBodyObject.transform().SetLocalPosition(s.start);
  Rigidbody& riderBody = Body(riderBodyObject, s.riderBodyMass);
  riderBody.SetAngularDrag(s.riderBodyAngularDrag);
  riderBody.SetConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
  Box(riderBodyObject, {0.4f, 1.1f, 1.6f}, {0.0f, 0.55f, 0.0f}, kRiderBodyLayer);
  rider.m_PlayerRigidbody = &riderBody;

  const BikeParts bike = BuildBike(riderBodyObject, s, skins);
  rider.m_bike = bike.bike;
  rider.m_bikeSecondCollider = bike.second;
  rider.m_bikeAnimator = bike.animator;
  rider.m_frontWheel = skins.m_mainBikeBones.Koleso1;

  Object& flyRoot = scene.CreateObject("FlyCharacterRoot", &riderBodyObject);
  rider.m_flyCharacterRoot = &flyRoot;
  Object& character = scene.CreateObject("Character", &flyRoot);
  Box(character, {0.5f, 0.9f, 0.45f}, {0.0f, 1.35f, -0.1f}, kRiderBodyLayer).SetTrigger(true);
  character.AddComponent<CollosionController>();
  rider.m_flyCharacter = &character;

  // The ragdoll: each bone sits at its joint with the parent bone.
  Object& pelvis = scene.CreateObject("Pelvis", &flyRoot);
  pelvis.transform().SetLocalPosition({0.0f, 1.0f, -0.25f});
  Rigidbody& pelvisBody = Body(pelvis, s.pelvisMass, s.pelvisDrag);
  Capsule(pelvis, 0.12f, 0.36f, glm::vec3(0.0f), 0);
  pelvis.AddComponent<CollosionController>();
  pelvis.AddComponent<GroundTrigger>();
  rider.m_ragdollPelvis = &pelvisBody;

  Object& spine = Limb(pelvis, pelvisBody, "Spine", {0.0f, 0.1f, 0.0f}, s.spineMass, 0.13f, 0.55f, 45.0f, 20.0f);
  spine.GetComponent<CapsuleCollider>()->SetCenter({0.0f, 0.27f, 0.0f});
  Rigidbody& spineBody = *spine.GetComponent<Rigidbody>();
  Object& head = scene.CreateObject("Head", &spine);
  head.transform().SetLocalPosition({0.0f, 0.58f, 0.0f});
  Body(head, s.headMass);
  auto& headBall = head.AddComponent<SphereCollider>();
  headBall.SetRadius(0.13f);
  headBall.SetCenter({0.0f, 0.13f, 0.0f});
  headBall.SetLayer(kRagdollLayer);
  Joint(head, spineBody, 40.0f, 40.0f, 40.0f);
  head.AddComponent<CollosionController>();
  rider.m_flyHeadObj = &head;
  Object& hatRoot = scene.CreateObject("HatRoot", &head);
  hatRoot.transform().SetLocalPosition({0.0f, 0.27f, 0.0f});
  skins.m_flyHatRoot = &hatRoot;
  // Hair under the hat, shown when the hat flies off; inside every helmet that a skin wears.
  Object& hair = AddMesh(head, "Hair", MeshRenderer::Shape::Sphere, {0.0f, 0.26f, -0.03f}, glm::vec3(1.0f),
                         Paint({0.35f, 0.22f, 0.12f, 1.0f}));
  hair.transform().SetLocalScale({0.36f, 0.2f, 0.35f});
  hair.SetActive(false);
  skins.m_flyHair = &hair;

  Object& upperArmL = Limb(spine, spineBody, "UpperArmL", {-0.22f, 0.48f, 0.0f}, s.upperArmMass, 0.05f, 0.32f, 100.0f, 60.0f);
  Object& foreArmL = Limb(upperArmL, *upperArmL.GetComponent<Rigidbody>(), "ForeArmL", {0.0f, -0.3f, 0.0f}, s.foreArmMass, 0.045f, 0.3f, 120.0f, 15.0f);
  Object& upperArmR = Limb(spine, spineBody, "UpperArmR", {0.22f, 0.48f, 0.0f}, s.upperArmMass, 0.05f, 0.32f, 100.0f, 60.0f);
  Object& foreArmR = Limb(upperArmR, *upperArmR.GetComponent<Rigidbody>(), "ForeArmR", {0.0f, -0.3f, 0.0f}, s.foreArmMass, 0.045f, 0.3f, 120.0f, 15.0f);
  Object& upperLegL = Limb(pelvis, pelvisBody, "UpperLegL", {-0.1f, -0.05f, 0.0f}, s.upperLegMass, 0.075f, 0.45f, 110.0f, 30.0f);
  Object& lowerLegL = Limb(upperLegL, *upperLegL.GetComponent<Rigidbody>(), "LowerLegL", {0.0f, -0.44f, 0.0f}, s.lowerLegMass, 0.06f, 0.45f, 140.0f, 8.0f);
  Object& upperLegR = Limb(pelvis, pelvisBody, "UpperLegR", {0.1f, -0.05f, 0.0f}, s.upperLegMass, 0.075f, 0.45f, 110.0f, 30.0f);
  Object& lowerLegR = Limb(upperLegR, *upperLegR.GetComponent<Rigidbody>(), "LowerLegR", {0.0f, -0.44f, 0.0f}, s.lowerLegMass, 0.06f, 0.45f, 140.0f, 8.0f);

  for (Object* limb : {&spine, &head, &upperArmL, &foreArmL, &upperArmR, &foreArmR, &upperLegL,
                       &lowerLegL, &upperLegR, &lowerLegR}) {
    rider._flyCharacterElements.emplace_back(limb->GetComponent<Rigidbody>());
  }
  Bones& main = skins.m_mainFlyBones;
  main.root = &flyRoot;
  main.hips = &pelvis;
  main.spine = &spine;
  main.head = &head;
  main.uperArmL = &upperArmL;
  main.foreArmL = &foreArmL;
  main.uperArmR = &upperArmR;
  main.foreArmR = &foreArmR;
  main.upperLegL = &upperLegL;
  main.lowerLegL = &lowerLegL;
  main.upperLegR = &upperLegR;
  main.lowerLegR = &lowerLegR;

  // The jetpack on the back, held to spine and pelvis.
  Object& jetpack = scene.CreateObject("Jetpack", &spine);
  jetpack.transform().SetLocalPosition({0.0f, 0.3f, -0.22f});
  Rigidbody& jetpackBody = Body(jetpack, s.jetpackMass, s.pelvisDrag);
  Box(jetpack, {0.34f, 0.46f, 0.2f}, glm::vec3(0.0f), kJetpackLayer);
  jetpack.AddComponent<FixedJoint>().SetConnectedBody(&spineBody);
  jetpack.AddComponent<FixedJoint>().SetConnectedBody(&pelvisBody);
  rider.m_jetPack = &jetpackBody;
  Object& mount = scene.CreateObject("JetpackMount", &jetpack);
  // The tanks hang between the shoulder blades and the belt, clear of the head.
  mount.transform().SetLocalPosition({0.0f, -0.14f, 0.0f});
  skins.m_flyJetpackRoot = &mount;
  // The parachute: a rolled pack across the top of the jetpack.
  Object& pack = AddMesh(spine, "ParachutePack", MeshRenderer::Shape::Capsule, {0.0f, 0.74f, -0.3f},
                         {0.13f, 0.38f, 0.13f}, Paint({0.36f, 0.46f, 0.26f, 1.0f}), {0.0f, 0.0f, 90.0f});
  rider.m_parachuteBackpack.emplace_back(&pack);

  // The parachute rides on the pelvis, out of every collision, until it opens.
  Object& chute = scene.CreateObject("Parachute", &pelvis);
  chute.transform().SetLocalPosition({0.0f, 1.2f, -0.2f});
  rider.m_parachuteRigidbody = &Body(chute, 0.01f);
  auto& chuteBall = chute.AddComponent<SphereCollider>();
  chuteBall.SetRadius(0.05f);
  chuteBall.SetLayer(kParachuteLayer);
  Object& canopy = scene.CreateObject("ParachuteCanopy", &chute);
  AddShape(canopy, "CylinderCanopy", {0.0f, 1.0f, 0.0f}, {2.4f, 0.3f, 2.4f});
  rider.m_parachuteObj = &canopy;

  Object& trail = AddShape(pelvis, "BoxTrail", {0.0f, 0.0f, -0.8f}, {0.05f, 0.05f, 1.2f});
  // A thin stream left behind in the air, fading out.
  trail.AddComponentWith<ParticleEmitter>([](ParticleEmitter& e) {
    e.ratePerSecond = 70.0f;
    e.lifetime = 0.7f;
    e.startSpeed = 0.0f;
    e.startSize = 0.14f;
    e.endSize = 0.03f;
    e.startColor = {1.0f, 1.0f, 1.0f, 0.8f};
    e.endColor = {0.7f, 0.9f, 1.0f, 0.0f};
    e.maxParticles = 64;
  });
  rider.m_trailFx = &trail;
  Object& superTap = AddShape(root, "BoxSuperTap", {0.0f, 2.5f, 0.0f}, glm::vec3(0.2f));
  rider.m_superTapFx = &superTap;

  BuildVisibleCharacter(flyRoot, skins);
  rider.m_charAnimator = &flyRoot.AddComponent<Animator>(CharacterController());
}

// ---- the designers' file ----------------------------------------------------------------------

void ReadFloat(const nlohmann::json& section, const std::string& path, const char* name,
               const char* key, float& out, float min) {
  const auto it = section.find(key);
  if (it == section.end()) return;
  if (!it->is_number() || it->get<double>() < min || it->get<double>() > 100000.0) {
    Log::Warn("Rider {}: \"{}.{}\" is not a number in range; using its built-in value", path, name, key);
    return;
  }
  out = it->get<float>();
}

void ReadVector(const nlohmann::json& section, const std::string& path, const char* name,
                const char* key, glm::vec3& out) {
  const auto it = section.find(key);
  if (it == section.end()) return;
  // Each within ±100000, as every other value of the file: a double beyond a float's range
  // would read as an infinite launch.
  const auto inRange = [](const nlohmann::json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= 100000.0;
  };
  if (!it->is_array() || it->size() != 3 || !inRange((*it)[0]) || !inRange((*it)[1]) ||
      !inRange((*it)[2])) {
    Log::Warn("Rider {}: \"{}.{}\" is not three numbers in range; using its built-in value", path, name, key);
    return;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

const nlohmann::json* Section(const nlohmann::json& root, const std::string& path, const char* name) {
  const auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_object()) {
    Log::Warn("Rider {}: \"{}\" is not an object; using its built-in values", path, name);
    return nullptr;
  }
  return &*it;
}

}  // namespace

std::string RiderPath() { return std::string(ZORVANE_ASSETS_DIR) + "/rider.json"; }

RiderSettings LoadRiderSettings(const std::string& path) {
  RiderSettings s;
  const std::optional<nlohmann::json> root = ReadDesignerFile(path, "Rider");
  if (!root) return s;
  if (const nlohmann::json* g = Section(*root, path, "GameManager")) {
    FlightTuning& f = s.flight;
    ReadVector(*g, path, "GameManager", "m_baseJetFlyUpVector", f.m_baseJetFlyUpVector);
    ReadFloat(*g, path, "GameManager", "m_baseJetFlyUpTime", f.m_baseJetFlyUpTime, 0.0f);
    ReadVector(*g, path, "GameManager", "m_upgradeFlyUpVector", f.m_upgradeFlyUpVector);
    ReadFloat(*g, path, "GameManager", "m_upgradeFlyUpTime", f.m_upgradeFlyUpTime, 0.0f);
    ReadVector(*g, path, "GameManager", "m_baseJetFlyForwardVector", f.m_baseJetFlyForwardVector);
    ReadFloat(*g, path, "GameManager", "m_baseJetFlyForwardTime", f.m_baseJetFlyForwardTime, 0.0f);
    ReadVector(*g, path, "GameManager", "m_upgradeJetFlyForwardVector", f.m_upgradeJetFlyForwardVector);
    ReadFloat(*g, path, "GameManager", "m_upgradeJetFlyForwardTime", f.m_upgradeJetFlyForwardTime, 0.0f);
    ReadFloat(*g, path, "GameManager", "m_maxHeight", f.m_maxHeight, 10.0f);
    ReadFloat(*g, path, "GameManager", "m_jetFlyAngle", f.m_jetFlyAngle, 0.0f);
    ReadFloat(*g, path, "GameManager", "m_baseParachuteTime", f.m_baseParachuteTime, 0.0f);
    ReadFloat(*g, path, "GameManager", "m_upgradeParachuteTime", f.m_upgradeParachuteTime, 0.0f);
  }
  if (const nlohmann::json* r = Section(*root, path, "Rider")) {
    const struct {
      const char* key;
      float* out;
      float min;
    } fields[] = {{"riderBodyMass", &s.riderBodyMass, 0.01f}, {"bikeMass", &s.bikeMass, 0.01f},
                  {"pelvisMass", &s.pelvisMass, 0.01f},       {"spineMass", &s.spineMass, 0.01f},
                  {"headMass", &s.headMass, 0.01f},           {"upperArmMass", &s.upperArmMass, 0.01f},
                  {"foreArmMass", &s.foreArmMass, 0.01f},     {"upperLegMass", &s.upperLegMass, 0.01f},
                  {"lowerLegMass", &s.lowerLegMass, 0.01f},   {"jetpackMass", &s.jetpackMass, 0.01f},
                  {"pelvisDrag", &s.pelvisDrag, 0.0f},        {"riderBodyAngularDrag", &s.riderBodyAngularDrag, 0.0f}};
    for (const auto& f : fields) ReadFloat(*r, path, "Rider", f.key, *f.out, f.min);
  }
  return s;
}

void ApplyFlightTuning(GameManager& gm, const FlightTuning& f) {
  gm.m_baseJetFlyUpVector = f.m_baseJetFlyUpVector;
  gm.m_baseJetFlyUpTime = f.m_baseJetFlyUpTime;
  gm.m_upgradeFlyUpVector = f.m_upgradeFlyUpVector;
  gm.m_upgradeFlyUpTime = f.m_upgradeFlyUpTime;
  gm.m_baseJetFlyForwardVector = f.m_baseJetFlyForwardVector;
  gm.m_baseJetFlyForwardTime = f.m_baseJetFlyForwardTime;
  gm.m_upgradeJetFlyForwardVector = f.m_upgradeJetFlyForwardVector;
  gm.m_upgradeJetFlyForwardTime = f.m_upgradeJetFlyForwardTime;
  gm.m_maxHeight = f.m_maxHeight;
  gm.m_jetFlyAngle = f.m_jetFlyAngle;
  gm.m_baseParachuteTime = f.m_baseParachuteTime;
  gm.m_upgradeParachuteTime = f.m_upgradeParachuteTime;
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
