#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace zv {

/// Obstacle lists of one zone: bike drivers, static obstacles that bounce the rider and static
/// obstacles that kill it.
struct TargetPrefabs {
  std::vector<Template> dynamic;
  std::vector<Template> staticBounce;
  std::vector<Template> staticDeath;
};

/// One level of the sequence the environment cursor visits: its environment pieces by zone and
/// the obstacle lists in force in its transition zone and from its grade-1 zone on.
struct Level {
  std::optional<Template> transition;
  std::vector<Template> building_g1;
  std::vector<Template> building_g2;
  std::vector<Template> building_g3;
  TargetPrefabs transitionObjects;
  TargetPrefabs gradesObjects;
};

/// Effect templates spawned during a run (under the level root).
struct Particles {
  /// At every ground contact of a ragdoll part; removed after 2 s.
  std::optional<Template> dropSmoke;
  /// At the pelvis when the rider is found grounded; removed after 1 s.
  std::optional<Template> splash;
  /// At the pelvis when a run ends with a new best distance.
  std::optional<Template> confetti;
  std::optional<Template> goodJumpText;
  std::optional<Template> perfectJumpText;
};

/// A hat: the model mounted on the rider's head or shown in the chest, and its menu icon.
struct HatSkin {
  std::optional<Template> hatPrefab;
  /// Picture name.
  std::string hatIcon;
};

/// The catalogue of content that code picks by index. Its arrays define the index spaces of
/// levels and of every skin kind: a skin number or a mask position is an index into one of them,
/// and an array's length is the number of items of that kind. An empty optional entry marks an
/// item that is not configured.
class AssetsContainer : public Component {
 public:
  /// The catalogue, valid from the moment the component is created.
  static AssetsContainer* Instance;

  AssetsContainer();
  ~AssetsContainer() override;

  /// Length of one environment piece; the cursor's step in the grade zones.
  float m_prefabSize = 150.0f;
  /// Length of a level's transition zone.
  float m_connectionSize = 150.0f;
  /// Pieces per grade zone.
  int xSectorSize = 1;
  /// Grade zones per level.
  int m_buildingsGrades = 3;
  /// The levels in the order the environment cursor visits them.
  std::vector<Level> Levels;
  /// The current level record, set by the environment step.
  Level temp;
  std::optional<Template> m_skateTramplin;
  std::optional<Template> m_chest;
  Particles m_fx;
  /// Shop-button models of the jetpack skins.
  std::vector<std::optional<Template>> m_jetpackSkins;
  /// Jetpack models mounted on the rider, index-aligned with `m_jetpackSkins`.
  std::vector<std::optional<Template>> m_jetpackPrefabs;
  std::vector<std::optional<Template>> m_charSkins;
  std::vector<std::optional<Template>> m_bikeSkins;
  /// Ordinary hats in unlock order: entry i is hat number i.
  std::vector<HatSkin> m_hatSkins;
  std::vector<std::optional<Template>> m_newSkinsPrefabs;
  /// VIP hat j has hat number -(j + 1).
  std::vector<HatSkin> m_hatSkinsVip;
  /// Picture names for the main menu's shop button; entry 0 is shown at rest.
  std::vector<std::string> m_shopSprite;
  /// The designers' shop prices in diamonds, index-aligned with the skin lists.
  std::vector<int> m_jetpackPrices;
  std::vector<int> m_charPrices;
  std::vector<int> m_bikePrices;

  /// The catalogue entry of a hat number (ordinary from 0 up, VIP from -1 down), or null when
  /// there is no catalogue or no such hat.
  static const HatSkin* FindHat(int hatNum);
  /// The model of a hat number, or null when it is not configured.
  static const Template* HatTemplate(int hatNum);

  /// The special skins pack.
  const std::vector<std::optional<Template>>& NewSkinsPrefabs() const { return m_newSkinsPrefabs; }
};

}  // namespace zv
