/*
 * Assembles the visible shapes of the track's obstacles from coloured boxes, cylinders, cones,
 * spheres and bars. DressObstacle picks a static model by name and hands it the size of its solid
 * box, from which most measurements are derived, with y = 0 as the ground. The bike, its rider and
 * the springboard use fixed coordinates instead, which have to agree with each other and with the
 * pivots and colliders that ObstacleTemplates.cpp sets up. The rider approaches from -z, so that
 * side is the front of a model.
 */
#include "content/ObstacleModels.h"

#include <array>

#include "content/LowPoly.h"
#include "platform/core/Object.h"

namespace zv {
namespace {

using Shape = MeshRenderer::Shape;
using glm::vec3;
using glm::vec4;

constexpr vec4 kHay{0.93f, 0.78f, 0.36f, 1.0f};
constexpr vec4 kHayEnd{0.98f, 0.87f, 0.52f, 1.0f};
constexpr vec4 kTwine{0.70f, 0.50f, 0.22f, 1.0f};
constexpr vec4 kCrateWood{0.82f, 0.60f, 0.34f, 1.0f};
constexpr vec4 kCrateFrame{0.58f, 0.38f, 0.20f, 1.0f};
constexpr vec4 kDrum{0.82f, 0.22f, 0.18f, 1.0f};
constexpr vec4 kDrumRing{0.56f, 0.14f, 0.12f, 1.0f};
constexpr vec4 kSignalYellow{1.0f, 0.80f, 0.12f, 1.0f};
constexpr vec4 kSteel{0.80f, 0.82f, 0.86f, 1.0f};
constexpr vec4 kDarkSteel{0.34f, 0.35f, 0.38f, 1.0f};
constexpr vec4 kDarkWood{0.40f, 0.27f, 0.16f, 1.0f};
constexpr vec4 kNearBlack{0.12f, 0.12f, 0.14f, 1.0f};
constexpr vec4 kCactus{0.28f, 0.60f, 0.30f, 1.0f};
constexpr vec4 kCactusTip{0.36f, 0.70f, 0.34f, 1.0f};
constexpr vec4 kBlossom{0.98f, 0.42f, 0.62f, 1.0f};
constexpr vec4 kSand{0.90f, 0.80f, 0.58f, 1.0f};
constexpr vec4 kTyre{0.14f, 0.14f, 0.16f, 1.0f};
constexpr vec4 kRim{0.72f, 0.74f, 0.78f, 1.0f};
constexpr vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};
constexpr vec4 kShorts{0.18f, 0.20f, 0.30f, 1.0f};
constexpr vec4 kWhite{0.97f, 0.97f, 0.97f, 1.0f};
constexpr vec4 kBoardRed{0.90f, 0.24f, 0.20f, 1.0f};
constexpr vec4 kBoardWood{0.88f, 0.64f, 0.36f, 1.0f};

const std::shared_ptr<Material>& P(vec4 c) { return SharedPaint(c); }

/// A round bale lying across the track, tied with two bands of twine.
void HayBale(Object& body, vec3 size) {
  // The 0.04 leaves room for the twine, which is that much thicker than the bale: a 1.5 high bale
  // gets d = 1.46 and its bands reach exactly 1.5.
  const float d = std::min(size.y, size.z) - 0.04f;
  // A cylinder's length runs along its own y, so this quarter turn about z lays it across the
  // track; the length therefore stays in the y slot of each size below.
  const vec3 axis{0.0f, 0.0f, 90.0f};
  const float y = size.y * 0.5f;
  Piece(body, "Bale", Shape::Cylinder, {0.0f, y, 0.0f}, {d, size.x - 0.04f, d}, P(kHay), axis);
  for (const float x : {-0.3f * size.x, 0.3f * size.x}) {
    Piece(body, "BaleTwine", Shape::Cylinder, {x, y, 0.0f}, {d + 0.04f, 0.07f, d + 0.04f},
          P(kTwine), axis);
  }
  // The end discs start where the bale stops: with size.x = 2 the bale ends at 0.98 and the disc
  // fills 0.98 to 1.0, flush with the solid box.
  for (const float x : {-0.5f * size.x + 0.01f, 0.5f * size.x - 0.01f}) {
    Piece(body, "BaleEnd", Shape::Cylinder, {x, y, 0.0f}, {d * 0.8f, 0.02f, d * 0.8f}, P(kHayEnd),
          axis);
  }
}

/// A wooden crate: planked sides inside a darker frame, a brace across each side.
void Crate(Object& body, vec3 size) {
  const vec3 h = size * 0.5f;
  const float t = 0.16f;
  // Shrinking the sides by 0.14 sinks each face 0.07 behind the frame, which makes the posts and
  // rims stand out.
  Piece(body, "CrateSides", Shape::Box, {0.0f, h.y, 0.0f}, size - vec3(0.14f), P(kCrateWood));
  for (const float x : {-h.x + t * 0.5f, h.x - t * 0.5f}) {
    for (const float z : {-h.z + t * 0.5f, h.z - t * 0.5f}) {
      Piece(body, "CratePost", Shape::Box, {x, h.y, z}, {t, size.y, t}, P(kCrateFrame));
    }
  }
  for (const float y : {t * 0.5f, size.y - t * 0.5f}) {
    for (const float s : {-1.0f, 1.0f}) {
      Piece(body, "CrateRim", Shape::Box, {0.0f, y, s * (h.z - t * 0.5f)}, {size.x, t, t},
            P(kCrateFrame));
      Piece(body, "CrateRim", Shape::Box, {s * (h.x - t * 0.5f), y, 0.0f}, {t, t, size.z},
            P(kCrateFrame));
    }
  }
  // For the 1.5 cube this gives 2.12 - 0.32 = 1.80, so the ends of a brace stop inside the posts
  // instead of poking through the corners. The fixed 45 degrees and the use of x and y alone suit
  // a crate with equal sides only.
  const float diagonal = glm::length(glm::vec2(size.x, size.y)) - 2.0f * t;
  for (const float s : {-1.0f, 1.0f}) {
    // The brace lies between the two depths: on the 1.5 crate it spans 0.67 to 0.73, in front of
    // the planks at 0.68 and behind the frame at 0.75, so no two faces coincide and flicker.
    Piece(body, "CrateBrace", Shape::Box, {0.0f, h.y, s * (h.z - 0.05f)}, {0.14f, diagonal, 0.06f},
          P(kCrateFrame), {0.0f, 0.0f, 45.0f * s});
    Piece(body, "CrateBrace", Shape::Box, {s * (h.x - 0.05f), h.y, 0.0f}, {0.06f, diagonal, 0.14f},
          P(kCrateFrame), {45.0f * s, 0.0f, 0.0f});
  }
}

/// A red oil drum with a yellow band, its rings and its lid.
void Barrel(Object& body, vec3 size) {
  const float d = std::min(size.x, size.z);
  Piece(body, "Drum", Shape::Cylinder, {0.0f, size.y * 0.5f, 0.0f},
        {d - 0.06f, size.y - 0.04f, d - 0.06f}, P(kDrum));
  // Three widths keep the layers apart: rings at d, the yellow band at d - 0.03 and the drum at d
  // - 0.06.
  for (const float k : {0.17f, 0.83f}) {
    Piece(body, "DrumRing", Shape::Cylinder, {0.0f, size.y * k, 0.0f}, {d, 0.08f, d}, P(kDrumRing));
  }
  Piece(body, "DrumBand", Shape::Cylinder, {0.0f, size.y * 0.5f, 0.0f},
        {d - 0.03f, 0.3f, d - 0.03f}, P(kSignalYellow));
  Piece(body, "DrumLid", Shape::Cylinder, {0.0f, size.y - 0.02f, 0.0f}, {d * 0.8f, 0.02f, d * 0.8f},
        P(kDarkSteel));
  Piece(body, "DrumBung", Shape::Cylinder, {d * 0.25f, size.y, d * 0.15f}, {0.16f, 0.06f, 0.16f},
        P(kDarkSteel));
}

/// A plank studded with two rows of steel spikes, a hazard stripe along its front.
void Spikes(Object& body, vec3 size) {
  const float base = 0.16f;
  Piece(body, "SpikeBoard", Shape::Box, {0.0f, base * 0.5f, 0.0f}, {size.x, base, size.z},
        P(kDarkWood));
  Piece(body, "SpikeStripe", Shape::Box, {0.0f, base * 0.5f, -size.z * 0.5f - 0.01f},
        {size.x, 0.1f, 0.02f}, P(kNearBlack));
  for (int i = 0; i < 5; ++i) {
    const float x = (static_cast<float>(i) - 2.0f) * size.x * 0.2f;
    // Set 0.01 further forward than the black strip, so the slanted yellow marks show on top of
    // it.
    Piece(body, "SpikeStripe", Shape::Box, {x, base * 0.5f, -size.z * 0.5f - 0.02f},
          {size.x * 0.09f, 0.1f, 0.02f}, P(kSignalYellow), {0.0f, 0.0f, 30.0f});
  }
  const float tall = size.y - base;
  const float step = size.x / 5.0f;
  for (int row = 0; row < 2; ++row) {
    // The back row has one spike fewer, and centring both rows staggers them by half a step: for a
    // width of 3 the front stands at -1.2, -0.6, 0, 0.6, 1.2 and the back at -0.9, -0.3, 0.3, 0.9.
    const int n = row == 0 ? 5 : 4;
    const float z = (row == 0 ? -0.25f : 0.25f) * size.z;
    for (int i = 0; i < n; ++i) {
      const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * step;
      Piece(body, "Spike", Shape::Cone, {x, base + tall * 0.5f, z}, {0.34f, tall, 0.34f},
            P(kSteel));
    }
  }
}

/// A saguaro on a patch of sand: a ribbed trunk, two raised arms and a blossom on top.
void Cactus(Object& body, vec3 size) {
  const float w = std::min(size.x, size.z);
  const float trunk = w * 0.62f;
  // Height of the trunk's straight part. The rounded top adds half the trunk's width and the 0.1
  // leaves room for the blossom: with size 0.8 by 3.0 the trunk is 0.496 wide, height is 2.652,
  // the dome ends at 2.9 and the blossom at about 2.96.
  const float height = size.y - trunk * 0.5f - 0.1f;
  Piece(body, "CactusSand", Shape::Cylinder, {0.0f, 0.04f, 0.0f}, {w * 1.15f, 0.08f, w * 1.15f},
        P(kSand));
  Piece(body, "CactusTrunk", Shape::Cylinder, {0.0f, height * 0.5f, 0.0f}, {trunk, height, trunk},
        P(kCactus));
  Piece(body, "CactusTop", Shape::Sphere, {0.0f, height, 0.0f}, vec3(trunk), P(kCactusTip));
  Piece(body, "CactusBlossom", Shape::Sphere, {0.0f, height + trunk * 0.45f, 0.0f}, vec3(0.16f),
        P(kBlossom));
  const float arm = w * 0.28f;
  for (const float s : {-1.0f, 1.0f}) {
    // Unequal heights keep the two arms from looking mirrored.
    const float y = height * (s < 0.0f ? 0.42f : 0.55f);
    const float x = s * (trunk * 0.5f + arm * 0.5f);
    // The factor 0.8 pulls this horizontal piece inward, so one end is buried in the trunk and the
    // other reaches under the upright part of the arm.
    Piece(body, "CactusArm", Shape::Cylinder, {x * 0.8f, y, 0.0f}, {arm, trunk * 0.6f, arm},
          P(kCactus), {0.0f, 0.0f, 90.0f});
    Piece(body, "CactusArm", Shape::Cylinder, {x, y + height * 0.14f, 0.0f},
          {arm, height * 0.28f, arm}, P(kCactus));
    Piece(body, "CactusArmTip", Shape::Sphere, {x, y + height * 0.28f, 0.0f}, vec3(arm),
          P(kCactusTip));
  }
}

}  // namespace

