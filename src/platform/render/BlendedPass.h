#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/StreamedVertices.h"
#include "platform/render/WorldView.h"

namespace zv {

class GlShader;

/// What the 3D pass blends over its opaque meshes, unlit and without writing depth: translucent
/// shapes and particles (camera-facing soft dots or streaks, some adding their light). Both
/// change every frame, so their world-space vertices are streamed. Needs a current GL context
/// for its whole life.
class BlendedPass {
 public:
  /// Particles beyond this many in one drawing are dropped: effects stay cheap.
  static constexpr std::size_t kMaxParticles = 20'000;

  BlendedPass();
  ~BlendedPass();
  BlendedPass(const BlendedPass&) = delete;
  BlendedPass& operator=(const BlendedPass&) = delete;

  /// Queues a mesh placed by `model`, blended by its colour's alpha.
  void QueueMesh(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color);
  /// Queues one particle (see GlRenderer::QueueParticle), already in world space.
  void QueueParticle(glm::vec3 center, float size, glm::vec4 color, glm::vec3 streak,
                     bool additive);
  /// Draws what was queued over what is drawn, and empties the queue.
  void Draw(const WorldView& view);
  /// Particles drawn by the last Draw.
  std::size_t lastParticleCount() const { return m_lastParticles; }

 private:
  struct Particle {
    glm::vec3 center;
    float size;
    glm::vec4 color;
    glm::vec3 streak;
    bool additive;
  };
  /// Turns the queued particles into camera-facing quads of the view.
  void BuildParticles(const WorldView& view);

  std::unique_ptr<GlShader> m_unlit;
  StreamedVertices m_vertices;  // position, colour, place in a unit disc
  std::vector<Particle> m_particles;
  std::vector<float> m_blended;   // position, colour, dot coordinate: 9 floats a vertex
  std::vector<float> m_additive;  // the same, for additive particles
  std::size_t m_lastParticles = 0;
};

}  // namespace zv
