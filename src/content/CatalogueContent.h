#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include "platform/core/Scene.h"

namespace zv {

class AssetsContainer;
class Object;

/// Obstacle template names of one zone.
struct CatalogueTargets {
  std::vector<std::string> dynamic;
  std::vector<std::string> staticBounce;
  std::vector<std::string> staticDeath;
};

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

/// The obstacle templates the levels can name: bike drivers (tag "Bike"), static bounce and
/// deadly obstacles (tag "Jumper"); empty for an unknown name.
std::optional<Template> ObstacleTemplate(const std::string& name);
/// Names of every obstacle template, by kind.
const CatalogueTargets& ObstacleNames();
/// The springboard placed among the jumpers (tag "Jumper").
Template SpringboardTemplate();

/// Adds the catalogue component to `root`, filled from `settings`.
AssetsContainer& BuildCatalogue(Object& root, const CatalogueSettings& settings);
/// The same with the designers' file.
AssetsContainer& BuildCatalogue(Object& root);

/// A part of a content model: a child of `parent` named `name` (its shape, "Box" or "Cylinder",
/// is the name's prefix by convention of the tile and obstacle models), at a local position, with
/// its size as the scale.
Object& AddShape(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size);

/// A part drawn by a mesh renderer: a child of `parent` at a local position and turn, of `size`
/// in the renderer's own terms, painted with `material`.
Object& AddMesh(Object& parent, const std::string& name, MeshRenderer::Shape shape, const glm::vec3& position,
                const glm::vec3& size, std::shared_ptr<Material> material,
                const glm::vec3& euler = glm::vec3(0.0f));
/// A new material of one colour.
std::shared_ptr<Material> Paint(const glm::vec4& color);

/// The same with a box collider of the part's size: something the rider can hit or stand on.
Object& AddSolid(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size);

/// The JSON object of a designers' file, or empty after logging one line that names `what` and
/// says that its built-in values are used.
std::optional<nlohmann::json> ReadDesignerFile(const std::string& path, const char* what);

}  // namespace zv
