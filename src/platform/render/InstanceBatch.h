#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class MeshBuffer;

/// The opaque meshes of one drawing of the 3D pass: placed copies queued in any order, picked
/// by what a view can see, grouped by mesh and drawn a group at a time from one instance buffer
/// uploaded once. Needs a current GL context for its whole life.
class InstanceBatch {
 public:
  /// The copies that one pass draws, grouped by mesh in the order each mesh was first queued
  /// (copies keep their queued order within a group; mirrored copies group apart).
  struct Selection {
    struct Run {
      const MeshBuffer* mesh = nullptr;
      std::size_t first = 0;  ///< where its copies start in the uploaded instance data
      std::size_t count = 0;
      /// Copies of a solid mesh, none mirrored: their faces turned away are hidden by the rest.
      bool solid = false;
    };
    std::vector<std::uint32_t> order;  ///< the copies' queue indices, run after run
    std::vector<Run> runs;
    std::size_t triangles = 0;
    /// The instance buffer it was uploaded to (its place in Upload's list).
    std::size_t slot = 0;
  };

  InstanceBatch();
  ~InstanceBatch();
  InstanceBatch(const InstanceBatch&) = delete;
  InstanceBatch& operator=(const InstanceBatch&) = delete;

  /// Queues a copy of `mesh` (which must outlive the drawing) placed by `model`; one that does
  /// not cast a shadow is left out of the casters' selections.
  void Add(const MeshBuffer& mesh, const glm::mat4& model, glm::vec4 color,
           bool castsShadow = true);
  bool empty() const { return m_items.empty(); }
  void Clear() { m_items.clear(); }

  /// The copies that can leave a fragment in the clip volume of `clipFromWorld` once the
  /// world is bent by `bend` (start z, height change per square metre): those whose bent
  /// bounds are not wholly outside one of its planes; only those that cast a shadow when
  /// `castersOnly`.
  Selection Select(const glm::mat4& clipFromWorld, glm::vec2 bend, bool castersOnly = false) const;

  /// How a shadow falls: the light's travel, how far beyond a caster its shadow can reach, and
  /// the slack kept around each caster for the shadow map's texels.
  struct ShadowReach {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    float length = 0.0f;
    float slack = 0.0f;
  };
  /// The casters in the clip volume of `lightClip` whose shadow, cast as `reach` says, can fall
  /// inside the clip volume of `viewClip`: one whose shadow lands only where nothing is seen is
  /// left out, as drawing it would change no seen pixel.
  Selection SelectCasters(const glm::mat4& lightClip, glm::vec2 bend, const glm::mat4& viewClip,
                          const ShadowReach& reach) const;
  /// A digest of what a selection draws where: each copy's mesh and placement. With a `quantum`
  /// (metres), placements are told apart only as far as they move a copy's centre or the ends
  /// of its axes across a grid of that step, so that a copy moving by less stays the same.
  std::uint64_t Digest(const Selection& selection, float quantum = 0.0f) const;
  /// Uploads the placements of these selections, each into an instance buffer of its own (the
  /// first into the first; null ones are skipped; at most MeshBuffer::kSlots), and sets their
  /// runs' places in it.
  void Upload(std::initializer_list<Selection*> selections);
  /// Draws an uploaded selection with the program in use; with `cullHidden`, a solid run's
  /// faces turned away from the view are not drawn (for a view without a mirror).
  void Draw(const Selection& selection, bool cullHidden = false) const;

 private:
  struct Item {
    const MeshBuffer* mesh;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec3 lo;  // the world box around the placed mesh, before the bend
    glm::vec3 hi;
    bool castsShadow;
    bool mirrored;  // the placement turns the mesh inside out, and its winding with it
  };

  /// The copies whose bent box `keep(item, lo, hi)` accepts, grouped into runs.
  template <typename Keep>
  Selection Pick(glm::vec2 bend, Keep keep) const;

  std::vector<Item> m_items;
  std::vector<float> m_upload;
  unsigned m_buffers[2] = {};
};

}  // namespace zv
