/*
 * Stores the mesh and the convex flag, and reports changes through ShapeChanged.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  std::vector<std::uint32_t> kept;
  kept.reserve(indices.size());
  std::size_t dropped = 0;
  // Stops before an incomplete triple: with 7 indices, i takes 0 and 3, and index 6 is left out.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // BuildMesh looks vertices up by these indices without a check, so a bad triangle has to go
    // here.
    if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
        indices[i + 2] < vertices.size()) {
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    } else {
      ++dropped;
    }
  }
  if (dropped > 0 || indices.size() % 3 != 0) {
    Log::Warn(
        "physics: mesh on '{}': {} triangles with indices out of range and {} spare indices "
        "dropped",
        object().path(), dropped, indices.size() % 3);
  }
  m_vertices = std::move(vertices);
  m_indices = std::move(kept);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (m_convex == convex) return;
  m_convex = convex;
  ShapeChanged();
}

}  // namespace zv
