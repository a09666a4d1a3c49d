#include "content/CatalogueContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "content/ChestContent.h"
#include "content/DisplayModels.h"
#include "content/SkinLooks.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/physics/Rigidbody.h"
#include "player/DynamicTargetController.h"
#include "player/JetapackFxController.h"
#include "player/SkateTramplin.h"
#include "player/StaticObjectContoller.h"
#include "world/AssetsContainer.h"

namespace zv {
namespace {

/// A designers' file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
/// The dearest price a designers' list may give, in diamonds.
constexpr long long kMaxPrice = 1000000;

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
/// the rider.
Template Model(const std::string& name, const std::string& tag, glm::vec3 size) {
  auto crash = CrashAnimation(name, {{"Model", {90.0f, 0.0f, 0.0f}}});
  return Template{name, [tag, size, crash](Object& root) {
                    root.SetTag(tag);
                    auto& solid = root.AddComponent<BoxCollider>();
                    solid.SetSize(size);
                    solid.SetCenter({0.0f, size.y * 0.5f, 0.0f});
                    Object& pivot = AddShape(root, "Model", {0.0f, 0.0f, size.z * 0.5f},
                                             glm::vec3(1.0f));
                    AddShape(pivot, "Box", {0.0f, size.y * 0.5f, -size.z * 0.5f}, size);
                    AddObstacleZone(root, size.z);
                    auto& animator = root.AddComponent<Animator>(crash);
                    root.AddComponentWith<StaticObjectContoller>([&](StaticObjectContoller& c) {
                      c.m_boxColliders = {Ref<BoxCollider>(&solid)};
                      c.m_animators = {Ref<Animator>(&animator)};
                    });
                  }};
}

/// A bike driver: a bicycle and the rider sitting on it, each under its own pivot at the ground so
/// that the crash throws them over to the side; one solid box on the root covers both. The body
/// is kinematic: the driver moves itself, and the body lets it feel the obstacle zones.
Template BikeDriver(const std::string& name, bool swerveToPlusX) {
  const std::pair riderThrown{glm::vec3(0.0f), glm::vec3(-0.6f, 0.0f, 0.8f)};
  auto crash = CrashAnimation(name, {{"Bike", {0.0f, 0.0f, 80.0f}},
                                     {"Rider", {0.0f, 0.0f, 100.0f}, riderThrown}});
  return Template{name, [swerveToPlusX, crash](Object& root) {
                    root.SetTag("Bike");
                    auto& body = root.AddComponent<Rigidbody>();
                    body.SetKinematic(true);
                    body.SetUseGravity(false);
                    auto& solid = root.AddComponent<BoxCollider>();
                    solid.SetSize({0.6f, 2.1f, 1.8f});
                    solid.SetCenter({0.0f, 1.05f, 0.0f});
                    Object& bike = AddShape(root, "Bike", glm::vec3(0.0f), glm::vec3(1.0f));
                    AddShape(bike, "BoxBike", {0.0f, 0.6f, 0.0f}, {0.3f, 1.0f, 1.8f});
                    Object& rider = AddShape(root, "Rider", glm::vec3(0.0f), glm::vec3(1.0f));
                    AddShape(rider, "CylinderRider", {0.0f, 1.6f, -0.2f}, {0.5f, 1.0f, 0.5f});
                    auto& animator = root.AddComponent<Animator>(crash);
                    root.AddComponentWith<DynamicTargetController>([&](DynamicTargetController& c) {
                      c.m_isFrontDetour = swerveToPlusX;
                      c.m_boxColliders = {Ref<BoxCollider>(&solid)};
                      c.m_Amimators = {Ref<Animator>(&animator)};
                    });
                  }};
}

/// A continuous orange-to-yellow stream below the nozzle while the jetpack thrusts.
void ThrottleFlame(ParticleEmitter& e) {
  e.ratePerSecond = 90.0f;
  e.lifetime = 0.3f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 3.5f;
  e.speedSpread = 0.3f;
  e.direction = {0.0f, -1.0f, 0.0f};
  e.spreadDegrees = 10.0f;
  e.startSize = 0.16f;
  e.endSize = 0.04f;
  e.startColor = {1.0f, 0.92f, 0.35f, 1.0f};
  e.endColor = {1.0f, 0.35f, 0.05f, 0.0f};
  e.additive = true;
}

/// The short hot flash of the ignition, then a small flame.
void IgnitionFlame(ParticleEmitter& e) {
  e.burstCount = 24;
  e.ratePerSecond = 30.0f;
  e.lifetime = 0.35f;
  e.lifetimeSpread = 0.4f;
  e.startSpeed = 2.5f;
  e.speedSpread = 0.5f;
  e.direction = {0.0f, -1.0f, 0.0f};
  e.spreadDegrees = 40.0f;
  e.startSize = 0.22f;
  e.endSize = 0.05f;
  e.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
  e.endColor = {1.0f, 0.3f, 0.05f, 0.0f};
  e.additive = true;
}

/// A jetpack model: its body, and the two flames below its nozzle that its effect controller
/// switches (the throttle flame while thrusting, the ignition flame from the launch on).
std::optional<Template> JetpackModel(const std::string& name) {
  if (name.empty()) return std::nullopt;
  return Template{"Jetpack_" + name, [name](Object& root) {
                    // The skin's model as its shop card shows it; the flames come out below its
                    // nozzles.
                    const glm::vec3 nozzle = DressJetpack(root, name);
                    Object& throttle = AddShape(root, "CylinderThrottleFx", nozzle, {0.12f, 0.25f, 0.12f});
                    throttle.AddComponentWith<ParticleEmitter>(ThrottleFlame);
                    Object& ignition = AddShape(root, "CylinderIgnitionFx", nozzle + glm::vec3(0.0f, 0.1f, 0.0f),
                                                {0.2f, 0.1f, 0.2f});
                    ignition.AddComponentWith<ParticleEmitter>(IgnitionFlame);
                    root.AddComponentWith<JetapackFxController>([&](JetapackFxController& fx) {
                      fx.m_throttleFx = Ref<Object>(&throttle);
                      fx.m_ignitionFx = Ref<Object>(&ignition);
                    });
                  }};
}

std::vector<HatSkin> Hats(const std::vector<std::string>& names) {
  std::vector<HatSkin> hats;
  for (const std::string& name : names) {
    hats.push_back(HatSkin{
        Template{"Hat_" + name, [name](Object& root) { DressHat(root, name); }},
        "hat_" + name});
  }
  return hats;
}

std::vector<Template> Templates(const std::vector<std::string>& names) {
  std::vector<Template> out;
  for (const std::string& name : names) {
    if (auto t = ObstacleTemplate(name)) out.push_back(std::move(*t));
  }
  return out;
}

TargetPrefabs Targets(const CatalogueTargets& names) {
  return TargetPrefabs{Templates(names.dynamic), Templates(names.staticBounce),
                       Templates(names.staticDeath)};
}

/// The environment pieces of one grade: never placed, but each list must be non-empty.
std::vector<Template> Pieces(const std::string& level, const char* grade) {
  std::vector<Template> out;
  for (int i = 0; i < 2; ++i) {
    out.push_back(Template{level + "_" + grade + "_" + std::to_string(i), nullptr});
  }
  return out;
}

Template Effect(const std::string& name) {
  return Template{name, [](Object& root) {
                    AddShape(root, "Box", glm::vec3(0.0f), glm::vec3(0.3f));
                  }};
}

/// An effect drawn by a particle emitter on its root, set up by `setUp`.
Template ParticleEffect(const std::string& name, void (*setUp)(ParticleEmitter&)) {
  return Template{name, [setUp](Object& root) { root.AddComponentWith<ParticleEmitter>(setUp); }};
}

/// Grey puffs of dust where the rider hits the ground.
void DropSmoke(ParticleEmitter& e) {
  e.burstCount = 14;
  e.lifetime = 0.9f;
  e.lifetimeSpread = 0.4f;
  e.startSpeed = 1.6f;
  e.speedSpread = 0.6f;
  e.spreadDegrees = 70.0f;
  e.startRadius = 0.2f;
  e.gravityFactor = -0.03f;  // dust drifts up a little
  // No puff grows past the rider's torso, and a few together still let the rider show through.
  e.startSize = 0.24f;
  e.endSize = 0.42f;
  e.startColor = {0.62f, 0.60f, 0.57f, 0.5f};
  e.endColor = {0.75f, 0.74f, 0.72f, 0.0f};
}

/// A ring of white puffs thrown outwards and up where the rider lands in water.
void Splash(ParticleEmitter& e) {
  e.burstCount = 28;
  e.lifetime = 0.8f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 4.0f;
  e.speedSpread = 0.2f;
  // Low around the up axis: the puffs leave in a ring.
  e.spreadDegrees = 72.0f;
  e.ring = true;
  e.startRadius = 0.3f;
  e.gravityFactor = 0.8f;
  e.startSize = 0.3f;
  e.endSize = 0.6f;
  e.startColor = {0.85f, 0.93f, 1.0f, 0.9f};
  e.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
}

/// A colourful burst that rains down for a record.
void Confetti(ParticleEmitter& e) {
  e.burstCount = 90;
  e.lifetime = 2.2f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 8.0f;
  e.speedSpread = 0.5f;
  e.spreadDegrees = 35.0f;
  e.startRadius = 0.3f;
  e.gravityFactor = 0.35f;
  e.startSize = 0.22f;
  e.endSize = 0.18f;
  e.palette = {{0.95f, 0.25f, 0.30f, 1.0f}, {0.25f, 0.65f, 0.98f, 1.0f}, {0.98f, 0.85f, 0.20f, 1.0f},
               {0.35f, 0.85f, 0.40f, 1.0f}, {0.80f, 0.40f, 0.95f, 1.0f}};
  e.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
}

// Reading the file.

/// Why a value cannot be used, or empty when it can.
using Fault = std::optional<std::string>;

Fault ReadNames(const nlohmann::json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return "is not a list of names";
  std::vector<std::string> names;
  for (const auto& v : value) {
    if (!v.is_string()) return "holds a value that is not a name";
    names.push_back(v.get<std::string>());
  }
  out = std::move(names);
  return std::nullopt;
}

/// A price list: whole numbers of diamonds, none negative.
Fault ReadPrices(const nlohmann::json& value, std::vector<int>& out) {
  if (!value.is_array()) return "is not a list of prices";
  std::vector<int> prices;
  for (const auto& v : value) {
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxPrice) {
      return "holds a value that is not a whole, non-negative price";
    }
    prices.push_back(v.get<int>());
  }
  out = std::move(prices);
  return std::nullopt;
}

Fault ReadObstacles(const nlohmann::json& value, const std::vector<std::string>& known,
                    bool allowEmpty, std::vector<std::string>& out) {
  std::vector<std::string> names;
  if (Fault f = ReadNames(value, names)) return f;
  if (names.empty() && !allowEmpty) return "is empty";
  for (const std::string& name : names) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return "names \"" + name + "\", which is not an obstacle of that kind";
    }
  }
  out = std::move(names);
  return std::nullopt;
}

