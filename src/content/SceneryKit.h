#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/HashNoise.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace zv {

class Object;

/// The pieces the ground tiles' scenery is built of: the paints, the scatter, and small things
/// (trees, pines, bushes, rocks, houses, haystacks) standing on the ground at a point.
namespace scenery {

using Shape = MeshRenderer::Shape;
using glm::vec3;
using glm::vec4;

/// The scenery's paints, one material each, shared by every piece of that colour.
struct Paints {
  std::shared_ptr<Material> trunk = Paint({0.45f, 0.30f, 0.18f, 1.0f});
  std::array<std::shared_ptr<Material>, 3> leaves{Paint({0.22f, 0.56f, 0.25f, 1.0f}),
                                                  Paint({0.30f, 0.64f, 0.22f, 1.0f}),
                                                  Paint({0.16f, 0.46f, 0.28f, 1.0f})};
  std::shared_ptr<Material> pine = Paint({0.12f, 0.40f, 0.26f, 1.0f});
  std::shared_ptr<Material> bush = Paint({0.34f, 0.62f, 0.24f, 1.0f});
  std::array<std::shared_ptr<Material>, 2> rock{Paint({0.62f, 0.62f, 0.64f, 1.0f}),
                                                Paint({0.52f, 0.53f, 0.56f, 1.0f})};
  std::array<std::shared_ptr<Material>, 3> wall{Paint({0.95f, 0.92f, 0.84f, 1.0f}),
                                                Paint({0.80f, 0.26f, 0.20f, 1.0f}),
                                                Paint({0.98f, 0.84f, 0.52f, 1.0f})};
  std::array<std::shared_ptr<Material>, 3> roof{Paint({0.72f, 0.22f, 0.16f, 1.0f}),
                                                Paint({0.36f, 0.38f, 0.46f, 1.0f}),
                                                Paint({0.55f, 0.30f, 0.16f, 1.0f})};
  std::shared_ptr<Material> door = Paint({0.40f, 0.25f, 0.14f, 1.0f});
  std::shared_ptr<Material> window = Paint({0.55f, 0.78f, 0.95f, 1.0f});
  std::shared_ptr<Material> white = Paint({0.96f, 0.96f, 0.96f, 1.0f});
  std::shared_ptr<Material> hay = Paint({0.92f, 0.78f, 0.36f, 1.0f});
  std::shared_ptr<Material> red = Paint({0.88f, 0.22f, 0.20f, 1.0f});
  std::shared_ptr<Material> steel = Paint({0.55f, 0.57f, 0.62f, 1.0f});
  std::shared_ptr<Material> billboard = Paint({0.20f, 0.46f, 0.92f, 1.0f});
  std::shared_ptr<Material> gold = Paint({1.0f, 0.80f, 0.18f, 1.0f});
  std::shared_ptr<Material> wood = Paint({0.62f, 0.42f, 0.24f, 1.0f});
  std::shared_ptr<Material> water = Paint({0.26f, 0.56f, 0.86f, 1.0f});
  std::shared_ptr<Material> shore = Paint({0.86f, 0.80f, 0.60f, 1.0f});
  std::shared_ptr<Material> reed = Paint({0.52f, 0.62f, 0.26f, 1.0f});
  std::array<std::shared_ptr<Material>, 3> hill{Paint({0.30f, 0.58f, 0.28f, 1.0f}),
                                                Paint({0.36f, 0.64f, 0.30f, 1.0f}),
                                                Paint({0.26f, 0.52f, 0.30f, 1.0f})};
  std::shared_ptr<Material> stone = Paint({0.84f, 0.82f, 0.76f, 1.0f});
  std::shared_ptr<Material> slate = Paint({0.30f, 0.34f, 0.44f, 1.0f});
  std::shared_ptr<Material> dark = Paint({0.16f, 0.17f, 0.20f, 1.0f});
};

const Paints& Colours();

/// The scatter of one tile: a fixed function of the tile's style and a running count, so every
/// tile of one index looks the same on every run.
class Scatter {
 public:
  explicit Scatter(int style) : m_salt(0x5CE7u + static_cast<std::uint32_t>(style) * 7919u) {}
  float Range(float a, float b) { return HashNoise::Range(a, b, m_next++, m_salt); }
  int Pick(int n) { return std::min(n - 1, static_cast<int>(Range(0.0f, static_cast<float>(n)))); }

 private:
  std::uint32_t m_salt;
  std::uint32_t m_next = 0;
};

/// A part of the scenery: a unit primitive whose scale is its size (one mesh for every size).
Object& Part(Object& root, const char* name, Shape shape, vec3 at, vec3 size,
             const std::shared_ptr<Material>& paint, vec3 euler = vec3(0.0f));
/// A blocky tree, `height` metres tall.
void Tree(Object& root, vec3 at, float height, Scatter& s);
/// A pine of three stacked cones.
void Pine(Object& root, vec3 at, float height, Scatter& s);
void Bush(Object& root, vec3 at, Scatter& s);
void Rock(Object& root, vec3 at, Scatter& s);
/// A gable roof over a `width` by `depth` block whose top is at `top`.
void Roof(Object& root, vec3 at, float width, float depth, float top,
          const std::shared_ptr<Material>& paint);
/// A small house facing the track, on the side `side` (-1 or +1).
void House(Object& root, vec3 at, float side, Scatter& s);
void Haystack(Object& root, vec3 at, Scatter& s);

}  // namespace scenery
}  // namespace zv
