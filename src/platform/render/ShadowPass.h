#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/InstanceBatch.h"

namespace zv {

class GlShader;

/// The sun's shadow map: the depth of the shadow casters seen from the sun over a cube around
/// the view, drawn into a texture of its own. Only the casters inside the sun's box are drawn,
/// and the map is drawn again only when what it would hold changes: a caster moved by a texel,
/// came or went, the bend or the sun's box moved; and then at most every other frame (a frame
/// is a Stale call), the frame between shading with the map as it was drawn (light()). Needs a
/// current GL context for its whole life.
class ShadowPass {
 public:
  /// Texels along each side of the map.
  static constexpr int kMapSize = 1024;

  ShadowPass();
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  /// Sees the world from a light travelling along `direction`, over the cube of half-size
  /// `radius` around `center`. The cube moves in whole map texels so that shadow edges do not
  /// crawl while the camera moves; its depth reaches a radius beyond the cube on both sides.
  static glm::mat4 LightViewProjection(glm::vec3 direction, glm::vec3 center, float radius);
  /// The depth range of that view, in metres.
  static float DepthRange(float radius) { return 4.0f * radius; }

  /// The casters among `batch`'s copies for the light travelling along `direction` over the
  /// cube of half-size `radius` (seen through `lightViewProjection`) and the world bent by
  /// `bend`: those whose shadow can fall where `viewProjection` sees.
  static InstanceBatch::Selection Casters(const InstanceBatch& batch,
                                          const glm::mat4& lightViewProjection, glm::vec3 direction,
                                          float radius, glm::vec2 bend,
                                          const glm::mat4& viewProjection);
  /// Whether the map needs drawing for these casters: false when it already holds them (to a
  /// texel), or when it was drawn in the frame before. Draw then draws what this call looked at.
  bool Stale(const InstanceBatch& batch, const InstanceBatch::Selection& casters,
             const glm::mat4& lightViewProjection, glm::vec2 bend);
  /// Draws the (uploaded) casters into the map; false when this driver has no shadow map, and
  /// then there are no shadows.
  bool Draw(const InstanceBatch& batch, const InstanceBatch::Selection& casters,
            const glm::mat4& lightViewProjection, glm::vec2 bend);
  /// Whether the map can be read (it was drawn at least once).
  bool ready() const { return m_drawn; }
  unsigned texture() const { return m_texture; }
  /// The view of the sun the map was last drawn through: what the map's texels mean.
  const glm::mat4& light() const { return m_light; }

  /// Times the map was drawn, and the triangles of its last drawing.
  std::uint64_t drawCount() const { return m_drawCount; }
  std::size_t lastCasterTriangles() const { return m_lastTriangles; }

 private:
  /// Makes the map's texture and framebuffer once; false when the driver refuses them.
  bool MakeTarget();

  std::unique_ptr<GlShader> m_depth;
  unsigned m_fbo = 0;
  unsigned m_texture = 0;
  bool m_failed = false;
  bool m_drawn = false;
  std::uint64_t m_pendingDigest = 0;
  std::uint64_t m_drawnDigest = 0;
  std::uint64_t m_drawCount = 0;
  /// Stale calls so far, and the one whose map Draw drew last.
  std::uint64_t m_frame = 0;
  std::uint64_t m_drawnFrame = 0;
  glm::mat4 m_light{1.0f};
  std::size_t m_lastTriangles = 0;
};

}  // namespace zv