Fault ReadTargets(const nlohmann::json& value, CatalogueTargets& out) {
  if (!value.is_object()) return "is not an object";
  const CatalogueTargets& known = ObstacleNames();
  CatalogueTargets t;
  const struct {
    const char* key;
    const std::vector<std::string>& known;
    std::vector<std::string>& out;
  } lists[] = {{"dynamic", known.dynamic, t.dynamic},
               {"staticBounce", known.staticBounce, t.staticBounce},
               {"staticDeath", known.staticDeath, t.staticDeath}};
  for (const auto& list : lists) {
    const auto it = value.find(list.key);
    if (it == value.end()) return std::string("has no \"") + list.key + "\"";
    // Deadly obstacles are drawn only behind springboards, so a zone may do without them.
    const bool allowEmpty = std::string(list.key) == "staticDeath";
    if (Fault f = ReadObstacles(*it, list.known, allowEmpty, list.out)) {
      return std::string("\"") + list.key + "\" " + *f;
    }
  }
  out = std::move(t);
  return std::nullopt;
}

Fault ReadLevels(const nlohmann::json& value, std::vector<CatalogueLevel>& out) {
  if (!value.is_array() || value.empty()) return "is not a non-empty list";
  std::vector<CatalogueLevel> levels;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& entry = value[i];
    const std::string where = "level " + std::to_string(i);
    if (!entry.is_object()) return where + " is not an object";
    CatalogueLevel level;
    const auto name = entry.find("name");
    level.name = name != entry.end() && name->is_string() ? name->get<std::string>() : where;
    for (auto [key, targets] : {std::pair{"transition", &level.transition},
                                std::pair{"grades", &level.grades}}) {
      const auto it = entry.find(key);
      if (it == entry.end()) return where + " has no \"" + key + "\"";
      if (Fault f = ReadTargets(*it, *targets)) return where + " \"" + key + "\" " + *f;
    }
    levels.push_back(std::move(level));
  }
  out = std::move(levels);
  return std::nullopt;
}