// The names must match those ObstacleTemplate passes on. The caller places `body` back at the
// centre of the solid box, although the pivot above it sits on the far edge, so models can be
// built symmetrically about x = z = 0.
void DressObstacle(const std::string& name, Object& body, glm::vec3 size) {
  if (name == "HayBale") return HayBale(body, size);
  if (name == "Crate") return Crate(body, size);
  if (name == "Barrel") return Barrel(body, size);
  if (name == "Spikes") return Spikes(body, size);
  if (name == "Cactus") return Cactus(body, size);
  // A name added to the templates but not here still gets a visible block that fills its box.
  Piece(body, "Block", Shape::Box, {0.0f, size.y * 0.5f, 0.0f}, size, P(kCrateWood));
}

void DressBike(Object& bike, glm::vec4 color) {
  // The hub height of 0.36 is half the tyre's 0.72 diameter, which puts the wheels on the ground;
  // change both together.
  const vec3 rear{0.0f, 0.36f, -0.58f};
  const vec3 front{0.0f, 0.36f, 0.58f};
  const vec3 crank{0.0f, 0.40f, -0.05f};
  const vec3 seat{0.0f, 0.96f, -0.24f};
  const vec3 headTop{0.0f, 1.0f, 0.40f};
  const vec3 headLow{0.0f, 0.82f, 0.45f};
  const vec3 axis{0.0f, 0.0f, 90.0f};
  for (const vec3& hub : {rear, front}) {
    Piece(bike, "WheelTyre", Shape::Cylinder, hub, {0.72f, 0.08f, 0.72f}, P(kTyre), axis);
    // Slightly wider than the tyre, 0.09 against 0.08, so the rim shows on both sides instead of
    // being hidden inside it.
    Piece(bike, "WheelRim", Shape::Cylinder, hub, {0.54f, 0.09f, 0.54f}, P(kRim), axis);
  }
  const auto& frame = P(color);
  Bar(bike, "FrameSeatTube", crank, seat, 0.07f, frame);
  Bar(bike, "FrameDownTube", crank, headLow, 0.08f, frame);
  Bar(bike, "FrameTopTube", seat - vec3(0.0f, 0.06f, 0.0f), headTop, 0.07f, frame);
  Bar(bike, "FrameChainStay", rear, crank, 0.05f, frame);
  Bar(bike, "FrameSeatStay", rear, seat - vec3(0.0f, 0.08f, 0.0f), 0.05f, frame);
  Bar(bike, "FrameFork", headLow, front, 0.06f, P(kDarkSteel));
  Bar(bike, "FrameStem", headTop, {0.0f, 1.08f, 0.38f}, 0.06f, P(kDarkSteel));
  // The rider's hands are placed on this bar by their own numbers in DressBikeRider, and the hips
  // just above the saddle; moving either part means moving the rider too.
  Piece(bike, "Handlebar", Shape::Box, {0.0f, 1.08f, 0.38f}, {0.58f, 0.05f, 0.05f}, P(kNearBlack));
  Piece(bike, "Saddle", Shape::Box, seat + vec3(0.0f, 0.04f, 0.0f), {0.15f, 0.06f, 0.28f},
        P(kNearBlack));
}

