/*
 * Queues placed mesh copies with their world boxes, then turns them into instanced draws. Both
 * selecting methods go through one filter and sort, which yields queue indices grouped into runs;
 * uploading writes the instance data in that order and fills in each run's start, and drawing
 * walks the runs. A selection has to be uploaded before it is drawn. Its indices point into the
 * queue, so it must be digested and uploaded before the queue is cleared.
 */
#include "platform/render/InstanceBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "platform/render/Gl.h"
#include "platform/render/MeshBuffer.h"

namespace zv {

namespace {

/// How far the bend (start z, change per square metre) moves a point at depth z.
float HeightChange(glm::vec2 bend, float z) {
  // Points nearer than the start do not move. With a bend of (10, -0.01), z = 30 gives d = 20 and
  // a move of -4.
  const float d = std::max(z - bend.x, 0.0f);
  return bend.y * d * d;
}

/// Whether the points lie wholly outside one plane of the clip volume. The slack keeps points
/// that only touch a plane, where the GPU's rounding may still leave a fragment.
template <std::size_t N>
bool OutsideClip(const glm::mat4& clipFromWorld, const glm::vec3 (&points)[N]) {
  // The test stays in homogeneous coordinates: without a division by w, points behind the eye need
  // no special case.
  glm::vec4 c[N];
  for (std::size_t i = 0; i < N; ++i) c[i] = clipFromWorld * glm::vec4(points[i], 1.0f);
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      // All points must be outside the same plane. A box near a corner of the volume may be
      // outside two planes with different points and is then kept, which costs a draw but loses
      // nothing.
      bool allOut = true;
      for (const glm::vec4& v : c) {
        // The slack grows with w: at w = 50 a point must pass 50.005 to count as outside.
        const float slack = 1e-4f * std::max(1.0f, std::abs(v.w));
        if (!(side * v[axis] > v.w + slack)) {
          allOut = false;
          break;
        }
      }
      if (allOut) return true;
    }
  }
  return false;
}

/// The box's eight corners.
void Corners(glm::vec3 lo, glm::vec3 hi, glm::vec3* out) {
  // The bits of i choose the side on each axis: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
  for (int i = 0; i < 8; ++i)
    out[i] = glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
}

bool OutsideClip(const glm::mat4& clipFromWorld, glm::vec3 lo, glm::vec3 hi) {
  glm::vec3 corners[8];
  Corners(lo, hi, corners);
  return OutsideClip(clipFromWorld, corners);
}

void Mix(std::uint64_t& h, std::uint64_t word) {
  h ^= word;
  h *= 0x100000001b3ull;
  // The multiplication carries bits only upwards, so the shift brings the high ones back down. The
  // result depends on the order of the words.
  h ^= h >> 29;
}

}  // namespace

// The buffer array and the calls that create and delete it count on two slots, and Upload indexes
// the array by any slot below kSlots.
static_assert(MeshBuffer::kSlots == 2);

InstanceBatch::InstanceBatch() { glGenBuffers(2, m_buffers); }

InstanceBatch::~InstanceBatch() { glDeleteBuffers(2, m_buffers); }

void InstanceBatch::Add(const MeshBuffer& mesh, const glm::mat4& model, glm::vec4 color,
                        bool castsShadow) {
  if (mesh.triangleCount() == 0) return;
  const glm::vec3 centre = 0.5f * (mesh.boundsMin() + mesh.boundsMax());
  const glm::vec3 half = 0.5f * (mesh.boundsMax() - mesh.boundsMin());
  // The box is placed by its centre and half extents: each axis adds the absolute value of its
  // column, so a cube of half extent 1 turned 45 degrees about y reaches 1.414 in x and z. This
  // avoids transforming eight corners.
  const glm::vec3 c(model * glm::vec4(centre, 1.0f));
  glm::vec3 e(0.0f);
  for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(model[col])) * half[col];
  // An odd number of flipped axes, such as a scale of (-1, 1, 1), gives a negative determinant and
  // reverses the winding.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  m_items.push_back({&mesh, model, color, c - e, c + e, castsShadow, mirrored});
}

template <typename Keep>
InstanceBatch::Selection InstanceBatch::Pick(glm::vec2 bend, Keep keep) const {
  Selection s;
  // The map only finds a run by its key; the runs themselves stand in the order they were first
  // met, so the pointers' order does not affect the drawing.
  std::map<std::pair<const MeshBuffer*, bool>, std::size_t> runOf;
  std::vector<std::uint32_t> runIndex;
  runIndex.reserve(m_items.size());
  std::vector<std::uint32_t> picked;
  picked.reserve(m_items.size());
  for (std::uint32_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    // The bent mesh lies between its box's lowest and highest moves, which come at its ends.
    const float nearMove = HeightChange(bend, item.lo.z);
    const float farMove = HeightChange(bend, item.hi.z);
    const glm::vec3 lo(item.lo.x, item.lo.y + std::min(nearMove, farMove), item.lo.z);
    const glm::vec3 hi(item.hi.x, item.hi.y + std::max(nearMove, farMove), item.hi.z);
    if (!keep(item, lo, hi)) continue;
    // The size before the push is the index that a new run will have; for a known key the emplace
    // changes nothing and returns the run's existing index.
    const auto [it, added] = runOf.emplace(std::pair(item.mesh, item.mirrored), s.runs.size());
    // A mirrored run is not marked solid, because culling back faces would remove the faces that
    // should be seen.
    if (added) s.runs.push_back({item.mesh, 0, 0, item.mesh->solid() && !item.mirrored});
    ++s.runs[it->second].count;
    s.triangles += item.mesh->triangleCount();
    picked.push_back(i);
    runIndex.push_back(static_cast<std::uint32_t>(it->second));
  }
  // Copies sorted into their runs, keeping their order.
  std::vector<std::size_t> next(s.runs.size(), 0);
  // Each run starts where the one before ends: counts of 3, 2 and 4 give starts 0, 3 and 5.
  for (std::size_t r = 1; r < s.runs.size(); ++r) next[r] = next[r - 1] + s.runs[r - 1].count;
  s.order.resize(picked.size());
  for (std::size_t k = 0; k < picked.size(); ++k) s.order[next[runIndex[k]]++] = picked[k];
  return s;
}