template <typename T>
Fault ReadPositive(const nlohmann::json& value, T& out) {
  if (!value.is_number()) return "is not a number";
  const double v = value.get<double>();
  if (!(v > 0.0) || v > 100000.0) return "is out of range";
  if constexpr (std::is_integral_v<T>) {
    if (!value.is_number_integer()) return "is not a whole number";
  }
  out = static_cast<T>(v);
  return std::nullopt;
}

}  // namespace

Object& AddShape(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size) {
  Object& part = parent.scene().CreateObject(name, &parent);
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalScale(size);
  return part;
}

Object& AddMesh(Object& parent, const std::string& name, MeshRenderer::Shape shape, const glm::vec3& position,
                const glm::vec3& size, std::shared_ptr<Material> material, const glm::vec3& euler) {
  Object& part = parent.scene().CreateObject(name, &parent);
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalEulerAngles(euler);
  auto& renderer = part.AddComponent<MeshRenderer>();
  renderer.shape = shape;
  renderer.size = size;
  renderer.material = std::move(material);
  return part;
}

std::shared_ptr<Material> Paint(const glm::vec4& color) {
  auto material = std::make_shared<Material>();
  material->SetColor("_Color", color);
  return material;
}

Object& AddSolid(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size) {
  Object& part = AddShape(parent, name, position, size);
  // A unit box: the collider takes the part's scale.
  part.AddComponent<BoxCollider>();
  return part;
}