void DressBikeRider(Object& rider, glm::vec4 color) {
  // This reference is used again after further calls of P, so SharedPaint has to keep earlier
  // references valid when it is asked for other colours.
  const auto& jersey = P(color);
  // Bent forward over the bar, top toward +z.
  Piece(rider, "RiderTorso", Shape::Box, {0.0f, 1.36f, -0.04f}, {0.42f, 0.6f, 0.26f}, jersey,
        {35.0f, 0.0f, 0.0f});
  // A chunky head under a helmet shell: boxes, cheap to draw five times over.
  Piece(rider, "RiderHead", Shape::Box, {0.0f, 1.76f, 0.24f}, vec3(0.26f), P(kSkin));
  Piece(rider, "RiderHelmet", Shape::Box, {0.0f, 1.87f, 0.22f}, {0.32f, 0.16f, 0.38f}, jersey);
  Piece(rider, "RiderHelmetStripe", Shape::Box, {0.0f, 1.95f, 0.22f}, {0.08f, 0.08f, 0.36f},
        P(kWhite));
  Piece(rider, "RiderVisor", Shape::Box, {0.0f, 1.84f, 0.42f}, {0.30f, 0.05f, 0.12f},
        P(kNearBlack));
  for (const float s : {-1.0f, 1.0f}) {
    const vec3 shoulder{s * 0.23f, 1.56f, 0.12f};
    // Lies on the handlebar: x = 0.27 is within its half width of 0.29, at the same z of 0.38.
    const vec3 hand{s * 0.27f, 1.10f, 0.38f};
    Bar(rider, "RiderArm", shoulder, hand, 0.12f, jersey);
    Piece(rider, "RiderHand", Shape::Box, hand, vec3(0.12f), P(kNearBlack));
    const vec3 hip{s * 0.12f, 1.04f, -0.18f};
    // Thigh and shin share this point, which keeps the leg joined when the knee is moved.
    const vec3 knee{s * 0.15f, 0.84f, 0.14f};
    const vec3 foot{s * 0.16f, 0.42f, -0.02f};
    Bar(rider, "RiderThigh", hip, knee, 0.15f, P(kShorts));
    Bar(rider, "RiderShin", knee, foot, 0.12f, P(kSkin));
    Piece(rider, "RiderShoe", Shape::Box, foot + vec3(0.0f, -0.02f, 0.04f), {0.12f, 0.09f, 0.22f},
          P(kWhite));
  }
}

