#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Object;

/// Where a body is dressed: one object per bone, each at its joint with the limb hanging down its
/// -y and the front facing +z, as the rider rig's visible skeleton has them.
struct BodyMounts {
  Object* hips = nullptr;
  Object* spine = nullptr;
  Object* head = nullptr;
  Object* upperArmL = nullptr;
  Object* foreArmL = nullptr;
  Object* upperArmR = nullptr;
  Object* foreArmR = nullptr;
  Object* upperLegL = nullptr;
  Object* lowerLegL = nullptr;
  Object* upperLegR = nullptr;
  Object* lowerLegR = nullptr;
};

/// Where a bicycle is dressed: its frame (0.6 m above the ground, between the wheels), both wheel
/// hubs, the crank and the top of the steering column.
struct BikeMounts {
  Object* frame = nullptr;
  Object* rearWheel = nullptr;
  Object* pedals = nullptr;
  Object* steering = nullptr;
  Object* frontWheel = nullptr;
};

/// The groups one skin hangs on its mounts (one a mount it dresses), in mount order.
struct Dressing {
  std::vector<Object*> groups;
  /// Where a hat sits on this head, from the head's joint.
  glm::vec3 hatPosition{0.0f, 0.34f, 0.0f};
};

/// Dresses a body as the character skin `name`: suit, hands, shoes, head and the headgear its
/// name promises. Unknown names get a plain rider in colours picked by the name.
Dressing DressCharacter(const BodyMounts& body, const std::string& name);
/// Builds the bicycle skin `name` on its mounts: frame, saddle, handlebar, spoked wheels, crank.
Dressing DressBike(const BikeMounts& bike, const std::string& name);
/// Builds the jetpack skin `name` on `root`, its straps at the origin and its nozzles below.
/// Returns the point below the nozzles where the flames come out.
glm::vec3 DressJetpack(Object& root, const std::string& name);
/// Builds the hat `name` on `root`, its brim at the origin.
void DressHat(Object& root, const std::string& name);

}  // namespace zv