const CatalogueTargets& ObstacleNames() {
  static const CatalogueTargets names{{"BikeDriverRed", "BikeDriverBlue", "BikeDriverGreen"},
                                      {"HayBale", "Crate", "Barrel"},
                                      {"Spikes", "Cactus"}};
  return names;
}

std::optional<Template> ObstacleTemplate(const std::string& name) {
  const CatalogueTargets& n = ObstacleNames();
  if (std::find(n.dynamic.begin(), n.dynamic.end(), name) != n.dynamic.end()) {
    // Blue drivers swerve toward +x, the others toward -x.
    return BikeDriver(name, name == "BikeDriverBlue");
  }
  if (name == "HayBale") return Model(name, "Jumper", {2.0f, 1.5f, 1.5f});
  if (name == "Crate") return Model(name, "Jumper", {1.5f, 1.5f, 1.5f});
  if (name == "Barrel") return Model(name, "Jumper", {1.2f, 1.8f, 1.2f});
  if (name == "Spikes") return Model(name, "Jumper", {3.0f, 0.8f, 1.0f});
  if (name == "Cactus") return Model(name, "Jumper", {0.8f, 3.0f, 0.8f});
  return std::nullopt;
}

Template SpringboardTemplate() {
  return Template{"Springboard", [](Object& root) {
                    root.SetTag("Jumper");
                    Object& ramp = AddSolid(root, "BoxRamp", {0.0f, 0.6f, 0.0f}, {3.0f, 0.3f, 4.0f});
                    ramp.transform().SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
                    // The board is what the rider touches: it carries the jumper's tag and its
                    // controller. It keeps its collider when touched, so the rider bounces off it.
                    ramp.SetTag("Jumper");
                    ramp.AddComponent<StaticObjectContoller>();
                    AddObstacleZone(root, 4.0f);
                    Object& confetti =
                        AddShape(root, "Confetti", {0.0f, 2.0f, 0.0f}, glm::vec3(0.3f));
                    root.AddComponentWith<SkateTramplin>([&](SkateTramplin& t) {
                      t.m_confetti = Ref<Object>(&confetti);
                    });
                  }};
}

