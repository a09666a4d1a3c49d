#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace zv {

/// A triangle mesh in object-local coordinates. A non-convex mesh suits static geometry such as
/// the ground; on a moving body (and for triggers) it is used as its convex hull.
class MeshCollider : public Collider {
 public:
  /// `indices` holds three vertex indices per triangle; indices out of range are dropped with a
  /// log message.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return m_vertices; }
  const std::vector<std::uint32_t>& indices() const { return m_indices; }
  bool convex() const { return m_convex; }
  void SetConvex(bool convex);

 private:
  std::vector<glm::vec3> m_vertices;
  std::vector<std::uint32_t> m_indices;
  bool m_convex = false;
};

}  // namespace zv
