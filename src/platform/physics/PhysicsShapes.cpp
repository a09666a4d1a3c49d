/*
 * Turns a collider into a Bullet shape with the object's scale baked in, and records the volume,
 * rough radius and offset that the mass, continuous collision and placement code use.
 * BuildPhysicsShape clears the old result, picks a branch by the collider's dynamic type and tags
 * the new shape with its record. Tiled boxes and triangle meshes are made only when needConvex is
 * false. Those shapes point to a tile or mesh held in the same record, which must live as long as
 * they do.
 */
#include "platform/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace zv {

namespace {

// Convex hulls grow by their margin; keep it small so meshes keep their size.
constexpr float kHullMargin = 0.01f;
constexpr float kPi = std::numbers::pi_v<float>;

float SphereVolume(float r) { return 4.0f / 3.0f * kPi * r * r * r; }

// Volume and radius come from the scaled bounding box, not from the triangles. An early return
// leaves the shape null, so callers must check it.
void BuildMesh(PhysicsColliderState& state, const MeshCollider& mesh, const glm::vec3& scale,
               bool needConvex) {
  const auto& vertices = mesh.vertices();
  const auto& indices = mesh.indices();
  if (vertices.empty()) {
    Log::Warn("physics: mesh collider on '{}' has no vertices; it collides with nothing",
              mesh.object().path());
    return;
  }
  glm::vec3 lo = vertices.front() * scale;
  glm::vec3 hi = lo;
  for (const glm::vec3& v : vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  const glm::vec3 extent = hi - lo;
  state.volume = extent.x * extent.y * extent.z;
  // A flat mesh of 10 by 0 by 10 has volume 0 and would have radius 0; the floor makes it 0.01.
  state.radius = std::max(0.01f, 0.5f * std::min({extent.x, extent.y, extent.z}));
  // Fewer than three indices make no triangle, so the bare vertices become a hull instead.
  if (mesh.convex() || needConvex || indices.size() < 3) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false argument puts off the bounds update for each point; recalcLocalAabb then does it
    // once for all.
    for (const glm::vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    state.shape = std::move(hull);
    return;
  }
  auto triangles = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    triangles->addTriangle(ToBt(vertices[indices[i]] * scale),
                           ToBt(vertices[indices[i + 1]] * scale),
                           ToBt(vertices[indices[i + 2]] * scale));
  }
  if (triangles->getNumTriangles() == 0) {
    Log::Warn("physics: mesh collider on '{}' has no triangles; it collides with nothing",
              mesh.object().path());
    return;
  }
  // The shape keeps a raw pointer to the triangle mesh. Moving the unique_ptr into the record
  // leaves the mesh at the same address.
  state.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  state.mesh = std::move(triangles);
}

/// A box of half extents `half` as a compound of equal tiles no longer than kMaxBoxPiece, or null
/// when one box is short enough on every side.
std::unique_ptr<btCompoundShape> TiledBox(const glm::vec3& half, PhysicsColliderState& state) {
  glm::ivec3 count{1};
  for (int axis = 0; axis < 3; ++axis) {
    // A 120 m side gives ceil(120 / 50) = 3 tiles of 40 m; the floor of 1 covers a side of zero.
    count[axis] = std::max(1, static_cast<int>(std::ceil(2.0f * half[axis] / kMaxBoxPiece)));
  }
  if (count == glm::ivec3(1)) return nullptr;
  const glm::vec3 pieceHalf = half / glm::vec3(count);
  state.piece = std::make_unique<btBoxShape>(ToBt(pieceHalf));
  state.piece->setUserPointer(&state);
  auto compound = std::make_unique<btCompoundShape>(true, count.x * count.y * count.z);
  for (int x = 0; x < count.x; ++x) {
    for (int y = 0; y < count.y; ++y) {
      for (int z = 0; z < count.z; ++z) {
        // Centre of the tile: for half 60 and pieceHalf 20, indices 0, 1 and 2 give -40, 0 and 40.
        const glm::vec3 at = -half + pieceHalf * (2.0f * glm::vec3(x, y, z) + 1.0f);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(at)),
                                state.piece.get());
      }
    }
  }
  return compound;
}

}  // namespace

void BuildPhysicsShape(PhysicsColliderState& state, bool needConvex) {
  // The shape goes first because it may point to the piece or the mesh.
  state.shape.reset();
  state.piece.reset();
  state.mesh.reset();
  state.volume = 0.0f;
  state.radius = 0.0f;
  Collider& collider = *state.collider;
  // The absolute value keeps a mirrored scale from producing negative sizes.
  const glm::vec3 scale = glm::abs(collider.object().transform().lossyScale());
  state.offset = btTransform(btQuaternion::getIdentity(), ToBt(collider.center() * scale));

  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    const glm::vec3 half = 0.5f * box->size() * scale;
    state.volume = 8.0f * half.x * half.y * half.z;
    state.radius = std::max(0.005f, std::min({half.x, half.y, half.z}));
    std::unique_ptr<btCompoundShape> tiles = needConvex ? nullptr : TiledBox(half, state);
    if (tiles) {
      state.shape = std::move(tiles);
    } else {
      state.shape = std::make_unique<btBoxShape>(ToBt(half));
    }
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3) gives
    // 1.5.
    const float r = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    state.shape = std::make_unique<btSphereShape>(r);
    state.volume = SphereVolume(r);
    state.radius = std::max(0.005f, r);
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const int axis = capsule->direction();
    const float along = scale[axis];
    // The other two axes wrap round: for direction 2 they are 0 and 1.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = capsule->radius() * across;
    // Bullet wants the length between the caps: height 2 and radius 0.5 at scale 1 give 1. When
    // nothing is left, a sphere is used.
    const float cylinder = std::max(0.0f, capsule->height() * along - 2.0f * r);
    if (cylinder <= 0.0f) {
      state.shape = std::make_unique<btSphereShape>(r);
    } else if (axis == 0) {
      state.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (axis == 2) {
      state.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    } else {
      state.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    }
    state.volume = SphereVolume(r) + kPi * r * r * cylinder;
    state.radius = std::max(0.005f, r);
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
    BuildMesh(state, *mesh, scale, needConvex);
  } else {
    Log::Warn("physics: collider on '{}' has no known shape", collider.object().path());
  }
  if (state.shape) state.shape->setUserPointer(&state);
}

}  // namespace zv
