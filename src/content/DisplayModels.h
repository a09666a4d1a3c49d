#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"

namespace zv {

/// The models that stand for skins on shop buttons and in offers: small low-poly figures in one
/// metre-scale space, standing on their origin and facing +z, coloured after the skin's name
/// (the same name always gets the same colours). Empty for an empty name (an unconfigured slot).
std::optional<Template> CharacterDisplayModel(const std::string& name);
std::optional<Template> BikeDisplayModel(const std::string& name);
std::optional<Template> JetpackDisplayModel(const std::string& name);

/// The main and accent colours of the skin of that name: its display model and the rider's
/// own parts wear the same.
struct SkinColours {
  glm::vec4 main;
  glm::vec4 accent;
};
SkinColours SkinColoursOf(const std::string& name);
/// The skin name of a catalogue template named "<kind>_<name>".
std::string SkinNameOf(const std::string& templateName);

}  // namespace zv
