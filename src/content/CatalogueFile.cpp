/*
 * Reads the designers' catalogue over a complete set of built-in values. LoadCatalogue starts from
 * BuiltInCatalogue and offers each known key to a reader, which either replaces the value or
 * returns a Fault. Readers fill a local first and assign to their output only on success, so a bad
 * entry costs just its own key. Nested readers put their place in front of the inner fault, which
 * makes the logged warning name the exact spot.
 */
#include "content/CatalogueFile.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/DesignerFile.h"
#include "platform/core/Log.h"
#include "progress/Tunable.h"

namespace zv {
namespace {

/// The dearest price a designers' list may give, in diamonds.
constexpr long long kMaxPrice = 1000000;

/// Why a value cannot be used, or empty when it can.
using Fault = std::optional<std::string>;

// One value that is not a string rejects the whole list. An empty list passes, so callers that
// need at least one name check for that themselves.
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
    // The type is tested first, so get is called only on integers. 150.0 is refused because JSON
    // reads it as a floating-point number; 0 and 1000000 are both accepted. The upper bound also
    // ensures that the value fits the int stored below.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxPrice) {
      return "holds a value that is not a whole, non-negative price";
    }
    prices.push_back(v.get<int>());
  }
  out = std::move(prices);
  return std::nullopt;
}

// Accepts only names in `known`, so a misspelt obstacle is reported here instead of being dropped
// later when the templates are built.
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
  // Ties each key to its permitted names and to the field of `t` it fills. The references point
  // into `t`, which is moved out only after the loop has finished.
  const struct {
    const char* key;
    const std::vector<std::string>& known;
    std::vector<std::string>& out;
  } lists[] = {{"dynamic", known.dynamic, t.dynamic},
               {"staticBounce", known.staticBounce, t.staticBounce},
               {"staticDeath", known.staticDeath, t.staticDeath}};
  for (const auto& list : lists) {
    const auto it = value.find(list.key);
    // Every key is required, even "staticDeath": its list may be empty, but it may not be left
    // out.
    if (it == value.end()) return std::string("has no \"") + list.key + "\"";
    // Deadly obstacles are drawn only behind springboards, so a zone may do without them.
    const bool allowEmpty = std::string(list.key) == "staticDeath";
    // Adds the key to the inner fault, so that an empty list reads: "dynamic" is empty.
    if (Fault f = ReadObstacles(*it, list.known, allowEmpty, list.out)) {
      return std::string("\"") + list.key + "\" " + *f;
    }
  }
  out = std::move(t);
  return std::nullopt;
}

// All or nothing: one faulty level rejects the designers' entire list, and the built-in levels
// stay in use.
Fault ReadLevels(const nlohmann::json& value, std::vector<CatalogueLevel>& out) {
  if (!value.is_array() || value.empty()) return "is not a non-empty list";
  std::vector<CatalogueLevel> levels;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& entry = value[i];
    const std::string where = "level " + std::to_string(i);
    if (!entry.is_object()) return where + " is not an object";
    CatalogueLevel level;
    const auto name = entry.find("name");
    // A name is optional. Without one, or with one that is not a string, the first level is called
    // "level 0", the same words its faults use.
    level.name = name != entry.end() && name->is_string() ? name->get<std::string>() : where;
    // The pointers lead into the local `level`, so both sets of obstacles are in place before it
    // is moved into the list.
    for (auto [key, targets] :
         {std::pair{"transition", &level.transition}, std::pair{"grades", &level.grades}}) {
      const auto it = entry.find(key);
      if (it == entry.end()) return where + " has no \"" + key + "\"";
      if (Fault f = ReadTargets(*it, *targets)) return where + " \"" + key + "\" " + *f;
    }
    levels.push_back(std::move(level));
  }
  out = std::move(levels);
  return std::nullopt;
}

// Serves whole and fractional fields alike. For an integer field 0.5 passes the range test but is
// refused as not whole, and so is 2.0, since only numbers written as integers count. The range is
// tested before the cast because converting a double that does not fit the target type is
// undefined.
template <typename T>
Fault ReadPositive(const nlohmann::json& value, T& out) {
  if (!value.is_number()) return "is not a number";
  const double v = value.get<double>();
  // Written as a negated comparison so that a NaN would be refused as well.
  if (!(v > 0.0) || v > kTunableMax) return "is out of range";
  if constexpr (std::is_integral_v<T>) {
    if (!value.is_number_integer()) return "is not a whole number";
  }
  // Positive as stored too: a double below a float's least value reads as 0.
  if (!(static_cast<T>(v) > T{0})) return "is out of range";
  out = static_cast<T>(v);
  return std::nullopt;
}

}  // namespace

// The fallback for every key. The four numeric fields are not set here, so they keep the defaults
// of CatalogueSettings itself.
CatalogueSettings BuiltInCatalogue() {
  CatalogueSettings s;
  // The nested braces fill the fields by position: a name, the transition's obstacles, then the
  // grades' obstacles. Reordering the fields of those structs would shift the names without a
  // compile error.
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
  // Each price list has as many entries as its skin list, and the first price is 0. Extend both
  // together.
  s.jetpackPrices = {0, 150, 400};
  s.characterPrices = {0, 200, 500};
  s.bikePrices = {0, 150, 350};
  return s;
}

std::string CataloguePath() { return std::string(ZORVANE_ASSETS_DIR) + "/catalogue.json"; }

// Always returns usable settings: a missing key keeps its built-in value silently, and a faulty
// one keeps it with a warning.
CatalogueSettings LoadCatalogue(const std::string& path) {
  CatalogueSettings s = BuiltInCatalogue();
  const std::optional<nlohmann::json> root = ReadDesignerFile(path, "Catalogue");
  // Without a readable file the built-in catalogue is returned whole.
  if (!root) return s;

  // Runs one reader on one key. The warning's promise of the built-in value holds only if the
  // reader leaves its target untouched on a fault, so any new reader must do the same. If
  // "xSectorSize" is -3, for example, it is refused while the other keys still apply.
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
  // Key and target pairs for the lists that share the same rule, namely any names but at least
  // one. The references point into `s`, so they are valid only while this function uses it.
  const struct {
    const char* key;
    std::vector<std::string>& out;
  } skins[] = {{"jetpacks", s.jetpacks},
               {"characters", s.characters},
               {"bikes", s.bikes},
               {"hats", s.hats},
               {"vipHats", s.vipHats},
               {"specialSkins", s.specialSkins},
               {"shopSprites", s.shopSprites}};
  apply("jetpackPrices", [&](const auto& v) { return ReadPrices(v, s.jetpackPrices); });
  apply("characterPrices", [&](const auto& v) { return ReadPrices(v, s.characterPrices); });
  apply("bikePrices", [&](const auto& v) { return ReadPrices(v, s.bikePrices); });
  for (const auto& list : skins) {
    // The return type is spelt out because the branches return a Fault, a string literal and
    // nullopt, from which no common type can be deduced.
    apply(list.key, [&](const auto& v) -> Fault {
      // Read into a local first: ReadNames accepts an empty list, and reading straight into the
      // target would wipe the built-in names before the check below.
      std::vector<std::string> names;
      if (Fault f = ReadNames(v, names)) return f;
      if (names.empty()) return "is empty";
      list.out = std::move(names);
      return std::nullopt;
    });
  }
  return s;
}

}  // namespace zv
