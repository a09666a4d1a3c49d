#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/PrimitiveMeshes.h"

namespace zv {

class GlShader;
class Object;
class Scene;

/// The 3D pass: a sky gradient, then lit, fogged, flat-coloured triangles seen from the scene's
/// camera. Meshes are queued in world space and drawn in one batch. Needs a current GL context
/// for its whole life.
class GlRenderer {
 public:
  /// How the queued triangles are seen and shaded.
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    bool fog = false;
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
  };

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// False when the shaders did not build (logged); drawing is then a no-op.
  bool valid() const;

  /// Draws the whole scene into a viewport of `size` pixels.
  void DrawScene(Scene& scene, glm::ivec2 size);

  // The steps of DrawScene, for tests and tools.
  /// Clears colour and depth and fills the viewport with a vertical gradient.
  void Begin(glm::ivec2 size, glm::vec4 skyTop, glm::vec4 skyBottom);
  /// Queues a mesh placed by `model` in one colour.
  void Queue(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color);
  /// Draws what was queued and empties the queue.
  void Flush(const View& view);

  /// The pixels of the current framebuffer as RGBA, top row first.
  static std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);

  /// Triangles drawn by the last DrawScene.
  std::size_t lastTriangleCount() const { return m_lastTriangles; }

 private:
  void QueueObject(Object& object);

  std::unique_ptr<GlShader> m_lit;
  std::unique_ptr<GlShader> m_sky;
  unsigned m_vao = 0;
  unsigned m_vbo = 0;
  unsigned m_skyVao = 0;
  std::vector<float> m_vertices;  // position, normal, colour: 10 floats a vertex
  std::size_t m_lastTriangles = 0;
};

}  // namespace zv
