#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMeshes.h"

namespace zv {

/// One mesh resident on the GPU: its vertices (object-local position and normal, each distinct
/// pair once) and triangle indices, uploaded when it is made and never changed, drawn as many
/// placed copies at once. Keeps its triangles for the CPU (cutting, translucent drawing). Needs
/// a current GL context for its whole life.
class MeshBuffer {
 public:
  /// Floats of one placed copy in an instance buffer: the model matrix (4 columns), the normal
  /// matrix (3 columns) and the colour.
  static constexpr std::size_t kInstanceFloats = 16 + 9 + 4;
  /// Instance buffers a mesh is drawn from, each through a vertex array of its own (the lit
  /// pass's and the shadow map's), so that neither re-points the other's placements.
  static constexpr std::size_t kSlots = 2;

  /// `solid`: the triangles bound a solid, each wound counter-clockwise seen from outside.
  explicit MeshBuffer(TriangleMesh triangles, bool solid = false);
  ~MeshBuffer();
  MeshBuffer(const MeshBuffer&) = delete;
  MeshBuffer& operator=(const MeshBuffer&) = delete;

  /// Writes one placed copy in the layout that DrawInstances reads.
  static void WriteInstance(float* out, const glm::mat4& model, glm::vec4 color);
  /// Draws `count` copies whose placements start at instance `first` of `instanceBuffer`, with
  /// the program in use, through the vertex array of `slot`; its placements are pointed at the
  /// buffer again only when the buffer or `first` differ from its last drawing.
  void DrawInstances(unsigned instanceBuffer, std::size_t slot, std::size_t first,
                     std::size_t count) const;

  /// Unique within the process, never reused: tells meshes apart after one is freed.
  std::uint64_t id() const { return m_id; }
  const TriangleMesh& triangles() const { return m_triangles; }
  std::size_t triangleCount() const { return m_triangles.triangleCount(); }
  std::size_t vertexCount() const { return m_vertexCount; }
  /// Whether it bounds a solid wound outwards: from outside, only faces turned towards the
  /// viewer can be seen.
  bool solid() const { return m_solid; }
  /// The object-local box around every vertex (both zero for an empty mesh).
  glm::vec3 boundsMin() const { return m_min; }
  glm::vec3 boundsMax() const { return m_max; }

 private:
  std::uint64_t m_id = 0;
  TriangleMesh m_triangles;
  std::size_t m_vertexCount = 0;
  std::size_t m_indexCount = 0;
  bool m_wideIndices = false;
  bool m_solid = false;
  glm::vec3 m_min{0.0f};
  glm::vec3 m_max{0.0f};
  /// Where a slot's vertex array reads its placements from.
  struct Pointed {
    unsigned buffer = 0;
    std::size_t first = 0;
  };
  /// Binds the vertex array of `slot`, made on first use.
  void VertexArray(std::size_t slot) const;

  mutable unsigned m_vao[kSlots] = {};
  mutable Pointed m_pointed[kSlots];
  unsigned m_vbo = 0;
  unsigned m_ibo = 0;
};

}  // namespace zv
