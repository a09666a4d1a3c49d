/*
 * Builds the looks of characters, bicycles, jetpacks and hats out of boxes, spheres, cylinders and
 * capsules, chosen by the skin's name. A name first becomes a palette and a few proportions,
 * either from values written here or from SkinColoursOf, so an unknown name still gets a complete
 * look. Characters and bicycles are spread over several mounts: each mount that exists gets one
 * group, which is recorded in the returned Dressing. Jetpacks and hats go straight under the root
 * they are given. In all of them y is up, x is sideways and +z is the front, and part positions
 * are relative to their mount or root.
 */
#include "content/SkinLooks.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "content/DisplayModels.h"
#include "platform/core/Object.h"
#include "platform/render/MeshBuilders.h"

namespace zv {

namespace {

using Shape = MeshRenderer::Shape;
using glm::vec3;
using glm::vec4;

constexpr vec4 kSkinTone{0.96f, 0.76f, 0.60f, 1.0f};
constexpr vec4 kDark{0.13f, 0.13f, 0.16f, 1.0f};
constexpr vec4 kMetal{0.78f, 0.80f, 0.85f, 1.0f};
constexpr vec4 kSteel{0.55f, 0.58f, 0.64f, 1.0f};
constexpr vec4 kBrown{0.42f, 0.25f, 0.13f, 1.0f};
constexpr vec4 kWhite{0.95f, 0.95f, 0.97f, 1.0f};
constexpr vec4 kRed{0.90f, 0.18f, 0.16f, 1.0f};
constexpr vec4 kGold{0.98f, 0.76f, 0.18f, 1.0f};
constexpr vec4 kTyre{0.12f, 0.12f, 0.14f, 1.0f};

// Chooses the head in Head and Headgear and the extras in Torso. A new value without a case of its
// own in Headgear gets a bare head without eyes.
enum class Gear { Hair, Racer, Astronaut, Ninja, Robot, Pirate, Knight, Alien, Clown };

/// How one character skin looks.
struct Look {
  // The entries below use designated initialisers, which must follow the order of declaration, so
  // moving a field here means reordering them. Shirt, trousers and emblem have no default colour
  // and have to be given in each look.
  vec4 shirt;
  vec4 pants;
  vec4 gloves = kDark;
  vec4 shoes = kDark;
  vec4 skin = kSkinTone;
  vec4 belt = kDark;
  vec4 emblem;
  Gear gear = Gear::Hair;
  // The main and second colours of the headgear; for Gear::Hair the first is the colour of the
  // hair.
  vec4 gearColor = kBrown;
  vec4 gearAccent = kDark;
  // Stretches the shoe in width and length but not in height, so the sole stays at the same level.
  float shoeScale = 1.0f;
};

/// `c` darkened: its own share and the dark's share, opaque.
vec4 TowardDark(vec4 c, float own, float dark) {
  // The shares are not normalised and the sum mixes alpha as well, so alpha is set back to 1
  // afterwards. For kRed with 0.8 and 0.2 the red channel is 0.9 * 0.8 + 0.13 * 0.2 = 0.746.
  vec4 mixed = c * own + kDark * dark;
  mixed.a = 1.0f;
  return mixed;
}

// Being constexpr, these are ready before the table below, whose entries partly depend on a call
// to TowardDark at start-up.
constexpr vec4 kOrange{0.98f, 0.55f, 0.12f, 1.0f};
constexpr vec4 kNinjaBlack{0.14f, 0.14f, 0.20f, 1.0f};
constexpr vec4 kGlowCyan{0.20f, 0.85f, 0.95f, 1.0f};
constexpr vec4 kAlienGreen{0.45f, 0.88f, 0.35f, 1.0f};

/// The characters with a look of their own; every other name is dressed in colours picked by it.
const struct {
  // Compared exactly, capitals included; the first match wins.
  const char* name;
  Look look;
} kNamedLooks[] = {
    {"Rookie",
     {.shirt = {0.98f, 0.45f, 0.12f, 1.0f},
      .pants = {0.20f, 0.34f, 0.68f, 1.0f},
      .gloves = kSkinTone,
      .emblem = kWhite}},
    {"Racer",
     {.shirt = kRed,
      .pants = TowardDark(kRed, 0.8f, 0.2f),
      .gloves = kWhite,
      .emblem = kWhite,
      .gear = Gear::Racer,
      .gearColor = kRed,
      .gearAccent = kWhite}},
    {"Astronaut",
     {.shirt = kWhite,
      .pants = {0.85f, 0.86f, 0.90f, 1.0f},
      .gloves = kOrange,
      .shoes = kOrange,
      .belt = kOrange,
      .emblem = {0.20f, 0.45f, 0.95f, 1.0f},
      .gear = Gear::Astronaut,
      .gearColor = kWhite,
      .gearAccent = {0.95f, 0.70f, 0.20f, 1.0f}}},
    {"Ninja",
     {.shirt = kNinjaBlack,
      .pants = kNinjaBlack,
      .gloves = kNinjaBlack,
      .shoes = {0.08f, 0.08f, 0.10f, 1.0f},
      .belt = kRed,
      .emblem = kRed,
      .gear = Gear::Ninja,
      .gearColor = kNinjaBlack,
      .gearAccent = kRed}},
    {"Robot",
     {.shirt = kMetal,
      .pants = kSteel,
      .gloves = kSteel,
      .shoes = {0.35f, 0.37f, 0.42f, 1.0f},
      .skin = kMetal,
      .belt = kGlowCyan,
      .emblem = kGlowCyan,
      .gear = Gear::Robot,
      .gearColor = kMetal,
      .gearAccent = {0.20f, 0.90f, 1.0f, 1.0f}}},
    {"Pirate",
     {.shirt = kWhite,
      .pants = {0.30f, 0.20f, 0.12f, 1.0f},
      .gloves = kSkinTone,
      .belt = kRed,
      .emblem = kRed,
      .gear = Gear::Pirate,
      .gearColor = kDark,
      .gearAccent = kGold}},
    {"Knight",
     {.shirt = kMetal,
      .pants = kSteel,
      .gloves = kSteel,
      .shoes = kSteel,
      .belt = kBrown,
      .emblem = kRed,
      .gear = Gear::Knight,
      .gearColor = kMetal,
      .gearAccent = kRed}},
    {"Alien",
     {.shirt = {0.55f, 0.25f, 0.80f, 1.0f},
      .pants = {0.40f, 0.18f, 0.62f, 1.0f},
      .gloves = kAlienGreen,
      .skin = kAlienGreen,
      .belt = kAlienGreen,
      .emblem = kAlienGreen,
      .gear = Gear::Alien,
      .gearColor = kAlienGreen,
      .gearAccent = {0.98f, 0.90f, 0.25f, 1.0f}}},
    {"Clown",
     {.shirt = {0.98f, 0.82f, 0.15f, 1.0f},
      .pants = {0.20f, 0.45f, 0.95f, 1.0f},
      .gloves = kWhite,
      .shoes = kRed,
      .skin = kWhite,
      .belt = kRed,
      .emblem = kRed,
      .gear = Gear::Clown,
      .gearColor = {0.98f, 0.45f, 0.10f, 1.0f},
      .gearAccent = kRed,
      .shoeScale = 1.35f}},
};

// Returns a copy, so a caller may change its look without touching the table. A name that isn't
// listed gets its main colour as the shirt, a darkened accent as trousers, the pure accent as the
// emblem, and brown hair from the defaults.
Look LookOf(const std::string& name) {
  for (const auto& named : kNamedLooks) {
    if (name == named.name) return named.look;
  }
  const SkinColours c = SkinColoursOf(name);
  return {.shirt = c.main, .pants = TowardDark(c.accent, 0.7f, 0.3f), .emblem = c.accent};
}

/// A part of one colour.
Object& Part(Object& parent, const char* name, Shape shape, vec3 at, vec3 size, vec4 color,
             vec3 euler = vec3(0.0f)) {
  return AddMesh(parent, name, shape, at, size, Paint(color), euler);
}

/// A rounded part: a sphere stretched to `size` (its diameters) by its object's scale.
Object& Blob(Object& parent, const char* name, vec3 at, vec3 size, vec4 color,
             vec3 euler = vec3(0.0f)) {
  // The mesh is a unit sphere and the stretching sits in the transform, so anything parented to
  // the returned object would be stretched too.
  Object& o = Part(parent, name, Shape::Sphere, at, vec3(1.0f), color, euler);
  o.transform().SetLocalScale(size);
  return o;
}

/// A tube of `width` from `a` to `b`, both in the y-z plane of `parent` (x is kept from `a`).
Object& Tube(Object& parent, const char* name, vec3 a, vec3 b, float width, vec4 color,
             Shape shape = Shape::Cylinder) {
  // The shape's long axis is y, and a turn about x by atan2(dz, dy) lays it along the line from a
  // to b. From (0, 0.17, -0.16) to (0, 0.3, 0.4) the length is about 0.575 and the pitch about 77
  // degrees. Both ends need the same x: a difference would lengthen the tube without tilting it
  // that way.
  const vec3 d = b - a;
  const float length = glm::length(d);
  const float pitch = glm::degrees(std::atan2(d.z, d.y));
  return Part(parent, name, shape, (a + b) * 0.5f, {width, length, width}, color,
              {pitch, 0.0f, 0.0f});
}

/// An empty group for one skin on one mount.
Object& Group(Object& mount, const std::string& name, Dressing& dressing) {
  // Recording the group is what lets the caller reach the parts of a skin as a whole; parts added
  // to the mount directly would be missed.
  Object& g = mount.scene().CreateObject(name, &mount);
  dressing.groups.push_back(&g);
  return g;
}

void Eyes(Object& head, float y, float z, vec3 size, vec4 color) {
  // One eye on each side of the middle. Callers pick z so that the eyes break through the front of
  // the head or the mask.
  for (const float side : {-1.0f, 1.0f}) Blob(head, "Eye", {0.065f * side, y, z}, size, color);
}

/// A robot's head is a box with its visor, bolts and antenna; returns where a hat sits.
vec3 RobotHead(Object& g, const Look& l) {
  // The box ends at z = 0.15. The visor and the mouth are centred at 0.152, so they stand out of
  // the front instead of flickering in the same plane.
  Part(g, "HeadBox", Shape::Box, {0.0f, 0.17f, 0.0f}, {0.32f, 0.29f, 0.30f}, l.gearColor);
  Part(g, "Visor", Shape::Box, {0.0f, 0.19f, 0.152f}, {0.25f, 0.08f, 0.03f}, l.gearAccent);
  Part(g, "Mouth", Shape::Box, {0.0f, 0.09f, 0.152f}, {0.14f, 0.03f, 0.02f}, kDark);
  for (const float side : {-1.0f, 1.0f}) {
    // A quarter turn about z lays the cylinder's axis along x, so the bolt points out of the side
    // of the head.
    Part(g, "Bolt", Shape::Cylinder, {0.17f * side, 0.17f, 0.0f}, {0.08f, 0.05f, 0.08f}, kSteel,
         {0.0f, 0.0f, 90.0f});
  }
  Part(g, "Antenna", Shape::Cylinder, {0.0f, 0.37f, 0.0f}, {0.025f, 0.14f, 0.025f}, kSteel);
  Blob(g, "AntennaTip", {0.0f, 0.45f, 0.0f}, vec3(0.08f), kRed);
  // The box's top is at 0.17 + 0.145 = 0.315, so a hat rests just on it and the antenna pokes up
  // through the hat.
  return {0.0f, 0.32f, 0.0f};
}

/// An alien's head is big, with dark eyes and feelers; returns where a hat sits.
vec3 AlienHead(Object& g, const Look& l) {
  // The top of this head is at 0.21 + 0.21 = 0.42, which is the hat height returned below.
  Blob(g, "HeadBig", {0.0f, 0.21f, 0.0f}, {0.36f, 0.42f, 0.36f}, l.skin);
  Eyes(g, 0.21f, 0.15f, {0.1f, 0.13f, 0.06f}, kDark);
  for (const float side : {-1.0f, 1.0f}) {
    // A negative turn about z leans the top towards +x, so multiplying by side makes both feelers
    // spread outwards. The upper end of a feeler 0.16 long comes to about (0.107, 0.535), where
    // its tip is placed.
    Part(g, "Feeler", Shape::Cylinder, {0.08f * side, 0.46f, -0.02f}, {0.025f, 0.16f, 0.025f},
         l.skin, {0.0f, 0.0f, -20.0f * side});
    Blob(g, "FeelerTip", {0.11f * side, 0.54f, -0.02f}, vec3(0.07f), l.gearAccent);
  }
  return {0.0f, 0.42f, 0.0f};
}

/// What the name promises on a plain round head; returns where a hat sits.
vec3 Headgear(Object& g, const Look& l) {
  // Each case adds its parts over the round head that Head has already made, and returns its own
  // hat height because helmets and hair raise the top by different amounts. Anyone changing the
  // size of a headgear should adjust that height with it.
  switch (l.gear) {
    case Gear::Hair:
      Eyes(g, 0.19f, 0.155f, vec3(0.05f), kDark);
      // Set 0.03 towards the back, so the hair covers the crown and leaves the face free.
      Blob(g, "Hair", {0.0f, 0.26f, -0.03f}, {0.36f, 0.2f, 0.35f}, l.gearColor);
      return {0.0f, 0.33f, 0.0f};
    case Gear::Racer:
      // A full-face helmet with its visor and a stripe over the top.
      Blob(g, "Helmet", {0.0f, 0.19f, 0.0f}, {0.42f, 0.42f, 0.42f}, l.gearColor);
      // The helmet is wider than the head in every direction and hides it, so no eyes are made in
      // this case.
      Blob(g, "Visor", {0.0f, 0.18f, 0.13f}, {0.3f, 0.12f, 0.16f}, kDark);
      Part(g, "Stripe", Shape::Box, {0.0f, 0.36f, 0.0f}, {0.08f, 0.06f, 0.34f}, l.gearAccent);
      return {0.0f, 0.38f, 0.0f};
    case Gear::Astronaut:
      Blob(g, "Helmet", {0.0f, 0.18f, 0.0f}, {0.48f, 0.48f, 0.48f}, l.gearColor);
      // The visor reaches z = 0.14 + 0.12 = 0.26 while the helmet ends at 0.24, so it bulges out
      // of the front.
      Blob(g, "Visor", {0.0f, 0.18f, 0.14f}, {0.34f, 0.26f, 0.24f}, l.gearAccent);
      Part(g, "Collar", Shape::Cylinder, {0.0f, -0.04f, 0.0f}, {0.36f, 0.08f, 0.36f}, kSteel);
      return {0.0f, 0.41f, 0.0f};
    case Gear::Ninja:
      Blob(g, "Hood", {0.0f, 0.18f, -0.01f}, {0.37f, 0.38f, 0.36f}, l.gearColor);
      // The hood encloses the head, so the strip of face is a separate box in front of it, and the
      // eyes sit at that box's front face, 0.165 + 0.02 = 0.185.
      Part(g, "EyeSlit", Shape::Box, {0.0f, 0.2f, 0.165f}, {0.24f, 0.07f, 0.04f}, kSkinTone);
      Eyes(g, 0.2f, 0.185f, vec3(0.04f), kDark);
      Part(g, "Headband", Shape::Cylinder, {0.0f, 0.27f, -0.01f}, {0.38f, 0.05f, 0.37f},
           l.gearAccent);
      for (const float side : {-1.0f, 1.0f}) {
        Part(g, "BandTail", Shape::Box, {0.05f * side, 0.2f, -0.22f}, {0.05f, 0.16f, 0.02f},
             l.gearAccent, {-30.0f, 0.0f, 15.0f * side});
      }
      return {0.0f, 0.35f, 0.0f};
    case Gear::Pirate:
      Eyes(g, 0.19f, 0.155f, vec3(0.05f), kDark);
      Part(g, "EyePatch", Shape::Box, {0.065f, 0.19f, 0.16f}, {0.09f, 0.08f, 0.03f}, kDark);
      Part(g, "PatchStrap", Shape::Box, {0.0f, 0.23f, 0.155f}, {0.32f, 0.02f, 0.02f}, kDark,
           {0.0f, 0.0f, -18.0f});
      Blob(g, "Beard", {0.0f, 0.06f, 0.1f}, {0.26f, 0.14f, 0.16f}, kBrown);
      // A tricorn: a wide brim folded up at three sides, a round crown, a gold edge.
      Part(g, "Brim", Shape::Cylinder, {0.0f, 0.31f, 0.0f}, {0.52f, 0.04f, 0.52f}, l.gearColor);
      Part(g, "BrimEdge", Shape::Cylinder, {0.0f, 0.3f, 0.0f}, {0.54f, 0.02f, 0.54f}, l.gearAccent);
      // The folds stand 120 degrees apart on a circle of radius 0.21, the first at the front, each
      // turned by its own angle so that it follows the brim. The second, for example, is at x =
      // 0.18 and z = -0.105.
      for (int k = 0; k < 3; ++k) {
        const float a = glm::radians(120.0f * static_cast<float>(k));
        Part(g, "Fold", Shape::Box, {0.21f * std::sin(a), 0.37f, 0.21f * std::cos(a)},
             {0.3f, 0.12f, 0.04f}, l.gearColor, {-20.0f, glm::degrees(a), 0.0f});
      }
      Blob(g, "Crown", {0.0f, 0.38f, 0.0f}, {0.3f, 0.2f, 0.3f}, l.gearColor);
      // The emblem sits at z = 0.23, just ahead of the front fold at 0.21.
      Blob(g, "Skull", {0.0f, 0.36f, 0.23f}, vec3(0.06f), kWhite);
      return {0.0f, 0.45f, 0.0f};
    case Gear::Knight:
      // A great helm with a cross slit and a red plume.
      Part(g, "Helm", Shape::Cylinder, {0.0f, 0.19f, 0.0f}, {0.4f, 0.4f, 0.4f}, l.gearColor);
      Blob(g, "HelmTop", {0.0f, 0.39f, 0.0f}, {0.4f, 0.12f, 0.4f}, l.gearColor);
      Part(g, "Slit", Shape::Box, {0.0f, 0.22f, 0.2f}, {0.28f, 0.035f, 0.03f}, kDark);
      Part(g, "SlitDown", Shape::Box, {0.0f, 0.16f, 0.2f}, {0.035f, 0.13f, 0.03f}, kDark);
      Blob(g, "Plume", {0.0f, 0.5f, -0.06f}, {0.08f, 0.2f, 0.26f}, l.gearAccent,
           {-25.0f, 0.0f, 0.0f});
      return {0.0f, 0.44f, 0.0f};
    case Gear::Clown:
      Eyes(g, 0.2f, 0.155f, vec3(0.05f), kDark);
      Blob(g, "Nose", {0.0f, 0.15f, 0.18f}, vec3(0.1f), l.gearAccent);
      Part(g, "Smile", Shape::Box, {0.0f, 0.08f, 0.155f}, {0.16f, 0.03f, 0.03f}, kRed);
      for (const float side : {-1.0f, 1.0f}) {
        // The puffs sit at the sides and a flatter tuft on top, so a hat can rest low between
        // them.
        Blob(g, "HairPuff", {0.17f * side, 0.2f, -0.03f}, vec3(0.2f), l.gearColor);
      }
      Blob(g, "HairTop", {0.0f, 0.32f, -0.04f}, {0.2f, 0.12f, 0.2f}, l.gearColor);
      return {0.0f, 0.36f, 0.0f};
    // Robot and alien heads are made before Headgear is reached, so through Head this serves only
    // a gear without a case. The height is about the top of the bare head, 0.17 + 0.175.
    default:
      return {0.0f, 0.34f, 0.0f};
  }
}

/// The head and what the name promises on it; returns where a hat sits.
vec3 Head(Object& g, const Look& l) {
  // These two replace the round head, so they have to return before it is made; otherwise it would
  // stick out through the robot's box.
  if (l.gear == Gear::Robot) return RobotHead(g, l);
  if (l.gear == Gear::Alien) return AlienHead(g, l);
  Blob(g, "Head", {0.0f, 0.17f, 0.0f}, {0.34f, 0.35f, 0.33f}, l.skin);
  return Headgear(g, l);
}

// The body is the same for all looks and the extras are laid over it by gear. The spine mount is
// at the bottom of the torso, which reaches from about -0.02 to 0.56, where the neck begins.
void Torso(Object& g, const Look& l) {
  Blob(g, "Torso", {0.0f, 0.27f, 0.0f}, {0.42f, 0.58f, 0.3f}, l.shirt);
  Blob(g, "Chest", {0.0f, 0.36f, 0.02f}, {0.44f, 0.3f, 0.3f}, l.shirt);
  // Turned by 45 degrees, the square stands on its corner as a diamond on the chest.
  Part(g, "Emblem", Shape::Box, {0.0f, 0.33f, 0.15f}, {0.14f, 0.14f, 0.03f}, l.emblem,
       {0.0f, 0.0f, 45.0f});
  for (const float side : {-1.0f, 1.0f}) {
    Blob(g, "Shoulder", {0.2f * side, 0.47f, 0.0f}, vec3(0.17f), l.shirt);
  }
  Part(g, "Neck", Shape::Cylinder, {0.0f, 0.56f, 0.0f}, {0.12f, 0.1f, 0.12f}, l.skin);
  if (l.gear == Gear::Clown) {
    for (const float y : {0.18f, 0.38f}) Blob(g, "Dot", {0.08f, y, 0.14f}, vec3(0.08f), kRed);
    Blob(g, "Dot", {-0.09f, 0.27f, 0.14f}, vec3(0.08f), {0.2f, 0.45f, 0.95f, 1.0f});
    Blob(g, "Ruff", {0.0f, 0.54f, 0.0f}, {0.36f, 0.08f, 0.3f}, kWhite);
  }
  if (l.gear == Gear::Pirate) {
    // The sash is 0.32 deep against the torso's 0.3, so a single box passes through the body and
    // shows at the front and at the back.
    Part(g, "Sash", Shape::Box, {0.0f, 0.27f, 0.0f}, {0.08f, 0.6f, 0.32f}, l.belt,
         {0.0f, 0.0f, 35.0f});
  }
  if (l.gear == Gear::Knight) {
    Part(g, "Tabard", Shape::Box, {0.0f, 0.22f, 0.15f}, {0.28f, 0.4f, 0.02f}, kWhite);
    // The tabard's front is at z = 0.16 and the bars of the cross end at 0.175, which keeps them
    // visible on top of it.
    Part(g, "CrossV", Shape::Box, {0.0f, 0.24f, 0.165f}, {0.06f, 0.3f, 0.02f}, l.gearAccent);
    Part(g, "CrossH", Shape::Box, {0.0f, 0.28f, 0.165f}, {0.22f, 0.06f, 0.02f}, l.gearAccent);
  }
  if (l.gear == Gear::Racer) {
    Part(g, "RaceStripe", Shape::Box, {0.0f, 0.3f, 0.0f}, {0.09f, 0.5f, 0.31f}, kWhite);
  }
}

}  // namespace

// Each mount may be null and is then skipped, so a partial body can be dressed too. All groups of
// one call carry the same name, made from the skin's. Parts of the arms and legs have negative y
// because each mount is the joint at the upper end of its limb.
Dressing DressCharacter(const BodyMounts& body, const std::string& name) {
  const Look l = LookOf(name);
  Dressing d;
  const std::string tag = "Outfit_" + name;
  if (body.spine) Torso(Group(*body.spine, tag, d), l);
  if (body.hips) {
    Object& g = Group(*body.hips, tag, d);
    Blob(g, "Hips", {0.0f, -0.01f, 0.0f}, {0.36f, 0.24f, 0.26f}, l.pants);
    Part(g, "Belt", Shape::Box, {0.0f, 0.08f, 0.0f}, {0.38f, 0.06f, 0.28f}, l.belt);
    Part(g, "Buckle", Shape::Box, {0.0f, 0.08f, 0.145f}, {0.08f, 0.06f, 0.02f}, kGold);
  }
  // The hat position is in the head mount's space and depends on the headgear. Without a head
  // mount it keeps the value that Dressing starts with.
  if (body.head) d.hatPosition = Head(Group(*body.head, tag, d), l);
  for (Object* arm : {body.upperArmL, body.upperArmR}) {
    if (arm)
      Part(Group(*arm, tag, d), "UpperArm", Shape::Capsule, {0.0f, -0.15f, 0.0f},
           {0.14f, 0.36f, 0.14f}, l.shirt);
  }
  for (Object* arm : {body.foreArmL, body.foreArmR}) {
    if (!arm) continue;
    Object& g = Group(*arm, tag, d);
    Part(g, "ForeArm", Shape::Capsule, {0.0f, -0.14f, 0.0f}, {0.12f, 0.3f, 0.12f}, l.shirt);
    // The hand lies beyond the end of the sleeve, on the same mount, so it moves with the forearm.
    Blob(g, "Hand", {0.0f, -0.31f, 0.01f}, {0.15f, 0.16f, 0.15f}, l.gloves);
  }
  for (Object* leg : {body.upperLegL, body.upperLegR}) {
    if (leg)
      Part(Group(*leg, tag, d), "Thigh", Shape::Capsule, {0.0f, -0.21f, 0.0f}, {0.18f, 0.5f, 0.18f},
           l.pants);
  }
  for (Object* leg : {body.lowerLegL, body.lowerLegR}) {
    if (!leg) continue;
    Object& g = Group(*leg, tag, d);
    Part(g, "Shin", Shape::Capsule, {0.0f, -0.2f, 0.0f}, {0.15f, 0.44f, 0.15f}, l.pants);
    // The shoe's centre moves forward with its scale, so it grows mostly at the toe: at 1.35 the
    // toe goes from z = 0.22 to about 0.30, the heel only from -0.10 to about -0.135.
    const float s = l.shoeScale;
    Blob(g, "Shoe", {0.0f, -0.43f, 0.06f * s}, {0.17f * s, 0.13f, 0.32f * s}, l.shoes);
  }
  return d;
}

namespace {

// Filled by position in BikeLookOf, so the order of these fields matters: swapping two floats
// would still compile and give a wrong bicycle.
struct BikeLook {
  vec4 frame;
  vec4 accent;
  float tyre = 0.06f;
  float tube = 0.05f;
  /// Handlebar: rise above the steering top and width.
  float barRise = 0.0f;
  // The full width from end to end; the grips are placed from half of it.
  float barWidth = 0.56f;
  bool longSeat = false;
};

BikeLook BikeLookOf(const std::string& name) {
  // The colours derived from the name are the starting point. The names below replace the whole
  // look, and any other name keeps these colours with the default proportions.
  const SkinColours c = SkinColoursOf(name);
  BikeLook b{c.main, c.accent};
  if (name == "Road") {
    b = {{0.15f, 0.55f, 0.95f, 1.0f}, kWhite, 0.045f, 0.045f, 0.0f, 0.5f, false};
  } else if (name == "Mountain") {
    b = {
        {0.25f, 0.75f, 0.30f, 1.0f}, {0.98f, 0.55f, 0.12f, 1.0f}, 0.1f, 0.07f, 0.05f, 0.66f, false};
  } else if (name == "Chopper") {
    b = {{0.62f, 0.28f, 0.85f, 1.0f}, kGold, 0.12f, 0.06f, 0.28f, 0.62f, true};
  }
  return b;
}

/// A spoked wheel on its hub: a ring of tyre segments, eight spokes and the hub along x.
void Wheel(Object& g, const BikeLook& b, vec4 rim) {
  constexpr int kSegments = 14;
  constexpr float kRadius = 0.32f;
  // The ring's circumference shared among 14 boxes is about 0.144 each. The extra 12 percent makes
  // them about 0.161 long, enough to cover the arc of 0.159 at the outer radius of 0.355, so no
  // gaps show between the segments.
  const float chord = glm::two_pi<float>() * kRadius / static_cast<float>(kSegments) * 1.12f;
  // One paint is made for the whole ring and passed to each segment, and the same is done for the
  // spokes.
  const auto tyre = Paint(kTyre);
  for (int k = 0; k < kSegments; ++k) {
    // The ring lies in the y-z plane, with k = 0 at the top. Turning each box about x by the same
    // angle that places it keeps its long side along the ring.
    const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(kSegments);
    AddMesh(g, "Tyre", Shape::Box, {0.0f, kRadius * std::cos(a), kRadius * std::sin(a)},
            {b.tyre, 0.07f, chord}, tyre, {glm::degrees(a), 0.0f, 0.0f});
  }
  const auto spoke = Paint(rim);
  // Each bar runs through the hub and counts as two spokes, so four bars at 0, 45, 90 and 135
  // degrees make the eight. A bar ends at radius 0.29, just inside the tyre, whose inner face is
  // at 0.285.
  for (int k = 0; k < 4; ++k) {
    AddMesh(g, "Spoke", Shape::Box, vec3(0.0f), {0.015f, kRadius * 2.0f - 0.06f, 0.015f}, spoke,
            {45.0f * static_cast<float>(k), 0.0f, 0.0f});
  }
  Part(g, "Hub", Shape::Cylinder, vec3(0.0f), {0.09f, 0.1f, 0.09f}, kMetal, {0.0f, 0.0f, 90.0f});
}

}  // namespace

// Dresses whichever mounts the bicycle has. Frame, steering, wheels and pedals get groups of their
// own, so each follows the movement of its mount.
Dressing DressBike(const BikeMounts& bike, const std::string& name) {
  const BikeLook b = BikeLookOf(name);
  Dressing d;
  const std::string tag = "BikeLook_" + name;
  if (bike.frame) {
    Object& g = Group(*bike.frame, tag, d);
    // Points of the frame in its own space (0.6 m above the ground).
    const vec3 rear{0.0f, -0.25f, -0.55f};
    // The wheels are built on their own mounts and nothing here reads where those are, so the rear
    // and front points have to agree with them. An axle at -0.25 and an outer tyre radius of 0.355
    // put the ground at about -0.6 in this space.
    const vec3 crank{0.0f, -0.25f, 0.0f};
    const vec3 seat{0.0f, 0.17f, -0.16f};
    const vec3 headTop{0.0f, 0.3f, 0.4f};
    const vec3 headBottom{0.0f, 0.12f, 0.45f};
    const vec3 front{0.0f, -0.25f, 0.55f};
    Tube(g, "TopTube", seat, headTop, b.tube, b.frame);
    Tube(g, "DownTube", crank, headBottom, b.tube * 1.2f, b.frame);
    Tube(g, "SeatTube", crank, seat, b.tube, b.frame);
    // Carried on 0.04 above the top tube's joint and made thicker than the other tubes, so that
    // both of them end inside it.
    Tube(g, "HeadTube", headBottom, headTop + vec3(0.0f, 0.04f, 0.0f), b.tube * 1.3f, b.accent);
    for (const float side : {-1.0f, 1.0f}) {
      // The same offset goes to both ends, which keeps the tube parallel to the y-z plane, as Tube
      // requires.
      const vec3 x{0.05f * side, 0.0f, 0.0f};
      Tube(g, "ChainStay", crank + x, rear + x, b.tube * 0.7f, b.frame);
      Tube(g, "SeatStay", seat + x, rear + x, b.tube * 0.7f, b.frame);
      // Wide tyres get a stouter fork: the mountain bike's is 0.07 * 1.2 = 0.084 thick, the road
      // bike's 0.045 * 0.8 = 0.036.
      Tube(g, "Fork", headBottom + x, front + x, b.tube * (b.tyre > 0.08f ? 1.2f : 0.8f), kMetal);
    }
    Tube(g, "SeatPost", seat, seat + vec3(0.0f, 0.1f, -0.03f), 0.035f, kMetal);
    if (b.longSeat) {
      // The long saddle reaches back to z = -0.51, where the backrest's tube starts at -0.5.
      Blob(g, "Saddle", {0.0f, 0.29f, -0.28f}, {0.16f, 0.08f, 0.46f}, b.accent);
      Tube(g, "SissyBar", {0.0f, 0.26f, -0.5f}, {0.0f, 0.55f, -0.56f}, 0.03f, kMetal);
    } else {
      Blob(g, "Saddle", {0.0f, 0.29f, -0.2f}, {0.14f, 0.07f, 0.28f}, kDark);
    }
    Part(g, "Chainring", Shape::Cylinder, {0.06f, -0.25f, 0.0f}, {0.18f, 0.02f, 0.18f}, kSteel,
         {0.0f, 0.0f, 90.0f});
  }
  if (bike.steering) {
    Object& g = Group(*bike.steering, tag, d);
    Tube(g, "Stem", vec3(0.0f), {0.0f, 0.04f + b.barRise, -0.06f}, 0.04f, kMetal);
    // The same height as the upper end of the stem, so the two meet. It is 0.04 on a road bike and
    // 0.32 on a chopper.
    const float y = 0.04f + b.barRise;
    Part(g, "Handlebar", Shape::Cylinder, {0.0f, y, -0.06f}, {0.035f, b.barWidth, 0.035f}, kMetal,
         {0.0f, 0.0f, 90.0f});
    for (const float side : {-1.0f, 1.0f}) {
      // Each grip is centred 0.04 in from the end of the bar, so it follows the bar's width.
      Part(g, "Grip", Shape::Capsule, {side * (b.barWidth * 0.5f - 0.04f), y, -0.06f},
           {0.05f, 0.12f, 0.05f}, b.accent, {0.0f, 0.0f, 90.0f});
    }
  }
  for (Object* wheel : {bike.rearWheel, bike.frontWheel}) {
    if (wheel) Wheel(Group(*wheel, tag, d), b, kMetal);
  }
  if (bike.pedals) {
    Object& g = Group(*bike.pedals, tag, d);
    Part(g, "Crank", Shape::Box, vec3(0.0f), {0.22f, 0.03f, 0.3f}, kSteel);
    for (const float side : {-1.0f, 1.0f}) {
      // The side is applied to both x and z, which puts the pedals at opposite ends of the crank:
      // the one at +x in front, the other behind.
      Part(g, "Pedal", Shape::Box, {0.13f * side, 0.0f, 0.15f * side}, {0.08f, 0.03f, 0.06f},
           kDark);
    }
  }
  return d;
}

// Adds the parts directly under root and returns a point on the middle line, 0.02 below the lower
// end of the nozzle or nozzles, in root's space. Names other than the three written here get the
// twin-tank shape in the colours derived from the name.
glm::vec3 DressJetpack(Object& root, const std::string& name) {
  const SkinColours c = SkinColoursOf(name);
  vec4 body = c.main;
  vec4 accent = c.accent;
  if (name == "Classic") {
    body = kMetal;
    accent = kRed;
  } else if (name == "Twin") {
    body = {0.98f, 0.78f, 0.16f, 1.0f};
    accent = kDark;
  } else if (name == "Rocket") {
    body = kWhite;
    accent = kRed;
  }
  // The straps' plate against the back, then what stands out behind it (-z).
  Part(root, "Plate", Shape::Box, {0.0f, 0.25f, 0.02f}, {0.4f, 0.46f, 0.06f}, accent);
  if (name == "Rocket") {
    // One big rocket: body, nose cone, fins and one nozzle.
    Part(root, "Body", Shape::Capsule, {0.0f, 0.26f, -0.16f}, {0.26f, 0.62f, 0.26f}, body);
    Part(root, "Band", Shape::Cylinder, {0.0f, 0.4f, -0.16f}, {0.27f, 0.08f, 0.27f}, accent);
    Blob(root, "Nose", {0.0f, 0.55f, -0.16f}, {0.16f, 0.18f, 0.16f}, accent);
    for (const float side : {-1.0f, 1.0f}) {
      Part(root, "Fin", Shape::Box, {0.16f * side, 0.04f, -0.16f}, {0.1f, 0.2f, 0.03f}, accent,
           {0.0f, 0.0f, 20.0f * side});
    }
    // The third fin points backwards; there is none at the front, where the plate lies against the
    // back.
    Part(root, "Fin", Shape::Box, {0.0f, 0.04f, -0.31f}, {0.03f, 0.2f, 0.1f}, accent,
         {-20.0f, 0.0f, 0.0f});
    Part(root, "Nozzle", Shape::Cylinder, {0.0f, -0.07f, -0.16f}, {0.16f, 0.1f, 0.16f}, kDark);
    return {0.0f, -0.14f, -0.16f};
  }
  // Half the distance between the tanks' centres. It has to exceed half a tank's thickness: 0.15
  // with tanks of 0.24 leaves a gap of 0.06, and 0.12 with tanks of 0.2 leaves 0.04.
  const float width = name == "Twin" ? 0.15f : 0.12f;
  const float tank = name == "Twin" ? 0.24f : 0.2f;
  for (const float side : {-1.0f, 1.0f}) {
    Part(root, "Tank", Shape::Capsule, {width * side, 0.27f, -0.12f}, {tank, 0.54f, tank}, body);
    // A hundredth wider than the tank, so the band shows around it.
    Part(root, "TankBand", Shape::Cylinder, {width * side, 0.36f, -0.12f},
         {tank + 0.01f, 0.05f, tank + 0.01f}, accent);
    Part(root, "Nozzle", Shape::Cylinder, {width * side, -0.02f, -0.12f},
         {tank * 0.6f, 0.1f, tank * 0.6f}, kDark);
    if (name == "Twin") {
      Part(root, "Fin", Shape::Box, {(width + 0.14f) * side, 0.1f, -0.12f}, {0.1f, 0.22f, 0.03f},
           accent, {0.0f, 0.0f, 25.0f * side});
    }
  }
  Part(root, "Valve", Shape::Cylinder, {0.0f, 0.5f, -0.1f}, {0.06f, 0.1f, 0.06f}, accent);
  return {0.0f, -0.09f, -0.12f};
}

// The parts are laid out around root's origin, which is where the hat meets the head, so root
// belongs at the hat position of the headgear. An unknown name gives a plain brimmed hat in that
// name's colours, never an empty root.
void DressHat(Object& root, const std::string& name) {
  if (name == "Cap") {
    Blob(root, "CapCrown", {0.0f, 0.02f, -0.01f}, {0.34f, 0.18f, 0.34f}, kRed);
    Part(root, "CapPeak", Shape::Box, {0.0f, -0.01f, 0.2f}, {0.26f, 0.025f, 0.16f}, kRed,
         {-8.0f, 0.0f, 0.0f});
    Blob(root, "CapButton", {0.0f, 0.11f, -0.01f}, vec3(0.05f), kWhite);
  } else if (name == "Helmet") {
    Blob(root, "HelmetShell", {0.0f, 0.0f, -0.01f}, {0.4f, 0.28f, 0.42f},
         {0.2f, 0.5f, 0.95f, 1.0f});
    for (const float side : {-1.0f, 1.0f}) {
      Part(root, "Vent", Shape::Box, {0.07f * side, 0.12f, 0.0f}, {0.04f, 0.04f, 0.3f}, kWhite);
    }
  } else if (name == "TopHat") {
    Part(root, "HatBrim", Shape::Cylinder, {0.0f, -0.02f, 0.0f}, {0.44f, 0.03f, 0.44f}, kDark);
    Part(root, "HatTube", Shape::Cylinder, {0.0f, 0.15f, 0.0f}, {0.28f, 0.32f, 0.28f}, kDark);
    // Slightly wider than the tube, 0.29 against 0.28, so the band isn't buried in it.
    Part(root, "HatBand", Shape::Cylinder, {0.0f, 0.03f, 0.0f}, {0.29f, 0.06f, 0.29f}, kRed);
  } else if (name == "Crown") {
    Part(root, "CrownRing", Shape::Cylinder, {0.0f, 0.03f, 0.0f}, {0.3f, 0.1f, 0.3f}, kGold);
    for (int k = 0; k < 5; ++k) {
      // Five points 72 degrees apart, the first at the front above the jewel. The roll of 45
      // degrees sets each box on its corner, so it ends in a tip.
      const float a = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
      Part(root, "CrownPoint", Shape::Box, {0.13f * std::sin(a), 0.12f, 0.13f * std::cos(a)},
           {0.07f, 0.1f, 0.07f}, kGold, {0.0f, glm::degrees(a), 45.0f});
    }
    Blob(root, "CrownJewel", {0.0f, 0.04f, 0.155f}, vec3(0.06f), kRed);
  } else if (name == "Halo") {
    for (int k = 0; k < 10; ++k) {
      const float a = glm::two_pi<float>() * static_cast<float>(k) / 10.0f;
      Part(root, "HaloRing", Shape::Box, {0.17f * std::sin(a), 0.16f, 0.17f * std::cos(a)},
           {0.12f, 0.03f, 0.04f}, {1.0f, 0.92f, 0.4f, 1.0f}, {0.0f, glm::degrees(a) + 90.0f, 0.0f});
    }
  } else if (name == "Horns") {
    for (const float side : {-1.0f, 1.0f}) {
      // The base leans outwards by 30 degrees and the tip by only 10, and the two overlap, so
      // together they read as one horn curving upwards.
      Part(root, "HornBase", Shape::Capsule, {0.12f * side, 0.0f, 0.02f}, {0.08f, 0.14f, 0.08f},
           kRed, {0.0f, 0.0f, -30.0f * side});
      Part(root, "HornTip", Shape::Capsule, {0.17f * side, 0.08f, 0.02f}, {0.05f, 0.12f, 0.05f},
           kRed, {0.0f, 0.0f, -10.0f * side});
    }
  } else {
    const SkinColours c = SkinColoursOf(name);
    Part(root, "HatBrim", Shape::Cylinder, {0.0f, -0.02f, 0.0f}, {0.42f, 0.03f, 0.42f}, c.main);
    Blob(root, "HatCrown", {0.0f, 0.05f, 0.0f}, {0.32f, 0.2f, 0.32f}, c.main);
    Part(root, "HatBand", Shape::Cylinder, {0.0f, 0.02f, 0.0f}, {0.33f, 0.04f, 0.33f}, c.accent);
  }
}

}  // namespace zv
