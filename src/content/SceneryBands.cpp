#include "content/SceneryBands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/Landmarks.h"
#include "content/LowPoly.h"
#include "content/SceneryKit.h"
#include "platform/core/Object.h"

namespace zv {
namespace {

using namespace scenery;

constexpr float kGroundWidth = 60.0f;
constexpr int kBands = 5;
/// Distance along z between two lighter stripes across the ground: they show the speed.
constexpr float kStripeStep = 35.0f;
constexpr float kStripeLength = 6.0f;
/// Distance along z between two clusters on one side, and how far a cluster's middle strays.
constexpr float kClusterStep = 100.0f;
constexpr float kClusterJitter = 20.0f;
/// Clusters stand between these distances from the centre line.
constexpr float kClusterNear = 12.0f;
constexpr float kClusterFar = 27.0f;
/// Landmarks stand this far from the centre line, and this far along z from a solid building.
constexpr float kLandmarkX = 24.0f;
constexpr float kBuildingClearance = 16.0f;
/// The lake: water from the shore out to near the ground's edge, over most of its band.
constexpr float kShoreX = 12.5f;
constexpr float kWaterFarX = 29.5f;
constexpr float kLakeInset = 35.0f;

/// The stripes' tint in each band: fresh meadow, trodden village green, lush lake side, dark
/// hill grass, dusty town verge.
const std::array<vec4, kBands> kStripeTints{{{0.50f, 0.78f, 0.38f, 1.0f},
                                             {0.58f, 0.76f, 0.40f, 1.0f},
                                             {0.44f, 0.76f, 0.46f, 1.0f},
                                             {0.36f, 0.62f, 0.30f, 1.0f},
                                             {0.62f, 0.68f, 0.50f, 1.0f}}};

int Wrap(int band) { return ((band % kBands) + kBands) % kBands; }
int BandIndex(float z) { return static_cast<int>(std::floor(z / kSceneryBandRun)); }

/// The band of a piece at world z `z`: near a border it may be the neighbour's, the more likely
/// the nearer the border.
SceneryBand BlendedBand(float z, Scatter& s) {
  int band = BandIndex(z);
  const float into = z - static_cast<float>(band) * kSceneryBandRun;
  const float roll = s.Range(0.0f, 1.0f);
  if (into < kSceneryBandBlend && roll < 0.5f * (1.0f - into / kSceneryBandBlend)) {
    --band;
  } else if (kSceneryBandRun - into < kSceneryBandBlend &&
             roll < 0.5f * (1.0f - (kSceneryBandRun - into) / kSceneryBandBlend)) {
    ++band;
  }
  return static_cast<SceneryBand>(Wrap(band));
}

/// The side (-1 or +1) on which band `band`'s lake lies.
float LakeSide(int band) { return band % 2 == 0 ? 1.0f : -1.0f; }

bool NearBuilding(const std::vector<vec3>& buildings, float x, float z, float clearance) {
  return std::any_of(buildings.begin(), buildings.end(), [&](const vec3& b) {
    return b.x * x > 0.0f && std::abs(b.z - z) < clearance;
  });
}

enum class Cluster { Grove, Pines, Rocks, Farm, Meadow, Haystacks, Houses, Shore, TownHouses };

Cluster ClusterFor(SceneryBand band, Scatter& s) {
  static const std::array<std::array<Cluster, 4>, kBands> kinds{{
      {Cluster::Meadow, Cluster::Haystacks, Cluster::Grove, Cluster::Farm},
      {Cluster::Houses, Cluster::Houses, Cluster::Grove, Cluster::Farm},
      {Cluster::Grove, Cluster::Pines, Cluster::Rocks, Cluster::Meadow},
      {Cluster::Pines, Cluster::Pines, Cluster::Rocks, Cluster::Grove},
      {Cluster::TownHouses, Cluster::Houses, Cluster::Grove, Cluster::TownHouses},
  }};
  return kinds[static_cast<std::size_t>(band)][static_cast<std::size_t>(s.Pick(4))];
}

/// A flat-roofed town house: taller walls, a parapet, a shop window at the front.
void TownHouse(Object& root, vec3 at, float side, Scatter& s) {
  const Paints& p = Colours();
  const float w = s.Range(5.0f, 7.0f);
  const float h = s.Range(5.0f, 8.0f);
  const std::size_t look = static_cast<std::size_t>(s.Pick(3));
  Part(root, "HouseTownWalls", Shape::Box, at + vec3(0.0f, h * 0.5f, 0.0f), {w, h, w},
       p.wall[look]);
  Part(root, "HouseTownRoof", Shape::Box, at + vec3(0.0f, h + 0.2f, 0.0f),
       {w + 0.3f, 0.4f, w + 0.3f}, p.roof[1]);
  const float face = at.x - side * (w * 0.5f + 0.05f);
  Part(root, "HouseTownWindow", Shape::Box, {face, 1.4f, at.z}, {0.12f, 1.6f, w * 0.6f}, p.window);
  Part(root, "HouseTownWindow", Shape::Box, {face, h - 1.6f, at.z}, {0.12f, 1.0f, w * 0.5f},
       p.window);
}

void Reeds(Object& root, vec3 at, Scatter& s) {
  for (int i = 0; i < 3; ++i) {
    const float h = s.Range(1.2f, 2.0f);
    Part(root, "BushReed", Shape::Box,
         at + vec3(s.Range(-0.6f, 0.6f), h * 0.5f, s.Range(-0.8f, 0.8f)), {0.16f, h, 0.16f},
         Colours().reed, {s.Range(-8.0f, 8.0f), 0.0f, s.Range(-8.0f, 8.0f)});
  }
}

/// One cluster of `kind` around `centre`, on the side `side` of the track.
void BuildCluster(Object& root, Cluster kind, vec3 centre, float side, Scatter& s) {
  const auto near = [&](float spread) {
    vec3 at = centre + vec3(s.Range(-spread, spread), 0.0f, s.Range(-spread * 1.5f, spread * 1.5f));
    // Never out onto the track nor off the ground's edge.
    at.x = side * std::clamp(std::abs(at.x), kClusterNear - 2.0f, kGroundWidth * 0.5f - 1.0f);
    return at;
  };
  switch (kind) {
    case Cluster::Grove:
      for (int i = 0, n = 3 + s.Pick(3); i < n; ++i) Tree(root, near(5.0f), s.Range(4.0f, 7.5f), s);
      Bush(root, near(4.0f), s);
      break;
    case Cluster::Pines:
      for (int i = 0, n = 3 + s.Pick(3); i < n; ++i)
        Pine(root, near(5.0f), s.Range(6.0f, 11.0f), s);
      Rock(root, near(4.0f), s);
      break;
    case Cluster::Rocks:
      for (int i = 0, n = 2 + s.Pick(3); i < n; ++i) Rock(root, near(3.0f), s);
      Bush(root, near(3.0f), s);
      Bush(root, near(3.0f), s);
      break;
    case Cluster::Farm:
      House(root, centre, side, s);
      Haystack(root, near(4.0f) + vec3(0.0f, 0.0f, 4.0f), s);
      Tree(root, near(4.0f) - vec3(0.0f, 0.0f, 4.0f), s.Range(4.5f, 6.5f), s);
      break;
    case Cluster::Meadow:
      for (int i = 0; i < 3; ++i) Bush(root, near(4.0f), s);
      Tree(root, near(3.0f), s.Range(4.0f, 6.0f), s);
      break;
    case Cluster::Haystacks:
      for (int i = 0; i < 3; ++i)
        Haystack(root, centre + vec3(0.0f, 0.0f, 3.5f * static_cast<float>(i)), s);
      Bush(root, near(3.0f), s);
      break;
    case Cluster::Houses:
      House(root, centre - vec3(0.0f, 0.0f, 5.0f), side, s);
      House(root, centre + vec3(0.0f, 0.0f, 5.0f), side, s);
      Tree(root, near(3.0f) + vec3(0.0f, 0.0f, 10.0f), s.Range(4.0f, 6.0f), s);
      break;
    case Cluster::Shore:
      Reeds(root, centre, s);
      Reeds(root, centre + vec3(0.0f, 0.0f, 3.0f), s);
      Rock(root, centre - vec3(0.0f, 0.0f, 3.0f), s);
      break;
    case Cluster::TownHouses:
      TownHouse(root, centre - vec3(0.0f, 0.0f, 4.0f), side, s);
      TownHouse(root, centre + vec3(0.0f, 0.0f, 4.0f), side, s);
      Tree(root, near(3.0f) + vec3(0.0f, 0.0f, 9.0f), s.Range(4.0f, 6.0f), s);
      break;
  }
}

/// The band's landmark `slot` (0 or 1) standing at `at`.
void BandLandmark(Object& root, SceneryBand band, int slot, vec3 at, float side) {
  switch (band) {
    case SceneryBand::Meadow:
      return slot == 0 ? Windmill(root, at, side) : Barn(root, at, side);
    case SceneryBand::Village:
      return slot == 0 ? Church(root, at, side) : Windmill(root, at, side);
    case SceneryBand::Lake:
      return Billboard(root, at, side);
    case SceneryBand::Hills:
      return slot == 0 ? Mast(root, at) : Barn(root, at, side);
    case SceneryBand::Town:
      return slot == 0 ? WaterTower(root, at) : Billboard(root, at, side);
  }
}

/// The water of band `band`'s lake over the tile's stretch from `z0` to `z1` (tile z), cut
/// around the solid buildings that stand on its side; its jetty and boats.
void Lake(Object& root, int band, float origin, float z0, float z1,
          const std::vector<vec3>& buildings, Scatter& s) {
  const Paints& p = Colours();
  const float side = LakeSide(band);
  const float mid = side * 0.5f * (kShoreX + kWaterFarX);
  std::vector<float> cuts{z0};
  for (const vec3& b : buildings) {
    if (b.x * side > 0.0f && b.z > z0 && b.z < z1) {
      cuts.push_back(b.z - 6.0f);
      cuts.push_back(b.z + 6.0f);
    }
  }
  cuts.push_back(z1);
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
    const float a = cuts[i];
    const float b = cuts[i + 1];
    if (b - a < 4.0f) continue;
    Part(root, "LakeWater", Shape::Box, {mid, 0.06f, 0.5f * (a + b)},
         {kWaterFarX - kShoreX, 0.08f, b - a}, p.water);
    Part(root, "LakeShore", Shape::Box, {side * (kShoreX - 0.6f), 0.04f, 0.5f * (a + b)},
         {1.2f, 0.07f, b - a}, p.shore);
  }
  const float bandMid = (static_cast<float>(band) + 0.5f) * kSceneryBandRun - origin;
  if (bandMid > z0 + 10.0f && bandMid < z1 - 10.0f &&
      !NearBuilding(buildings, side, bandMid, 12.0f))
    Jetty(root, {side * kShoreX, 0.0f, bandMid}, side);
  for (int i = 0; i < 2; ++i) {
    const float z = s.Range(z0 + 10.0f, z1 - 10.0f);
    if (!NearBuilding(buildings, side, z, 10.0f))
      Boat(root, {side * s.Range(18.0f, 26.0f), 0.0f, z}, i);
  }
}

/// What band `band` has of its own over the tile's stretch from `z0` to `z1`.
void BandFeatures(Object& root, int band, float origin, float z0, float z1,
                  const std::vector<vec3>& buildings, Scatter& s) {
  switch (static_cast<SceneryBand>(Wrap(band))) {
    case SceneryBand::Meadow:
      // Paddock fences close along the track.
      for (const float side : {-1.0f, 1.0f}) {
        const float a = z0 + s.Range(10.0f, 60.0f);
        const float b = std::min(z1 - 10.0f, a + s.Range(60.0f, 110.0f));
        if (b > a + 10.0f) Fence(root, side * 10.0f, a, b);
      }
      break;
    case SceneryBand::Lake:
      if (z1 - z0 > 2.0f * kLakeInset) {
        const float a =
            std::max(z0, static_cast<float>(band) * kSceneryBandRun - origin + kLakeInset);
        const float b =
            std::min(z1, static_cast<float>(band + 1) * kSceneryBandRun - origin - kLakeInset);
        if (b > a + 20.0f) Lake(root, band, origin, a, b, buildings, s);
      }
      break;
    case SceneryBand::Hills:
      // Rolling hills beyond the ground's edge on both sides, on a plain of their own.
      for (const float side : {-1.0f, 1.0f}) {
        Part(root, "HillGround", Shape::Box, {side * 55.0f, -0.05f, 0.5f * (z0 + z1)},
             {50.0f, 0.1f, z1 - z0}, Colours().hill[2]);
        for (float z = z0 + s.Range(10.0f, 40.0f); z < z1; z += s.Range(70.0f, 110.0f)) {
          Hill(root, {side * s.Range(45.0f, 60.0f), 0.0f, z},
               {s.Range(30.0f, 45.0f), s.Range(9.0f, 18.0f), s.Range(50.0f, 80.0f)}, s.Pick(3));
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

SceneryBand SceneryBandAt(float z) { return static_cast<SceneryBand>(Wrap(BandIndex(z))); }

void BuildBandedScenery(Object& root, float length, float origin, int style,
                        const std::vector<glm::vec3>& buildings) {
  for (float z = kStripeStep * 0.5f; z < length; z += kStripeStep) {
    const auto band = static_cast<std::size_t>(SceneryBandAt(origin + z));
    Part(root, "GroundBand", Shape::Box, {0.0f, 0.01f, z}, {kGroundWidth, 0.02f, kStripeLength},
         SharedPaint(kStripeTints[band]));
  }
  Scatter s(style);
  for (float z = kClusterStep * 0.5f; z < length; z += kClusterStep) {
    for (const float side : {-1.0f, 1.0f}) {
      const float cz =
          std::clamp(z + s.Range(-kClusterJitter, kClusterJitter), 5.0f, length - 5.0f);
      const SceneryBand band = BlendedBand(origin + cz, s);
      const int index = BandIndex(origin + cz);
      const bool shore = band == SceneryBand::Lake && LakeSide(index) == side;
      const float x = shore ? kShoreX - 1.0f : s.Range(kClusterNear, kClusterFar);
      BuildCluster(root, shore ? Cluster::Shore : ClusterFor(band, s), {side * x, 0.0f, cz}, side,
                   s);
    }
  }
  // Each band over this tile: its features, and its two landmarks on alternate sides.
  for (int band = BandIndex(origin); static_cast<float>(band) * kSceneryBandRun < origin + length;
       ++band) {
    const float start = static_cast<float>(band) * kSceneryBandRun - origin;
    const float z0 = std::max(0.0f, start);
    const float z1 = std::min(length, start + kSceneryBandRun);
    BandFeatures(root, band, origin, z0, z1, buildings, s);
    for (int slot = 0; slot < 2; ++slot) {
      float z = start + kSceneryBandRun * (slot == 0 ? 0.3f : 0.75f);
      float side = (band + slot) % 2 == 0 ? 1.0f : -1.0f;
      const auto kind = static_cast<SceneryBand>(Wrap(band));
      // The lake's billboard stands on the dry side.
      if (kind == SceneryBand::Lake) side = -LakeSide(band);
      const float x = side * kLandmarkX;
      while (NearBuilding(buildings, x, z, kBuildingClearance)) z += 8.0f;
      if (z < 5.0f || z > length - 5.0f) continue;
      BandLandmark(root, kind, slot, {x, 0.0f, z}, side);
    }
  }
}

}  // namespace zv
