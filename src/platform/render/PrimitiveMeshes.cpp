/*
 * Builds triangle lists for simple solids, and cuts long triangles into shorter ones. The shape
 * builders place corners with `Around` and pass them through `AddQuad` and `AddTriangle`, which
 * give each face its flat normal and drop faces without area. Corner order therefore decides both
 * the winding and the side the normal points to. `CutAlongZ` writes its output directly instead,
 * because its pieces keep the normals they came with.
 */
#include "platform/render/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace zv {

namespace {

// The normal follows the right-hand rule over a, b, c, so the corners must run counter-clockwise
// seen from outside.
void AddTriangle(TriangleMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 cross = glm::cross(b - a, c - a);
  const float len = glm::length(cross);
  const float scale = glm::length(b - a) * glm::length(c - a);
  // The cross product's length over `scale` is the sine of the angle at `a`, which makes the test
  // independent of the mesh's size: edges of 2 and 3 at a right angle give 6 against a limit of
  // 0.00006.
  if (len <= 1e-5f * scale || len <= 0.0f) return;  // degenerate: nothing to see
  const glm::vec3 n = cross / len;
  mesh.positions.insert(mesh.positions.end(), {a, b, c});
  mesh.normals.insert(mesh.normals.end(), {n, n, n});
}

// Splits along the diagonal from a to c, and each half is tested on its own: where two
// neighbouring corners coincide, one triangle is dropped and the other stays.
void AddQuad(TriangleMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

// Angle 0 lies on +z and a quarter turn on +x, so growing angles run counter-clockwise seen from
// above.
glm::vec3 Around(float angle, float radius, float y) {
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

/// The side of a cylinder along y, without its ends.
void AddTube(TriangleMesh& mesh, float radius, float height) {
  const int seg = PrimitiveMeshes::kSegments;
  const float h = height * 0.5f;
  for (int s = 0; s < seg; ++s) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(seg);
    const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(seg);
    AddQuad(mesh, Around(a0, radius, h), Around(a0, radius, -h), Around(a1, radius, -h),
            Around(a1, radius, h));
  }
}

/// A sphere split at its equator, the halves `stretch` apart along y (0: a sphere); its upper
/// half alone when `upperOnly`.
TriangleMesh StretchedSphere(float radius, float stretch, bool upperOnly = false) {
  TriangleMesh mesh;
  const int seg = PrimitiveMeshes::kSegments;
  const int rings = PrimitiveMeshes::kRings;
  const auto point = [&](int ring, int s, float shift) {
    // Ring 0 is the top pole and ring `kRings` the bottom one; with 8 rings, ring 4 is the
    // equator.
    const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    const float az = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(seg);
    // The poles are exact points, so that their slivers drop out as degenerate.
    const float ringRadius = ring == 0 || ring == rings ? 0.0f : radius * std::sin(polar);
    return Around(az, ringRadius, radius * std::cos(polar) + shift);
  };
  // With `upperOnly` the rows end at the equator, which leaves the half open below.
  for (int r = 0; r < (upperOnly ? rings / 2 : rings); ++r) {
    // Rows of the upper half move up by half the stretch, those of the lower half down.
    const float shift = (r < rings / 2 ? 0.5f : -0.5f) * stretch;
    for (int s = 0; s < seg; ++s) {
      const glm::vec3 a = point(r, s, shift);
      const glm::vec3 b = point(r + 1, s, shift);
      const glm::vec3 c = point(r + 1, s + 1, shift);
      const glm::vec3 d = point(r, s + 1, shift);
      AddQuad(mesh, a, b, c, d);
    }
    // Row 3 of 8 is the last above the equator. The tube reaches half the stretch up and down,
    // just where the shifted halves end.
    if (r == rings / 2 - 1 && stretch > 0.0f) {
      // The straight middle of a capsule.
      AddTube(mesh, radius, stretch);
    }
  }
  return mesh;
}

}  // namespace

TriangleMesh PrimitiveMeshes::Box(glm::vec3 size) {
  TriangleMesh mesh;
  const glm::vec3 h = size * 0.5f;
  // Corners 0 to 3 lie on the -z side, and each has its +z partner four places later.
  const glm::vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z},
                          {-h.x, h.y, -h.z},  {-h.x, -h.y, h.z}, {h.x, -h.y, h.z},
                          {h.x, h.y, h.z},    {-h.x, h.y, h.z}};
  AddQuad(mesh, p[0], p[3], p[2], p[1]);  // -z
  AddQuad(mesh, p[4], p[5], p[6], p[7]);  // +z
  AddQuad(mesh, p[0], p[4], p[7], p[3]);  // -x
  AddQuad(mesh, p[1], p[2], p[6], p[5]);  // +x
  AddQuad(mesh, p[3], p[7], p[6], p[2]);  // +y
  AddQuad(mesh, p[0], p[1], p[5], p[4]);  // -y
  return mesh;
}

TriangleMesh PrimitiveMeshes::Sphere(float radius) { return StretchedSphere(radius, 0.0f); }

TriangleMesh PrimitiveMeshes::Capsule(float radius, float height) {
  // Radius 0.5 and height 2 leave a straight middle of 1; height 0.8 would leave -0.2, which is
  // held to 0 and gives a sphere 1 tall.
  return StretchedSphere(radius, std::max(0.0f, height - 2.0f * radius));
}

TriangleMesh PrimitiveMeshes::CapsuleCap() { return StretchedSphere(1.0f, 0.0f, true); }

TriangleMesh PrimitiveMeshes::CapsuleTube() {
  TriangleMesh mesh;
  AddTube(mesh, 1.0f, 1.0f);
  return mesh;
}

