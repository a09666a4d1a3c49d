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
  /// The pieces of a capsule of radius 1: the upper half of a sphere (rings to the equator)
  /// and the open side of a cylinder 1 tall between the halves. A capsule of radius r is the
  /// cap scaled by r at each end, the lower one turned a half turn about x, and the tube
  /// scaled (r, height - 2r, r) between them.
  static TriangleMesh CapsuleCap();
  static TriangleMesh CapsuleTube();
  /// A closed cylinder along y.
  static TriangleMesh Cylinder(float radius, float height);
  /// A closed cone along y, `height` tall with its apex at the top, of `sides` flat sides, the
  /// first corner `turn` radians round from +z.
  static TriangleMesh Cone(float radius, float height, int sides, float turn = 0.0f);
  /// A square pyramid: its base `size.x` by `size.z`, `size.y` tall, apex at the top.
  static TriangleMesh Pyramid(glm::vec3 size);
  /// Arbitrary indexed triangles with a face normal each; out-of-range indices are skipped.
  static TriangleMesh FromIndexed(const std::vector<glm::vec3>& vertices,
                                  const std::vector<std::uint32_t>& indices);
  /// `mesh` with every triangle that spans more than `pieceLength` in world z under `placement`
  /// cut in two at the middle of its longest such edge, again and again, so that a bend of the
  /// world, which moves vertices only, curves it. The pieces stay in the mesh's own space; no
  /// more than `maxTriangles` come out (the rest stay whole).
  static TriangleMesh CutAlongZ(const TriangleMesh& mesh, const glm::mat4& placement,
                                float pieceLength, std::size_t maxTriangles = kMaxCutTriangles);

  static constexpr int kSegments = 12;  ///< around the axis
  static constexpr int kRings = 8;      ///< pole to pole
  static constexpr std::size_t kMaxCutTriangles = 100'000;
};

}  // namespace zv
