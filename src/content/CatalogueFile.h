#pragma once

#include <string>
#include <vector>

#include "content/ObstacleTemplates.h"

namespace zv {

/// One level as the designers list it.
struct CatalogueLevel {
  std::string name;
  CatalogueTargets transition;
  CatalogueTargets grades;
};

/// The designers' catalogue values: sizes, the level sequence with its obstacle lists by
/// template name, and the skin lists by model name (an empty name: not configured).
struct CatalogueSettings {
  float m_prefabSize = 150.0f;
  float m_connectionSize = 150.0f;
  int xSectorSize = 1;
  int m_buildingsGrades = 3;
  std::vector<CatalogueLevel> levels;
  std::vector<std::string> jetpacks;
  std::vector<std::string> characters;
  std::vector<std::string> bikes;
  std::vector<std::string> hats;
  std::vector<std::string> vipHats;
  std::vector<std::string> specialSkins;
  std::vector<std::string> shopSprites;
  /// Shop prices in diamonds, by item.
  std::vector<int> jetpackPrices;
  std::vector<int> characterPrices;
  std::vector<int> bikePrices;
};

/// The built-in catalogue, used where the designers' file says nothing valid.
CatalogueSettings BuiltInCatalogue();
/// The designers' catalogue file, assets/catalogue.json.
std::string CataloguePath();
/// The built-in catalogue with the values of `path` over it. A missing or malformed file logs one
/// line and gives the built-in catalogue; a faulty value logs one line and keeps its built-in one.
CatalogueSettings LoadCatalogue(const std::string& path);

}  // namespace zv