TriangleMesh PrimitiveMeshes::Cylinder(float radius, float height) {
  TriangleMesh mesh;
  const float h = height * 0.5f;
  const glm::vec3 top(0.0f, h, 0.0f);
  const glm::vec3 bottom(0.0f, -h, 0.0f);
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(kSegments);
    const float a1 =
        glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(kSegments);
    AddQuad(mesh, Around(a0, radius, h), Around(a0, radius, -h), Around(a1, radius, -h),
            Around(a1, radius, h));
    AddTriangle(mesh, top, Around(a0, radius, h), Around(a1, radius, h));
    // The rim runs the other way round here than on the top, so that this face looks down.
    AddTriangle(mesh, bottom, Around(a1, radius, -h), Around(a0, radius, -h));
  }
  return mesh;
}

TriangleMesh PrimitiveMeshes::Cone(float radius, float height, int sides, float turn) {
  TriangleMesh mesh;
  // Fewer than three sides would enclose nothing.
  sides = std::max(sides, 3);
  const float h = height * 0.5f;
  const glm::vec3 apex(0.0f, h, 0.0f);
  const glm::vec3 bottom(0.0f, -h, 0.0f);
  for (int s = 0; s < sides; ++s) {
    const float a0 =
        turn + glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
    const float a1 =
        turn + glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(sides);
    AddTriangle(mesh, apex, Around(a0, radius, -h), Around(a1, radius, -h));
    AddTriangle(mesh, bottom, Around(a1, radius, -h), Around(a0, radius, -h));
  }
  return mesh;
}

TriangleMesh PrimitiveMeshes::Pyramid(glm::vec3 size) {
  // A four-sided cone turned an eighth, its corners on the base's corners, then stretched to
  // the base's sides.
  TriangleMesh mesh = Cone(std::sqrt(0.5f), 1.0f, 4, glm::quarter_pi<float>());
  // The unit cone's first base corner is (0.5, -0.5, 0.5); a size of (4, 3, 2) takes it to (2,
  // -1.5, 1).
  for (glm::vec3& p : mesh.positions) p *= size;
  // Normals divide by the scale where positions multiply, or they would no longer stand at right
  // angles to the slanted sides once the size is uneven.
  for (glm::vec3& n : mesh.normals) n = glm::normalize(n / size);
  return mesh;
}

TriangleMesh PrimitiveMeshes::FromIndexed(const std::vector<glm::vec3>& vertices,
                                          const std::vector<std::uint32_t>& indices) {
  TriangleMesh mesh;
  // One or two indices left over at the end are ignored: seven indices give at most two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
        indices[i + 2] >= vertices.size()) {
      continue;
    }
    AddTriangle(mesh, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
  }
  return mesh;
}

TriangleMesh PrimitiveMeshes::CutAlongZ(const TriangleMesh& mesh, const glm::mat4& placement,
                                        float pieceLength, std::size_t maxTriangles) {
  // A corner in the mesh's space, with its world z: pieces are measured in the world.
  struct Corner {
    glm::vec3 p;
    glm::vec3 n;
    float z;
  };
  TriangleMesh out;
  out.positions.reserve(mesh.positions.size());
  out.normals.reserve(mesh.normals.size());
  const std::size_t corners = std::min(mesh.positions.size(), mesh.normals.size());
  // A stack of pieces still to be checked; it empties before the next input triangle is read, so
  // output keeps the input's order.
  std::vector<std::array<Corner, 3>> pending;
  for (std::size_t i = 0; i + 2 < corners; i += 3) {
    std::array<Corner, 3> triangle;
    for (std::size_t k = 0; k < 3; ++k) {
      const glm::vec3& p = mesh.positions[i + k];
      triangle[k] = {p, mesh.normals[i + k], (placement * glm::vec4(p, 1.0f)).z};
    }
    pending.push_back(triangle);
    while (!pending.empty()) {
      // A copy, because the pushes below can move the vector's storage while `a`, `b` and `c`
      // still refer to the triangle.
      const std::array<Corner, 3> t = pending.back();
      pending.pop_back();
      std::size_t edge = 0;
      float longest = 0.0f;
      for (std::size_t k = 0; k < 3; ++k) {
        // Edge k runs from corner k to the next one, wrapping from 2 to 0.
        const float dz = std::abs(t[k].z - t[(k + 1) % 3].z);
        if (dz > longest) {
          longest = dz;
          edge = k;
        }
      }
      // A cut makes one more triangle; every triangle still to come needs its room too.
      const std::size_t later = (corners - i) / 3 - 1;
      // Counts finished and waiting triangles, the two halves and the untouched input. With 3
      // input triangles and a limit of 4, the first cut gives 0 + 0 + 2 + 2 and passes; the next
      // gives 0 + 1 + 2 + 2 and is refused. A triangle refused here is written out as it is.
      if (longest > pieceLength &&
          out.triangleCount() + pending.size() + 2 + later <= maxTriangles) {
        const Corner& a = t[edge];
        const Corner& b = t[(edge + 1) % 3];
        const Corner& c = t[(edge + 2) % 3];
        // World z can be averaged like the position, since an affine placement keeps midpoints. An
        // edge spanning 10 with a piece length of 3 is halved to 5 and then to 2.5.
        const Corner mid{0.5f * (a.p + b.p), 0.5f * (a.n + b.n), 0.5f * (a.z + b.z)};
        // Both halves keep the order a, b, c, so the winding survives the cut.
        pending.push_back({a, mid, c});
        pending.push_back({mid, b, c});
        continue;
      }
      for (const Corner& v : t) {
        out.positions.push_back(v.p);
        out.normals.push_back(v.n);
      }
    }
  }
  return out;
}

}  // namespace zv
