/*
 * Turns a list of loose triangles into an indexed mesh and draws many copies of it from an
 * instance buffer that the caller owns. The constructor merges equal corners, measures the bounds
 * and uploads both buffers. Each slot has its own vertex array, made at first use, which remembers
 * where its instance attributes point. WriteInstance and DrawInstances share one layout of floats
 * per copy and must be changed together, along with the shader's attribute locations.
 */
#include "platform/render/MeshBuffer.h"

#include <array>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

namespace zv {

namespace {

/// The first location of the per-instance attributes: model columns 2-5, normal columns 6-8,
/// colour 9 (as WorldShaders declares them).
constexpr GLuint kFirstInstanceAttribute = 2;

/// A vertex as its bits: equal floats share a vertex, -0 and 0 do not (harmless).
using VertexBits = std::array<std::uint32_t, 6>;

struct VertexHash {
  std::size_t operator()(const VertexBits& v) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t x : v) h = (h ^ x) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

// Corners are merged only when position and normal both match, so faces meeting at a hard edge
// keep separate normals.
VertexBits BitsOf(const glm::vec3& p, const glm::vec3& n) {
  const float f[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
  VertexBits bits;
  std::memcpy(bits.data(), f, sizeof f);
  return bits;
}

/// Fills the bound index buffer, in 16 bits where the vertices allow.
void UploadIndices(const std::vector<std::uint32_t>& indices, bool wide) {
  if (wide) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  } else {
    // The copy drops the upper 16 bits, so the caller must ask for wide indices when a vertex
    // number needs them.
    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)), narrow.data(),
                 GL_STATIC_DRAW);
  }
}

// Ids count up from 1 and are not given out again, unlike an address, which a later mesh may
// reuse. InstanceBatch::Digest relies on this to tell meshes apart.
std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

MeshBuffer::MeshBuffer(TriangleMesh triangles, bool solid)
    : m_id(NextId()), m_triangles(std::move(triangles)), m_solid(solid) {
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
  std::unordered_map<VertexBits, std::uint32_t, VertexHash> seen;
  // Only corners with both a position and a normal count, in whole triangles: 11 positions and 10
  // normals give 9 corners.
  const std::size_t corners =
      std::min(m_triangles.positions.size(), m_triangles.normals.size()) / 3 * 3;
  indices.reserve(corners);
  for (std::size_t i = 0; i < corners; ++i) {
    const glm::vec3& p = m_triangles.positions[i];
    const glm::vec3& n = m_triangles.normals[i];
    // The map's size before the insertion is the next free vertex number; a corner seen before
    // returns its first number instead.
    const auto [it, added] = seen.emplace(BitsOf(p, n), static_cast<std::uint32_t>(seen.size()));
    if (added) vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    indices.push_back(it->second);
    // The first corner starts the bounds, so that the box does not take in the members' initial
    // values.
    m_min = i == 0 ? p : glm::min(m_min, p);
    m_max = i == 0 ? p : glm::max(m_max, p);
  }
  m_vertexCount = seen.size();
  m_indexCount = indices.size();
  // At 65535 vertices the highest index is 65534. Index 65535 thus never appears in 16 bits, where
  // WebGL 2 would read it as a primitive restart.
  m_wideIndices = m_vertexCount > std::numeric_limits<std::uint16_t>::max();

  glGenBuffers(1, &m_vbo);
  glGenBuffers(1, &m_ibo);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  // The lit pass's vertex array now, with the indices; the others when first drawn through.
  VertexArray(0);
  // The index buffer is filled through the binding that VertexArray(0) has just made, so this must
  // come after it and before the unbinding.
  UploadIndices(indices, m_wideIndices);
  glBindVertexArray(0);
}

void MeshBuffer::VertexArray(std::size_t slot) const {
  if (m_vao[slot]) {
    glBindVertexArray(m_vao[slot]);
    return;
  }
  glGenVertexArrays(1, &m_vao[slot]);
  glBindVertexArray(m_vao[slot]);
  // glVertexAttribPointer records the array buffer bound at the time of the call, so the vertex
  // buffer is bound before the two pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  constexpr GLsizei kStride = 6 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  // The index buffer binding is part of the vertex array's state, so each slot's array needs it
  // once.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  // Locations 2 to 9 advance once per copy instead of once per vertex. Their pointers are left to
  // DrawInstances, which knows the buffer.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
}

MeshBuffer::~MeshBuffer() {
  glDeleteBuffers(1, &m_ibo);
  glDeleteBuffers(1, &m_vbo);
  for (const unsigned vao : m_vao) {
    if (vao) glDeleteVertexArrays(1, &vao);
  }
}

void MeshBuffer::WriteInstance(float* out, const glm::mat4& model, glm::vec4 color) {
  // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2, 1, 1)
  // scales a normal's x by 0.5. The lengths are not restored here, and the model must be
  // invertible.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  std::memcpy(out, &model[0][0], 16 * sizeof(float));
  // A copy takes 29 floats: the model in 0 to 15, the normal matrix in 16 to 24 without padding,
  // the colour in 25 to 28.
  for (int c = 0; c < 3; ++c) {
    out[16 + 3 * c] = normal[c].x;
    out[17 + 3 * c] = normal[c].y;
    out[18 + 3 * c] = normal[c].z;
  }
  out[25] = color.r;
  out[26] = color.g;
  out[27] = color.b;
  out[28] = color.a;
}

void MeshBuffer::DrawInstances(unsigned instanceBuffer, std::size_t slot, std::size_t first,
                               std::size_t count) const {
  if (count == 0 || m_indexCount == 0 || slot >= kSlots) return;
  VertexArray(slot);
  Pointed& pointed = m_pointed[slot];
  // The vertex array keeps its pointers between draws, so they are set again only for another
  // buffer or start. New data under the same buffer name needs no change.
  if (pointed.buffer != instanceBuffer || pointed.first != first) {
    pointed = {instanceBuffer, first};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei kStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    // The start goes into the pointers because GL 3.3 and GLES 3.0 have no draw call with a base
    // instance. At 29 floats a copy, first = 10 begins 1160 bytes in.
    const std::uintptr_t base = first * kInstanceFloats * sizeof(float);
    const auto point = [&](GLuint location, GLint size, std::size_t floatOffset) {
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(base + floatOffset * sizeof(float)));
    };
    // A matrix attribute takes one location per column: four of 4 floats for the model, then three
    // of 3 for the normals.
    for (GLuint c = 0; c < 4; ++c) point(kFirstInstanceAttribute + c, 4, 4 * c);
    for (GLuint c = 0; c < 3; ++c) point(kFirstInstanceAttribute + 4 + c, 3, 16 + 3 * c);
    point(kFirstInstanceAttribute + 7, 4, 25);
  }
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m_indexCount),
                          m_wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
}

}  // namespace zv