CatalogueSettings BuiltInCatalogue() {
  CatalogueSettings s;
  s.levels = {
      {"Meadow",
       {{"BikeDriverRed", "BikeDriverBlue"}, {"HayBale"}, {"Spikes"}},
       {{"BikeDriverRed", "BikeDriverBlue", "BikeDriverGreen"}, {"HayBale", "Crate"}, {"Spikes"}}},
      {"Desert",
       {{"BikeDriverGreen"}, {"Barrel"}, {"Cactus"}},
       {{"BikeDriverGreen", "BikeDriverRed"}, {"Barrel", "Crate"}, {"Cactus", "Spikes"}}},
      {"City",
       {{"BikeDriverBlue"}, {"Crate"}, {"Spikes"}},
       {{"BikeDriverBlue", "BikeDriverGreen", "BikeDriverRed"},
        {"Crate", "Barrel", "HayBale"},
        {"Spikes", "Cactus"}}},
  };
  s.jetpacks = {"Classic", "Twin", "Rocket"};
  s.characters = {"Rookie", "Racer", "Astronaut"};
  s.bikes = {"Road", "Mountain", "Chopper"};
  s.hats = {"Cap", "Helmet", "TopHat", "Crown"};
  s.vipHats = {"Halo", "Horns"};
  s.specialSkins = {"Ninja", "Robot", "Pirate", "Knight", "Alien", "Clown"};
  s.shopSprites = {"shop_0", "shop_1", "shop_2"};
  s.jetpackPrices = {0, 150, 400};
  s.characterPrices = {0, 200, 500};
  s.bikePrices = {0, 150, 350};
  return s;
}

std::string CataloguePath() { return std::string(ZORVANE_ASSETS_DIR) + "/catalogue.json"; }

std::optional<nlohmann::json> ReadDesignerFile(const std::string& path, const char* what) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("{} {}: cannot read it ({}); using the built-in values", what, path, ec.message());
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    Log::Warn("{} {}: {} bytes is too large; using the built-in values", what, path, size);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warn("{} {}: not a JSON object; using the built-in values", what, path);
    return std::nullopt;
  }
  return root;
}