void DressSpringboard(Object& root, Object& deck) {
  // In the deck's own space, where its scale makes it a unit box.
  Piece(deck, "RampDeck", Shape::Box, vec3(0.0f), vec3(1.0f), P(kBoardWood));
  // Sizes and positions here are fractions of the deck, whose top is at y = 0.5. With the deck's
  // scale of 3 by 0.3 by 4, an edge 0.08 wide comes out at 0.24 and rises 0.11 * 0.3 = 0.033 above
  // the board.
  for (const float x : {-0.44f, 0.44f}) {
    Piece(deck, "RampEdge", Shape::Box, {x, 0.55f, 0.0f}, {0.08f, 0.12f, 1.0f}, P(kBoardRed));
  }
  for (const float z : {-0.3f, -0.05f, 0.2f}) {
    // The opposite turns bring the inner ends of the two bars together at x = 0 and shift them
    // toward +z, so each chevron points up the ramp.
    Piece(deck, "RampChevron", Shape::Box, {-0.16f, 0.55f, z}, {0.36f, 0.1f, 0.05f},
          P(kSignalYellow), {0.0f, -30.0f, 0.0f});
    Piece(deck, "RampChevron", Shape::Box, {0.16f, 0.55f, z}, {0.36f, 0.1f, 0.05f},
          P(kSignalYellow), {0.0f, 30.0f, 0.0f});
  }
  Piece(deck, "RampLip", Shape::Box, {0.0f, 0.6f, 0.49f}, {0.9f, 0.4f, 0.02f}, P(kWhite));
  // The trestle under the raised end, on the ground.
  for (const float x : {-1.3f, 1.3f}) {
    // Leg heights follow the underside of the board at its 15 degree tilt, about 0.90 at z = 1.7
    // and 0.50 at z = 0.2. They hang under `root`, outside the deck's scale and tilt, so a change
    // to either needs new heights here.
    Piece(root, "RampLeg", Shape::Box, {x, 0.44f, 1.7f}, {0.16f, 0.88f, 0.16f}, P(kDarkWood));
    Piece(root, "RampLeg", Shape::Box, {x, 0.25f, 0.2f}, {0.16f, 0.5f, 0.16f}, P(kDarkWood));
  }
  Bar(root, "RampBrace", {-1.3f, 0.1f, 1.7f}, {1.3f, 0.8f, 1.7f}, 0.1f, P(kDarkWood));
}

}  // namespace zv
