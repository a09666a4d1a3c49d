#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMeshes.h"

namespace zv {

class GlShader;
class Object;
class Scene;
class Transform;

/// The 3D pass: a sky gradient, then lit, fogged, flat-coloured triangles seen from the scene's
/// camera, bent by the world bend and shadowed by the sun with hard edges. Meshes are queued in
/// world space and drawn in one batch; every queued mesh casts a shadow. Particles and
/// translucent meshes follow unlit, blended over the opaque batch without writing depth, and cast
/// no shadow. Needs a current GL context for its whole life.
class GlRenderer {
 public:
  /// How the queued triangles are seen and shaded.
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    /// Where the light travels; empty for the sun.
    std::optional<glm::vec3> light;
    bool fog = false;
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    /// The world bend: the z where it starts and the height change per square metre beyond it.
    float bendStart = 0.0f;
    float bendPerSquareMetre = 0.0f;
    /// Hard sun shadows over the cube of half-size `shadowRadius` around `shadowCenter`; none
    /// when the radius is not positive.
    glm::vec3 shadowCenter{0.0f};
    float shadowRadius = 0.0f;
    /// The camera's right and up in world space: particles face the camera along them.
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
  };

  /// Texels along each side of the shadow map.
  static constexpr int kShadowMapSize = 1024;
  /// Metres of the view covered by shadows when the quality settings give no shadow distance.
  static constexpr float kDefaultShadowCoverage = 60.0f;
  /// The most anisotropic samples a texture gets.
  static constexpr float kMaxAnisotropy = 8.0f;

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
  /// Queues a mesh placed by `model` in one colour. Within DrawScene, triangles long in z are cut
  /// so that they follow the world bend.
  void Queue(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color);
  /// Queues a mesh drawn unlit and blended by its colour's alpha, after the opaque batch.
  void QueueTranslucent(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color);
  /// Queues one particle: a camera-facing round dot `size` across at `center`, soft towards its
  /// edge, or, when `streak` is not zero, a soft streak `size` wide stretched over `streak` (a
  /// world vector through the centre). Additive particles add their light to what is behind.
  void QueueParticle(glm::vec3 center, float size, glm::vec4 color,
                     glm::vec3 streak = glm::vec3(0.0f), bool additive = false);
  /// Draws what was queued and empties the queue.
  void Flush(const View& view);

  /// Draws a 3D model that hangs under an interface element over what is drawn, lit by the sun
  /// but without fog, bend or shadows: `parentToCanvas` places the element's own space on the
  /// canvas, `canvasToClip` is the canvas's orthographic view. The depth buffer is cleared
  /// first, and depth testing is off again afterwards.
  void DrawInterfaceModel(Object& model, const glm::mat4& parentToCanvas,
                          const glm::mat4& canvasToClip);

  /// Applies anisotropic filtering, as the quality settings ask, to the texture bound to
  /// GL_TEXTURE_2D; does nothing where the driver lacks the extension.
  static void ApplyTextureFiltering();

  /// The pixels of the current framebuffer as RGBA, top row first.
  static std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);

  /// Triangles drawn by the last DrawScene.
  std::size_t lastTriangleCount() const { return m_lastTriangles; }
  /// Particles drawn by the last DrawScene or Flush.
  std::size_t lastParticleCount() const { return m_lastParticles; }

 private:
  enum class MeshKind { Box, Sphere, Capsule, Cylinder };
  /// The primitive mesh of that kind and size (box: the edge lengths; sphere: the radius;
  /// capsule and cylinder: the radius and height), made once and kept.
  const TriangleMesh& Cached(MeshKind kind, glm::vec3 parameters);
  /// Whether a shape of `size` (object-local) on `t` lies wholly beyond the far clip.
  bool BeyondFarClip(const Transform& t, glm::vec3 size) const;
  void QueueObject(Object& object);
  /// Queues every active object of the trees from `roots` down, up to interface elements.
  void QueueTrees(std::vector<Object*> roots);
  /// Reads the quality settings again after they changed.
  void RefreshSettings();
  /// Draws the uploaded batch into the shadow map; false when there is none to use.
  bool DrawShadowMap(const glm::mat4& lightViewProjection, std::size_t count, const View& view);
  /// Draws the queued particles and translucent meshes over what is drawn, and empties them.
  void FlushBlended(const View& view);

  struct QueuedParticle {
    glm::vec3 center;
    float size;
    glm::vec4 color;
    glm::vec3 streak;
    bool additive;
  };

  std::unique_ptr<GlShader> m_lit;
  std::unique_ptr<GlShader> m_sky;
  std::unique_ptr<GlShader> m_depth;
  std::unique_ptr<GlShader> m_unlit;
  unsigned m_shadowFbo = 0;
  unsigned m_shadowTexture = 0;
  bool m_shadowMapFailed = false;
  // The quality settings as last read.
  std::uint64_t m_settingsChange = 0;
  bool m_settingsRead = false;
  bool m_shadowsOn = false;
  bool m_fogOn = false;
  float m_shadowCoverage = kDefaultShadowCoverage;
  unsigned m_vao = 0;
  unsigned m_vbo = 0;
  unsigned m_skyVao = 0;
  unsigned m_blendVao = 0;
  unsigned m_blendVbo = 0;
  using MeshKey = std::tuple<int, float, float, float>;
  static constexpr std::size_t kMaxCachedMeshes = 256;
  std::map<MeshKey, TriangleMesh> m_meshes;
  // Where shapes are culled from while the world is queued (no culling at an infinite distance).
  glm::vec3 m_cullEye{0.0f};
  float m_cullDistance = std::numeric_limits<float>::infinity();
  // Applied to everything queued: the identity, except for interface models.
  glm::mat4 m_base{1.0f};
  // Where and into how long pieces queued triangles are cut for the world bend.
  float m_cutStart = 0.0f;
  float m_cutLength = std::numeric_limits<float>::infinity();
  std::vector<float> m_vertices;  // position, normal, colour: 10 floats a vertex
  std::size_t m_lastTriangles = 0;
  std::vector<QueuedParticle> m_particles;
  std::vector<float> m_blended;   // position, colour, dot coordinate: 9 floats a vertex
  std::vector<float> m_additive;  // the same, for additive particles
  std::size_t m_lastParticles = 0;
};

}  // namespace zv
