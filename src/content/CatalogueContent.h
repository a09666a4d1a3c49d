#pragma once

#include "content/CatalogueFile.h"

namespace zv {

class AssetsContainer;
class Object;

/// Adds the catalogue component to `root`, filled from `settings`: the levels with their
/// obstacles, the springboard, the chest, the effects, and the skins with their prices.
AssetsContainer& BuildCatalogue(Object& root, const CatalogueSettings& settings);
/// The same with the designers' file.
AssetsContainer& BuildCatalogue(Object& root);

}  // namespace zv
