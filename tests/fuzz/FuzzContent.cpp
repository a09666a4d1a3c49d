// Every JSON content loader on any text: the designers' files under assets/ (the translation
// table, the catalogue with its levels, skins and prices, the level tuning, the ramp, the rider,
// the sounds, and the config file's core, ads and interface sections). Each input is handed to
// all of them, as the file each would read. A loader must never crash, and what it gives must
// keep the rules it promises (a faulty value keeps its built-in one): the fuzzer traps on any
// value outside them. The ramp, the sounds and the catalogue are then built into a scene from
// what was read, as the boot scene builds them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "content/CatalogueContent.h"
#include "content/LevelContent.h"
#include "content/LocalizationContent.h"
#include "content/RampContent.h"
#include "content/RiderRig.h"
#include "content/SoundsContent.h"
#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Localizer.h"
#include "services/AdsConfig.h"
#include "services/CoreConfig.h"
#include "ui/UiConfig.h"

namespace {

using zv::fuzz::Require;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Within(float v, float lo, float hi) { return Finite(v) && v >= lo && v <= hi; }

/// One scene for the session (its physics world is costly to make); what an input builds goes
/// again before the next.
zv::Scene& BuildScene() {
  static zv::Scene scene;
  return scene;
}

template <typename Build>
void BuildAndDestroy(const char* name, Build build) {
  zv::Scene& scene = BuildScene();
  zv::Object& root = scene.CreateObject(name);
  build(root);
  scene.Destroy(root);
  scene.FlushDestroyed();
  Require(scene.objectCount() == 0);
}

void Localization(const std::string& text) {
  const zv::LocalizationContent content = zv::LocalizationContent::Parse(text, "fuzz");
  zv::Localizer localizer;
  localizer.SetTable(content.labels());
  for (const char* code : {"RU", "ZH", "EN"}) {
    localizer.SetLanguage(code);
    for (const auto& [key, entries] : content.labels()) (void)localizer.Format(key, {"1", "2"});
  }
}

void Catalogue(const std::string& path) {
  const zv::CatalogueSettings s = zv::LoadCatalogue(path);
  Require(Within(s.m_prefabSize, 1e-30f, 1e5f) && Within(s.m_connectionSize, 1e-30f, 1e5f));
  Require(s.xSectorSize >= 1 && s.m_buildingsGrades >= 1);
  Require(!s.levels.empty());
  // Every obstacle a level names is a template of its kind (the build below makes them).
  const zv::CatalogueTargets& known = zv::ObstacleNames();
  const auto allKnown = [](const std::vector<std::string>& names,
                           const std::vector<std::string>& of) {
    return std::all_of(names.begin(), names.end(), [&of](const std::string& name) {
      return std::find(of.begin(), of.end(), name) != of.end();
    });
  };
  for (const zv::CatalogueLevel& level : s.levels) {
    for (const zv::CatalogueTargets* t : {&level.transition, &level.grades}) {
      Require(!t->dynamic.empty() && !t->staticBounce.empty());
      Require(allKnown(t->dynamic, known.dynamic) &&
              allKnown(t->staticBounce, known.staticBounce) &&
              allKnown(t->staticDeath, known.staticDeath));
    }
  }
  for (const auto* list : {&s.jetpacks, &s.characters, &s.bikes, &s.hats, &s.vipHats,
                           &s.specialSkins, &s.shopSprites}) {
    Require(!list->empty());
  }
  for (const auto* prices : {&s.jetpackPrices, &s.characterPrices, &s.bikePrices}) {
    for (int price : *prices) Require(price >= 0);
  }
  BuildAndDestroy("Catalogue", [&s](zv::Object& root) { zv::BuildCatalogue(root, s); });
}

void Level(const std::string& path) {
  const zv::LevelContentSettings s = zv::LoadLevelContent(path);
  const zv::LevelTuning& t = s.level;
  for (float v :
       {t.m_jumpZonePositionZ, t.m_obstaclePositionZ, t.m_firstJumperPosition,
        t.m_jumperMinDistance, t.m_jumperMaxDistance, t.m_firstDynamicTargetPosition,
        t.m_dynamicTargetMinDistance, t.m_dynamicTargetMaxDistance, t.m_tramplinChanceFactor,
        t.m_tramplinDeathPrefabOffset, s.map.m_mapOffset, s.map.m_finalPrefabLenght,
        s.circle.m_minScale, s.circle.m_maxScale, s.circle.m_maxScaleHeight}) {
    Require(Within(v, -1e5f, 1e5f));
  }
  Require(t.m_firstJumpersAmount >= 2 && t.m_dynamicTargetAmount >= 3 && s.map.tiles >= 3);
  Require(t.m_jumperMinDistance >= 0.1f && t.m_jumperMinDistance <= t.m_jumperMaxDistance);
  Require(t.m_dynamicTargetMinDistance >= 0.1f &&
          t.m_dynamicTargetMinDistance <= t.m_dynamicTargetMaxDistance);
  Require(s.map.m_finalPrefabLenght >= 1.0f && s.circle.m_maxScaleHeight >= 0.1f);
}

void Ramp(const std::string& path) {
  const zv::RampSettings s = zv::LoadRamp(path);
  Require(Within(s.width, 0.5f, 50.0f) && Within(s.startHeight, 0.0f, 50.0f) &&
          Within(s.endHeight, 0.0f, 50.0f) && Within(s.behindStart, 0.0f, 100.0f) &&
          Within(s.runOut, 0.0f, 200.0f) && Within(s.deckThickness, 0.01f, 10.0f));
  Require(!s.roadStates.empty() && !s.startZones.empty());
  for (const zv::RoadStateVolume& v : s.roadStates) {
    Require(v.m_roadState >= 0 && v.m_roadState <= 3);
    Require(Within(v.from, -1000.0f, 1000.0f) && Within(v.to, -1000.0f, 1000.0f) && v.from < v.to);
  }
  for (const zv::StartZoneVolume& v : s.startZones) {
    Require(v.m_jumpFactor > 0.0f && v.m_jumpFactor <= 1.0f);
    Require(Within(v.from, -1000.0f, 1000.0f) && Within(v.to, -1000.0f, 1000.0f) && v.from < v.to);
  }
  Require(Finite(zv::RiderStartPosition(s)));
  BuildAndDestroy("Ramp", [&s](zv::Object& root) { zv::BuildRamp(root, s, 40.0f); });
}

void Rider(const std::string& path) {
  const zv::RiderSettings s = zv::LoadRiderSettings(path);
  const zv::FlightTuning& f = s.flight;
  for (const glm::vec3& v :
       {f.m_baseJetFlyUpVector, f.m_upgradeFlyUpVector, f.m_baseJetFlyForwardVector,
        f.m_upgradeJetFlyForwardVector, s.start}) {
    Require(Finite(v));
  }
  for (float v : {f.m_baseJetFlyUpTime, f.m_upgradeFlyUpTime, f.m_baseJetFlyForwardTime,
                  f.m_upgradeJetFlyForwardTime, f.m_jetFlyAngle, f.m_baseParachuteTime,
                  f.m_upgradeParachuteTime, s.pelvisDrag, s.riderBodyAngularDrag}) {
    Require(Within(v, 0.0f, 1e5f));
  }
  Require(Within(f.m_maxHeight, 10.0f, 1e5f));
  for (float mass :
       {s.riderBodyMass, s.bikeMass, s.pelvisMass, s.spineMass, s.headMass, s.upperArmMass,
        s.foreArmMass, s.upperLegMass, s.lowerLegMass, s.jetpackMass}) {
    Require(Within(mass, 0.01f, 1e5f));
  }
}

void Sounds(const std::string& path) {
  bool complete = false;
  const std::vector<zv::SoundSettings> sounds = zv::LoadSounds(path, &complete);
  const std::vector<zv::SoundSettings>& builtIn = zv::BuiltInSounds();
  Require(sounds.size() == builtIn.size());
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const zv::SoundSettings& s = sounds[i];
    Require(s.key == builtIn[i].key);
    Require(std::isfinite(s.length) && s.length > 0.0 && s.length <= 600.0);
    Require(Within(s.volume, 0.0f, 1.0f) && Within(s.pitch, 1e-30f, 3.0f));
  }
  BuildAndDestroy("SoundsMan", [&path](zv::Object& root) { zv::BuildSounds(root, path); });
}

void Config(const std::string& path) {
  (void)zv::CoreConfig::LoadFrom(path);
  Require(!zv::CoreConfig::BundleAndroid().empty() && !zv::CoreConfig::AppID_IOS().empty());
  Require(zv::Device::IsOpenableUrl(zv::CoreConfig::GetMyURL()));
  (void)zv::AdsConfig::LoadFrom(path);
  (void)zv::AdsConfig::SdkKey();
  (void)zv::UiConfig::LoadFrom(path);
  Require(zv::UiConfig::DebuggerGestureValue() >= 100 &&
          zv::UiConfig::DebuggerGestureValue() <= 999);
  Require(zv::Device::IsOpenableUrl(zv::UiConfig::SocialPageUrl()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Localization(text);
  // The file loaders read a path: the input is that file.
  const std::string path = (zv::fuzz::ScratchDir("content") / "content.json").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  Catalogue(path);
  Level(path);
  Ramp(path);
  Rider(path);
  Sounds(path);
  Config(path);
  return 0;
}
