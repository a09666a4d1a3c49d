/*
 * Builds GPU meshes on first request and hands the same ones out again from three maps: primitives
 * by shape and size, other triangles by a digest of their content, and cut copies by base mesh,
 * placement and piece length. ScaledPrimitive takes its shared unit meshes from Primitive, and
 * CutForBend reads the CPU triangles of the mesh it is given. Lookups stamp their entry with
 * m_frame; EndFrame frees entries by that stamp, then advances it.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuffer.h"

namespace zv {

namespace {

// Folds the raw bytes into h one by one. Passing one result in as the next h chains two lists into
// one digest; an empty list leaves h unchanged.
std::uint64_t Digest(const std::vector<glm::vec3>& values, std::uint64_t h) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  const std::size_t n = values.size() * sizeof(glm::vec3);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Compares bits, not numbers, in step with Digest: 0.0 and -0.0 count as different, which costs at
// most a second upload.
bool SameTriangles(const TriangleMesh& a, const TriangleMesh& b) {
  const auto same = [](const std::vector<glm::vec3>& x, const std::vector<glm::vec3>& y) {
    return x.size() == y.size() &&
           std::memcmp(x.data(), y.data(), x.size() * sizeof(glm::vec3)) == 0;
  };
  return same(a.positions, b.positions) && same(a.normals, b.normals);
}

/// How far the object-local box spans in world z under `placement`.
float WorldDepth(const MeshBuffer& mesh, const glm::mat4& placement) {
  // Only the z of each axis column counts, so moving the placement changes nothing. A box 2 by 2
  // by 20 spans 20 unturned, but 2 after a quarter turn about y.
  const glm::vec3 half = 0.5f * (mesh.boundsMax() - mesh.boundsMin());
  return 2.0f * (std::abs(placement[0].z) * half.x + std::abs(placement[1].z) * half.y +
                 std::abs(placement[2].z) * half.z);
}

}  // namespace

MeshLibrary::MeshLibrary() = default;
MeshLibrary::~MeshLibrary() = default;

const MeshBuffer& MeshLibrary::Use(Entry& entry) {
  entry.lastUsed = m_frame;
  return *entry.mesh;
}

const MeshBuffer& MeshLibrary::Primitive(Shape shape, glm::vec3 p) {
  const PrimitiveKey key{static_cast<int>(shape), p.x, p.y, p.z};
  if (auto it = m_primitives.find(key); it != m_primitives.end()) return Use(it->second);
  TriangleMesh mesh;
  switch (shape) {
    case Shape::Box:
      mesh = PrimitiveMeshes::Box(p);
      break;
    case Shape::Sphere:
      mesh = PrimitiveMeshes::Sphere(p.x);
      break;
    case Shape::Capsule:
      mesh = PrimitiveMeshes::Capsule(p.x, p.y);
      break;
    case Shape::Cylinder:
      mesh = PrimitiveMeshes::Cylinder(p.x, p.y);
      break;
    case Shape::Cone:
      mesh = PrimitiveMeshes::Cone(p.x, p.y, kConeSides);
      break;
    case Shape::Pyramid:
      mesh = PrimitiveMeshes::Pyramid(p);
      break;
    case Shape::CapsuleCap:
      mesh = PrimitiveMeshes::CapsuleCap();
      break;
    case Shape::CapsuleTube:
      mesh = PrimitiveMeshes::CapsuleTube();
      break;
  }
  // std::map does not move its entries, so a mesh returned earlier stays valid while others are
  // added.
  Entry& entry = m_primitives[key];
  // The primitives are closed and wound outwards; a capsule's pieces close one together.
  entry.mesh = std::make_unique<MeshBuffer>(std::move(mesh), true);
  return Use(entry);
}

namespace {

/// The shared meshes are one unit across; a size below this keeps its own mesh, as its scale
/// would have no inverse for the normals.
constexpr float kLeastScale = 1e-4f;

glm::mat4 Scale(glm::vec3 size) { return glm::scale(glm::mat4(1.0f), size); }

}  // namespace

MeshLibrary::Pieces MeshLibrary::ScaledPrimitive(Shape shape, glm::vec3 p) {
  Pieces out;
  const auto add = [&](const MeshBuffer& mesh, const glm::mat4& placement) {
    out.pieces[out.count++] = {&mesh, placement};
  };
  // Stays zero for the two capsule pieces, which therefore take the unscaled branch below.
  glm::vec3 size(0.0f);
  switch (shape) {
    case Shape::Box:
      size = p;
      break;
    case Shape::Sphere:
      size = glm::vec3(2.0f * p.x);
      break;
    case Shape::Cylinder:
    case Shape::Cone:
      size = glm::vec3(2.0f * p.x, p.y, 2.0f * p.x);
      break;
    case Shape::Pyramid:
      size = p;
      break;
    case Shape::Capsule:
      size = glm::vec3(p.x);
      break;
    case Shape::CapsuleCap:
    case Shape::CapsuleTube:
      break;
  }
  if (!(glm::min(size.x, glm::min(size.y, size.z)) > kLeastScale)) {
    add(Primitive(shape, p), glm::mat4(1.0f));
    return out;
  }
  switch (shape) {
    case Shape::Sphere:
      add(Primitive(shape, {0.5f, 0.0f, 0.0f}), Scale(size));
      break;
    case Shape::Cylinder:
    case Shape::Cone:
      add(Primitive(shape, {0.5f, 1.0f, 0.0f}), Scale(size));
      break;
    case Shape::Capsule: {
      // Below twice the radius a capsule is a sphere: its caps meet.
      const float r = p.x;
      // Radius 0.5 and height 2 leave a tube of 1, with the caps moved 0.5 up and down; height 0.8
      // gives 0, and both caps stay at the centre.
      const float tube = std::max(0.0f, p.y - 2.0f * r);
      const MeshBuffer& cap = Primitive(Shape::CapsuleCap, glm::vec3(1.0f));
      const glm::mat4 up = glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * tube, 0.0f});
      // The matrix is a half turn about x, not a mirror: flipping y alone would reverse the
      // winding that a solid mesh relies on.
      const glm::mat4 down = glm::translate(glm::mat4(1.0f), {0.0f, -0.5f * tube, 0.0f}) *
                             glm::mat4(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
      add(cap, up * Scale(size));
      add(cap, down * Scale(size));
      if (tube > kLeastScale)
        add(Primitive(Shape::CapsuleTube, glm::vec3(1.0f)), Scale({r, tube, r}));
      break;
    }
    default:
      add(Primitive(shape, glm::vec3(1.0f)), Scale(size));
      break;
  }
  return out;
}

const MeshBuffer& MeshLibrary::Triangles(const TriangleMesh& mesh) {
  const std::uint64_t digest = Digest(mesh.normals, Digest(mesh.positions, 1469598103934665603ull));
  const auto [first, last] = m_contents.equal_range(digest);
  // Different triangles can share a digest, so a candidate is compared in full before it is
  // reused.
  for (auto it = first; it != last; ++it) {
    if (SameTriangles(it->second.mesh->triangles(), mesh)) return Use(it->second);
  }
  Entry& entry = m_contents.emplace(digest, Entry{})->second;
  // The triangles are copied, so the caller's own may change afterwards. The mesh is not marked
  // solid, as nothing here establishes that they close.
  entry.mesh = std::make_unique<MeshBuffer>(mesh);
  return Use(entry);
}

std::span<const MeshBuffer* const> MeshLibrary::CutForBend(const MeshBuffer& mesh,
                                                           const glm::mat4& placement,
                                                           float pieceLength) {
  if (!(WorldDepth(mesh, placement) > pieceLength)) {
    // The span needs storage that outlives this call, so the pointer sits in a member rather than
    // a local.
    m_uncut = &mesh;
    return {&m_uncut, 1};
  }
  // Ids are not reused, so cuts of a freed mesh cannot be taken for those of a new one.
  CutKey key{mesh.id(), std::vector<float>(&placement[0][0], &placement[0][0] + 16), pieceLength};
  auto it = m_cuts.find(key);
  if (it == m_cuts.end()) {
    const TriangleMesh pieces =
        PrimitiveMeshes::CutAlongZ(mesh.triangles(), placement, pieceLength);
    // Each piece goes to the chunk of its centre's world z.
    std::map<long, TriangleMesh> byChunk;
    for (std::size_t i = 0; i + 2 < pieces.positions.size(); i += 3) {
      const glm::vec3 centre =
          (pieces.positions[i] + pieces.positions[i + 1] + pieces.positions[i + 2]) / 3.0f;
      const float z = (placement * glm::vec4(centre, 1.0f)).z;
      // Rounding down keeps chunks equally long across zero: z = 40 goes to chunk 1, z = 5 to 0
      // and z = -5 to -1, where a plain cast would give 0.
      TriangleMesh& chunk = byChunk[static_cast<long>(std::floor(z / kChunkLength))];
      chunk.positions.insert(chunk.positions.end(),
                             pieces.positions.begin() + static_cast<std::ptrdiff_t>(i),
                             pieces.positions.begin() + static_cast<std::ptrdiff_t>(i + 3));
      chunk.normals.insert(chunk.normals.end(),
                           pieces.normals.begin() + static_cast<std::ptrdiff_t>(i),
                           pieces.normals.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    Chunks chunks;
    for (auto& [index, triangles] : byChunk) {
      // Cutting keeps each triangle's winding: the chunks of a solid bound it together.
      chunks.meshes.push_back(std::make_unique<MeshBuffer>(std::move(triangles), mesh.solid()));
      chunks.view.push_back(chunks.meshes.back().get());
    }
    it = m_cuts.emplace(std::move(key), std::move(chunks)).first;
  }
  it->second.lastUsed = m_frame;
  return it->second.view;
}

template <typename Map>
void MeshLibrary::Forget(Map& map, std::uint64_t olderThan) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.lastUsed < olderThan) {
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshLibrary::EndFrame() {
  // A mesh asked for in the frame that ends stays; past the cap only those do.
  const bool full = size() > kMaxMeshes;
  // The oldest stamp that stays: in frame 200 a limit of 120 keeps stamps from 80 on. The min
  // stops the unsigned subtraction from wrapping: in frame 5 it gives 0, which frees nothing.
  const auto keepFrom = [&](std::uint64_t frames) {
    return full ? m_frame : m_frame - std::min(m_frame, frames);
  };
  Forget(m_primitives, keepFrom(kKeepFrames));
  Forget(m_contents, keepFrom(kKeepFrames));
  Forget(m_cuts, keepFrom(kKeepCutFrames));
  // Comes last, since the limits above count back from the frame that ends.
  ++m_frame;
}

}  // namespace zv
