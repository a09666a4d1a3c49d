#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace zv {

/// Obstacle template names of one zone, by kind.
struct CatalogueTargets {
  std::vector<std::string> dynamic;
  std::vector<std::string> staticBounce;
  std::vector<std::string> staticDeath;
};

/// The obstacle templates the levels can name: bike drivers (tag "Bike"), static bounce and
/// deadly obstacles (tag "Jumper"); empty for an unknown name.
std::optional<Template> ObstacleTemplate(const std::string& name);
/// Names of every obstacle template, by kind.
const CatalogueTargets& ObstacleNames();
/// The springboard placed among the jumpers (tag "Jumper").
Template SpringboardTemplate();

}  // namespace zv