CatalogueSettings LoadCatalogue(const std::string& path) {
  CatalogueSettings s = BuiltInCatalogue();
  const std::optional<nlohmann::json> root = ReadDesignerFile(path, "Catalogue");
  if (!root) return s;

  const auto apply = [&](const char* key, auto read) {
    const auto it = root->find(key);
    if (it == root->end()) return;
    if (Fault f = read(*it)) {
      Log::Warn("Catalogue {}: \"{}\" {}; using its built-in value", path, key, *f);
    }
  };
  apply("m_prefabSize", [&](const auto& v) { return ReadPositive(v, s.m_prefabSize); });
  apply("m_connectionSize", [&](const auto& v) { return ReadPositive(v, s.m_connectionSize); });
  apply("xSectorSize", [&](const auto& v) { return ReadPositive(v, s.xSectorSize); });
  apply("m_buildingsGrades", [&](const auto& v) { return ReadPositive(v, s.m_buildingsGrades); });
  apply("levels", [&](const auto& v) { return ReadLevels(v, s.levels); });
  const struct {
    const char* key;
    std::vector<std::string>& out;
  } skins[] = {{"jetpacks", s.jetpacks},         {"characters", s.characters},
               {"bikes", s.bikes},               {"hats", s.hats},
               {"vipHats", s.vipHats},           {"specialSkins", s.specialSkins},
               {"shopSprites", s.shopSprites}};
  apply("jetpackPrices", [&](const auto& v) { return ReadPrices(v, s.jetpackPrices); });
  apply("characterPrices", [&](const auto& v) { return ReadPrices(v, s.characterPrices); });
  apply("bikePrices", [&](const auto& v) { return ReadPrices(v, s.bikePrices); });
  for (const auto& list : skins) {
    apply(list.key, [&](const auto& v) -> Fault {
      std::vector<std::string> names;
      if (Fault f = ReadNames(v, names)) return f;
      if (names.empty()) return "is empty";
      list.out = std::move(names);
      return std::nullopt;
    });
  }
  return s;
}

AssetsContainer& BuildCatalogue(Object& root, const CatalogueSettings& s) {
  return root.AddComponentWith<AssetsContainer>([&s](AssetsContainer& c) {
    c.m_prefabSize = s.m_prefabSize;
    c.m_connectionSize = s.m_connectionSize;
    c.xSectorSize = s.xSectorSize;
    c.m_buildingsGrades = s.m_buildingsGrades;
    for (const CatalogueLevel& level : s.levels) {
      c.Levels.push_back(Level{Template{level.name + "_transition", nullptr},
                               Pieces(level.name, "g1"), Pieces(level.name, "g2"),
                               Pieces(level.name, "g3"), Targets(level.transition),
                               Targets(level.grades)});
    }
    if (!c.Levels.empty()) c.temp = c.Levels.front();
    c.m_skateTramplin = SpringboardTemplate();
    c.m_chest = ChestTemplate();
    c.m_fx = Particles{ParticleEffect("FxDropSmoke", DropSmoke), ParticleEffect("FxSplash", Splash),
                       ParticleEffect("FxConfetti", Confetti),
                       Effect("FxGoodJumpText"), Effect("FxPerfectJumpText")};
    for (const std::string& name : s.jetpacks) {
      c.m_jetpackSkins.push_back(JetpackDisplayModel(name));
      c.m_jetpackPrefabs.push_back(JetpackModel(name));
    }
    for (const std::string& name : s.characters) c.m_charSkins.push_back(CharacterDisplayModel(name));
    for (const std::string& name : s.bikes) c.m_bikeSkins.push_back(BikeDisplayModel(name));
    c.m_hatSkins = Hats(s.hats);
    for (const std::string& name : s.specialSkins) {
      c.m_newSkinsPrefabs.push_back(CharacterDisplayModel(name));
    }
    c.m_hatSkinsVip = Hats(s.vipHats);
    c.m_shopSprite = s.shopSprites;
    c.m_jetpackPrices = s.jetpackPrices;
    c.m_charPrices = s.characterPrices;
    c.m_bikePrices = s.bikePrices;
  });
}

AssetsContainer& BuildCatalogue(Object& root) { return BuildCatalogue(root, LoadCatalogue(CataloguePath())); }

}  // namespace zv