InstanceBatch::Selection InstanceBatch::Select(const glm::mat4& clipFromWorld, glm::vec2 bend,
                                               bool castersOnly) const {
  return Pick(bend, [&](const Item& item, glm::vec3 lo, glm::vec3 hi) {
    return (!castersOnly || item.castsShadow) && !OutsideClip(clipFromWorld, lo, hi);
  });
}

InstanceBatch::Selection InstanceBatch::SelectCasters(const glm::mat4& lightClip, glm::vec2 bend,
                                                      const glm::mat4& viewClip,
                                                      const ShadowReach& reach) const {
  // The direction may have any length but zero, since normalising divides by it.
  const glm::vec3 sweep = glm::normalize(reach.direction) * reach.length;
  return Pick(bend, [&](const Item& item, glm::vec3 lo, glm::vec3 hi) {
    if (!item.castsShadow || OutsideClip(lightClip, lo, hi)) return false;
    // The shadow lies within the box, grown by the slack, swept along the light.
    glm::vec3 shadow[16];
    Corners(lo - reach.slack, hi + reach.slack, shadow);
    // A box swept in a straight line is the convex hull of its corners at both ends, so these
    // sixteen points are enough for the plane test.
    for (int i = 0; i < 8; ++i) shadow[8 + i] = shadow[i] + sweep;
    return !OutsideClip(viewClip, shadow);
  });
}

// The digest follows the selection's order and leaves out colours, so a copy that only changes
// colour keeps the same digest.
std::uint64_t InstanceBatch::Digest(const Selection& selection, float quantum) const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  Mix(h, selection.order.size());
  const auto step = [quantum](float v) {
    // The floor keeps steps even across zero: with a quantum of 0.5, -0.3 falls in step -1 and 0.3
    // in step 0. The signed cast comes first because converting a negative float straight to
    // unsigned is undefined.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / quantum)));
  };
  for (const std::uint32_t i : selection.order) {
    const Item& item = m_items[i];
    Mix(h, item.mesh->id());
    if (quantum > 0.0f) {
      // The centre, and the offsets from it to the box's faces, in steps of the grid.
      const glm::vec3 half = 0.5f * (item.mesh->boundsMax() - item.mesh->boundsMin());
      const glm::vec3 centre(item.model * glm::vec4(item.mesh->boundsMin() + half, 1.0f));
      for (int axis = 0; axis < 3; ++axis) Mix(h, step(centre[axis]));
      for (int col = 0; col < 3; ++col) {
        // A flat mesh has a half extent of zero on one axis; using at least the quantum keeps that
        // axis's direction in the digest.
        const glm::vec3 reach = glm::vec3(item.model[col]) * std::max(half[col], quantum);
        for (int axis = 0; axis < 3; ++axis) Mix(h, step(reach[axis]));
      }
      continue;
    }
    // Without a quantum the matrix counts bit by bit, so the smallest change gives other words.
    std::uint32_t words[16];
    std::memcpy(words, &item.model[0][0], sizeof words);
    for (const std::uint32_t w : words) Mix(h, w);
  }
  return h;
}

void InstanceBatch::Upload(std::initializer_list<Selection*> selections) {
  std::size_t slot = 0;
  for (Selection* s : selections) {
    // The slot advances for null entries too: the place in the list, not the number of selections
    // uploaded, decides the buffer.
    const std::size_t own = slot++;
    if (!s || own >= MeshBuffer::kSlots) continue;
    s->slot = own;
    std::size_t first = 0;
    for (Selection::Run& run : s->runs) {
      run.first = first;
      first += run.count;
    }
    m_upload.resize(s->order.size() * MeshBuffer::kInstanceFloats);
    std::size_t at = 0;
    for (const std::uint32_t i : s->order) {
      MeshBuffer::WriteInstance(m_upload.data() + at * MeshBuffer::kInstanceFloats,
                                m_items[i].model, m_items[i].color);
      ++at;
    }
    // An empty selection has no runs, so Draw never reads what its buffer still holds.
    if (m_upload.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[own]);
    // The whole store is replaced under the same buffer name, so the attribute pointers that
    // MeshBuffer remembers for that name still hold.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_upload.size() * sizeof(float)),
                 m_upload.data(), GL_STREAM_DRAW);
  }
}

void InstanceBatch::Draw(const Selection& selection, bool cullHidden) const {
  // Culling is switched only where a run needs it other than the one before.
  bool culling = false;
  // The starting state is forced, so that `culling` matches GL whatever was drawn before.
  glDisable(GL_CULL_FACE);
  for (const Selection::Run& run : selection.runs) {
    const bool cull = cullHidden && run.solid;
    if (cull != culling) {
      culling = cull;
      if (cull) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    run.mesh->DrawInstances(m_buffers[selection.slot], selection.slot, run.first, run.count);
  }
  if (culling) glDisable(GL_CULL_FACE);
  // DrawInstances leaves its vertex array bound; unbinding it keeps later index buffer bindings
  // from changing a mesh.
  glBindVertexArray(0);
}

}  // namespace zv
