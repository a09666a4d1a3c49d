#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMeshes.h"

namespace zv {

class MeshBuffer;

/// The meshes that the 3D pass draws, each made and uploaded once and found again: primitive
/// shapes by size, other triangles by their content, and the copies of long meshes cut for the
/// world bend by their placement, in chunks along z that views can leave out one by one. A mesh
/// not asked for over kKeepFrames frames is freed, so sizes or placements that change every
/// frame do not pile up. What it returns stays valid until the next EndFrame. Needs a current GL
/// context for its whole life.
class MeshLibrary {
 public:
  /// The last two are the pieces of every capsule (PrimitiveMeshes::CapsuleCap, CapsuleTube).
  enum class Shape { Box, Sphere, Capsule, Cylinder, Cone, Pyramid, CapsuleCap, CapsuleTube };
  /// The sides of a cone.
  static constexpr int kConeSides = 6;

  /// One of this library's meshes and the object-local placement (applied first) of its copy.
  struct Piece {
    const MeshBuffer* mesh = nullptr;
    glm::mat4 placement{1.0f};
  };
  /// The pieces that draw one shape.
  struct Pieces {
    std::array<Piece, 3> pieces;
    std::size_t count = 0;
    const Piece* begin() const { return pieces.data(); }
    const Piece* end() const { return pieces.data() + count; }
  };

  /// Frames a mesh is kept without being asked for.
  static constexpr std::uint64_t kKeepFrames = 120;
  /// The same for a cut copy: a placement that moves makes a new one.
  static constexpr std::uint64_t kKeepCutFrames = 10;
  /// Past this many meshes, every mesh not asked for in the current frame is freed.
  static constexpr std::size_t kMaxMeshes = 1024;
  /// Metres of world z that one chunk of a cut mesh spans (its pieces' centres do).
  static constexpr float kChunkLength = 32.0f;

  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  /// A primitive shape (box and pyramid: the edge lengths; sphere: the radius in x; capsule,
  /// cylinder and cone: the radius and the height).
  const MeshBuffer& Primitive(Shape shape, glm::vec3 parameters);
  /// The same shape as copies of meshes shared by every size, so that boxes, spheres, cylinders
  /// and capsules of any size draw together: the unit shape scaled (a capsule: its two caps and
  /// the tube between them); a shape flat in one axis is Primitive itself, unplaced.
  Pieces ScaledPrimitive(Shape shape, glm::vec3 parameters);
  /// These triangles, uploaded once however often they are asked for.
  const MeshBuffer& Triangles(const TriangleMesh& mesh);
  /// `mesh` (one of this library's) cut so that no triangle spans more than `pieceLength` in
  /// world z under `placement` (PrimitiveMeshes::CutAlongZ), its pieces split into meshes of
  /// kChunkLength metres of z each; `mesh` itself alone when no triangle needs cutting.
  std::span<const MeshBuffer* const> CutForBend(const MeshBuffer& mesh, const glm::mat4& placement,
                                                float pieceLength);
  /// Starts the next frame: frees what has not been asked for lately.
  void EndFrame();

  std::size_t size() const { return m_primitives.size() + m_contents.size() + m_cuts.size(); }

 private:
  struct Entry {
    std::unique_ptr<MeshBuffer> mesh;
    std::uint64_t lastUsed = 0;
  };
  struct Chunks {
    std::vector<std::unique_ptr<MeshBuffer>> meshes;
    std::vector<const MeshBuffer*> view;
    std::uint64_t lastUsed = 0;
  };
  using PrimitiveKey = std::tuple<int, float, float, float>;
  /// The base mesh's id, the placement, the piece length.
  using CutKey = std::tuple<std::uint64_t, std::vector<float>, float>;

  const MeshBuffer& Use(Entry& entry);
  template <typename Map>
  void Forget(Map& map, std::uint64_t olderThan);

  std::uint64_t m_frame = 1;
  std::map<PrimitiveKey, Entry> m_primitives;
  /// By a digest of the triangles; equal digests are told apart by comparing the triangles.
  std::multimap<std::uint64_t, Entry> m_contents;
  std::map<CutKey, Chunks> m_cuts;
  /// The one mesh CutForBend hands back when it has nothing to cut.
  const MeshBuffer* m_uncut = nullptr;
};

}  // namespace zv
