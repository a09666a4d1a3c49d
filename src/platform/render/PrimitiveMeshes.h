#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// Triangles with one normal per vertex, three vertices a triangle, counter-clockwise seen from
/// outside.
struct TriangleMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;

  std::size_t triangleCount() const { return positions.size() / 3; }
};

/// Low-poly meshes of the primitive shapes, centred on the origin, faceted (flat normals) for the
/// clean look of the game.
class PrimitiveMeshes {
 public:
  /// A box of full edge lengths `size`.
  static TriangleMesh Box(glm::vec3 size);
  static TriangleMesh Sphere(float radius);
  /// A capsule along y of full `height` (caps included); below twice the radius: a sphere.
  static TriangleMesh Capsule(float radius, float height);
  /// A closed cylinder along y.
  static TriangleMesh Cylinder(float radius, float height);
  /// Arbitrary indexed triangles with a face normal each; out-of-range indices are skipped.
  static TriangleMesh FromIndexed(const std::vector<glm::vec3>& vertices,
                                  const std::vector<std::uint32_t>& indices);

  static constexpr int kSegments = 12;  ///< around the axis
  static constexpr int kRings = 8;      ///< pole to pole
};

}  // namespace zv
