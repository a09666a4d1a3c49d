#pragma once

#include <optional>
#include <string>

#include "platform/Scene.h"

namespace zv {

/// The models that stand for skins on shop buttons and in offers: small low-poly figures in one
/// metre-scale space, standing on their origin and facing +z, coloured after the skin's name
/// (the same name always gets the same colours). Empty for an empty name (an unconfigured slot).
std::optional<Template> CharacterDisplayModel(const std::string& name);
std::optional<Template> BikeDisplayModel(const std::string& name);
std::optional<Template> JetpackDisplayModel(const std::string& name);

}  // namespace zv
