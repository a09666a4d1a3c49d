#include "content/SceneryKit.h"

#include "content/LowPoly.h"
#include "platform/core/Object.h"
#include "platform/render/MeshBuilders.h"

namespace zv::scenery {

const Paints& Colours() {
  static const Paints paints;
  return paints;
}

Object& Part(Object& root, const char* name, Shape shape, vec3 at, vec3 size,
             const std::shared_ptr<Material>& paint, vec3 euler) {
  return Piece(root, name, shape, at, size, paint, euler);
}

/// A blocky tree, `height` metres tall: a square trunk under one or two turned cubes of leaves.
void Tree(Object& root, vec3 at, float height, Scatter& s) {
  const Paints& p = Colours();
  const auto& crown = p.leaves[static_cast<std::size_t>(s.Pick(3))];
  const float trunkHeight = height * 0.45f;
  Part(root, "TreeTrunk", Shape::Box, at + vec3(0.0f, trunkHeight * 0.5f, 0.0f),
       {0.4f, trunkHeight, 0.4f}, p.trunk);
  const float cube = height * 0.5f;
  const float turn = s.Range(0.0f, 90.0f);
  Part(root, "TreeCrown", Shape::Box, at + vec3(0.0f, trunkHeight + cube * 0.4f, 0.0f), vec3(cube),
       crown, {0.0f, turn, 0.0f});
  if (s.Range(0.0f, 1.0f) < 0.5f) {
    Part(root, "TreeCrown", Shape::Box, at + vec3(0.0f, trunkHeight + cube * 1.05f, 0.0f),
         vec3(cube * 0.6f), crown, {0.0f, turn + 45.0f, 0.0f});
  }
}

/// A pine: a short trunk under three turned tiers, each smaller than the one below.
void Pine(Object& root, vec3 at, float height, Scatter& s) {
  const Paints& p = Colours();
  Part(root, "PineTrunk", Shape::Box, at + vec3(0.0f, height * 0.1f, 0.0f),
       {0.35f, height * 0.2f, 0.35f}, p.trunk);
  const float turn = s.Range(0.0f, 60.0f);
  for (int tier = 0; tier < 3; ++tier) {
    const float k = 1.0f - 0.25f * static_cast<float>(tier);
    const float w = height * 0.5f * k;
    Part(root, "PineTier", Shape::Cone,
         at + vec3(0.0f, height * (0.36f + 0.21f * static_cast<float>(tier)), 0.0f),
         {w, height * 0.4f * k, w}, p.pine, {0.0f, turn + 30.0f * static_cast<float>(tier), 0.0f});
  }
}

void Bush(Object& root, vec3 at, Scatter& s) {
  const float size = s.Range(0.8f, 1.4f);
  Part(root, "Bush", Shape::Box, at + vec3(0.0f, size * 0.35f, 0.0f),
       {size, size * 0.7f, size * 0.9f}, Colours().bush, {0.0f, s.Range(0.0f, 90.0f), 0.0f});
}

void Rock(Object& root, vec3 at, Scatter& s) {
  const vec3 size{s.Range(0.8f, 2.0f), s.Range(0.5f, 1.2f), s.Range(0.8f, 1.6f)};
  Part(root, "Rock", Shape::Box, at + vec3(0.0f, size.y * 0.4f, 0.0f), size,
       Colours().rock[static_cast<std::size_t>(s.Pick(2))],
       {s.Range(-12.0f, 12.0f), s.Range(0.0f, 90.0f), s.Range(-12.0f, 12.0f)});
}

/// A gable roof over a `width` by `depth` block whose top is at `top`: a box turned a quarter
/// about the ridge, half of it inside the block.
void Roof(Object& root, vec3 at, float width, float depth, float top,
          const std::shared_ptr<Material>& paint) {
  const float side = width * 0.72f;
  Part(root, "Roof", Shape::Box, at + vec3(0.0f, top, 0.0f), {side, side, depth + 0.4f}, paint,
       {0.0f, 0.0f, 45.0f});
}

/// A small house facing the track (its door toward x = 0): walls, roof, door and two windows.
void House(Object& root, vec3 at, float side, Scatter& s) {
  const Paints& p = Colours();
  const float w = s.Range(4.0f, 6.0f);
  const float d = s.Range(4.0f, 6.0f);
  const float h = s.Range(2.8f, 3.6f);
  const std::size_t look = static_cast<std::size_t>(s.Pick(3));
  Part(root, "HouseWalls", Shape::Box, at + vec3(0.0f, h * 0.5f, 0.0f), {w, h, d}, p.wall[look]);
  Roof(root, at, w, d, h, p.roof[look]);
  const float face = at.x - side * (w * 0.5f + 0.05f);
  Part(root, "HouseDoor", Shape::Box, {face, 0.9f, at.z}, {0.12f, 1.8f, 1.0f}, p.door);
  for (const float dz : {-d * 0.3f, d * 0.3f}) {
    Part(root, "HouseWindow", Shape::Box, {face, h * 0.6f, at.z + dz}, {0.12f, 0.8f, 0.8f},
         p.window);
  }
}

void Haystack(Object& root, vec3 at, Scatter& s) {
  const float r = s.Range(0.8f, 1.1f);
  Part(root, "Haystack", Shape::Cylinder, at + vec3(0.0f, r, 0.0f), {2.0f * r, 2.0f * r, 2.0f * r},
       Colours().hay, {90.0f, s.Range(0.0f, 90.0f), 0.0f});
}
}  // namespace zv::scenery
