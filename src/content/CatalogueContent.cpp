/*
 * Fills an AssetsContainer on a root object from catalogue settings, loaded from the designers'
 * file when the caller passes none. The helpers turn lists of names into templates, which here
 * hold a name and a build function rather than finished objects. BuildCatalogue calls them inside
 * one configuring callback. Jetpacks are entered twice, as shop model and as the model with flames
 * and smoke.
 */
#include "content/CatalogueContent.h"

#include <utility>

#include "content/ChestContent.h"
#include "content/DisplayModels.h"
#include "content/ParticlePresets.h"
#include "content/SkinLooks.h"
#include "platform/core/Object.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/ParticleEmitter.h"
#include "player/JetpackFxController.h"
#include "world/AssetsContainer.h"

namespace zv {
namespace {

/// A jetpack model: its body, and the two flames below its nozzle that its effect controller
/// switches (the throttle flame and its smoke while thrusting, the ignition flame from the
/// launch on).
std::optional<Template> JetpackModel(const std::string& name) {
  // An unconfigured slot gives an empty optional instead of being left out, so the caller's list
  // keeps one place per name.
  if (name.empty()) return std::nullopt;
  return Template{
      "Jetpack_" + name, [name](Object& root) {
        // The skin's model as its shop card shows it; the flames come out below its
        // nozzles.
        const glm::vec3 nozzle = DressJetpack(root, name);
        // The effects are stacked around the nozzle point: ignition 0.1 above it, throttle flame
        // on it, smoke 0.15 below.
        Object& throttle = AddShape(root, "CylinderThrottleFx", nozzle, {0.12f, 0.25f, 0.12f});
        throttle.AddComponentWith<ParticleEmitter>(ThrottleFlame);
        Object& ignition = AddShape(root, "CylinderIgnitionFx",
                                    nozzle + glm::vec3(0.0f, 0.1f, 0.0f), {0.2f, 0.1f, 0.2f});
        ignition.AddComponentWith<ParticleEmitter>(IgnitionFlame);
        Object& smoke = root.scene().CreateObject("JetpackSmoke", &root);
        smoke.transform().SetLocalPosition(nozzle - glm::vec3(0.0f, 0.15f, 0.0f));
        auto& puffs = smoke.AddComponentWith<ParticleEmitter>(JetpackSmoke);
        // Comes last because the controller is handed references to the effect objects made above.
        root.AddComponentWith<JetpackFxController>([&](JetpackFxController& fx) {
          fx.m_throttleFx = Ref<Object>(&throttle);
          fx.m_ignitionFx = Ref<Object>(&ignition);
          fx.m_smokeFx = Ref<ParticleEmitter>(&puffs);
        });
      }};
}

std::vector<HatSkin> Hats(const std::vector<std::string>& names) {
  std::vector<HatSkin> hats;
  for (const std::string& name : names) {
    // Even an empty name gives an entry here. The name "cap" becomes template "Hat_cap" with the
    // string "hat_cap".
    hats.push_back(HatSkin{Template{"Hat_" + name, [name](Object& root) { DressHat(root, name); }},
                           "hat_" + name});
  }
  return hats;
}

std::vector<Template> Templates(const std::vector<std::string>& names) {
  std::vector<Template> out;
  for (const std::string& name : names) {
    // A name without an obstacle template is dropped, so the result can be shorter than `names`
    // and its indices need not match.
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
    // Level "city" with grade "g1" gives "city_g1_0" and "city_g1_1", both with a null build
    // function.
    out.push_back(Template{level + "_" + grade + "_" + std::to_string(i), nullptr});
  }
  return out;
}

}  // namespace

AssetsContainer& BuildCatalogue(Object& root, const CatalogueSettings& s) {
  return root.AddComponentWith<AssetsContainer>([&s](AssetsContainer& c) {
    c.m_prefabSize = s.m_prefabSize;
    c.m_connectionSize = s.m_connectionSize;
    c.xSectorSize = s.xSectorSize;
    c.m_buildingsGrades = s.m_buildingsGrades;
    for (const CatalogueLevel& level : s.levels) {
      // Filled by position: the transition piece, three grades of pieces, then the transition's
      // and the grades' targets. Three grades are made whatever m_buildingsGrades says.
      c.Levels.push_back(Level{Template{level.name + "_transition", nullptr},
                               Pieces(level.name, "g1"), Pieces(level.name, "g2"),
                               Pieces(level.name, "g3"), Targets(level.transition),
                               Targets(level.grades)});
    }
    // Calling front() on an empty vector is undefined, hence the test.
    if (!c.Levels.empty()) c.temp = c.Levels.front();
    c.m_skateTramplin = SpringboardTemplate();
    c.m_chest = ChestTemplate();
    c.m_fx = Particles{ParticleEffect("FxDropSmoke", DropSmoke), ParticleEffect("FxSplash", Splash),
                       ParticleEffect("FxConfetti", Confetti), BoxEffect("FxGoodJumpText"),
                       BoxEffect("FxPerfectJumpText")};
    for (const std::string& name : s.jetpacks) {
      // Both calls give an empty optional for an empty name, so one index means the same jetpack
      // in both lists.
      c.m_jetpackSkins.push_back(JetpackDisplayModel(name));
      c.m_jetpackPrefabs.push_back(JetpackModel(name));
    }
    for (const std::string& name : s.characters)
      c.m_charSkins.push_back(CharacterDisplayModel(name));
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

AssetsContainer& BuildCatalogue(Object& root) {
  // The loaded settings are a temporary that ends with this statement, so the container has to
  // take its values during the call.
  return BuildCatalogue(root, LoadCatalogue(CataloguePath()));
}

}  // namespace zv
