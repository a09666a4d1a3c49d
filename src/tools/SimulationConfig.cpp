/*
 * Maps upgrades and losses to their text names and parses a comma-separated buying order, matching
 * each part against UpgradeName so that both directions share one spelling.
 */
#include "tools/SimulationConfig.h"

#include <sstream>

namespace zv {

const char* UpgradeName(Upgrade u) {
  switch (u) {
    case Upgrade::Jump:
      return "jump";
    case Upgrade::Rocket:
      return "rocket";
    case Upgrade::Offline:
      return "offline";
    case Upgrade::Parachute:
      return "parachute";
  }
  return "?";
}

const char* LossName(RunLoss loss) {
  switch (loss) {
    case RunLoss::None:
      return "";
    case RunLoss::Early:
      return "early";
    case RunLoss::Missed:
      return "missed";
  }
  return "?";
}

bool ParseBuyOrder(const std::string& text, std::vector<Upgrade>& order, std::string& error) {
  order.clear();
  std::istringstream in(text);
  // Names must match exactly, spaces included: "jump, rocket" fails on " rocket". A trailing comma
  // adds no part, but "jump,,rocket" fails on the empty one.
  for (std::string name; std::getline(in, name, ',');) {
    bool found = false;
    for (const Upgrade u : {Upgrade::Jump, Upgrade::Rocket, Upgrade::Offline, Upgrade::Parachute}) {
      if (name == UpgradeName(u)) {
        order.push_back(u);
        found = true;
      }
    }
    if (!found) {
      error = "unknown upgrade '" + name + "' (jump, rocket, offline or parachute)";
      // `order` still holds the names before the bad one.
      return false;
    }
  }
  if (order.empty()) {
    error = "the buying order names no upgrade";
    return false;
  }
  return true;
}

}  // namespace zv
