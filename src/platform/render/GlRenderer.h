#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/InstanceBatch.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/WorldView.h"

namespace zv {

class BlendedPass;
class Camera;
class GlShader;
class MeshBuffer;
class MeshLibrary;
class Object;
class Scene;
class ShadowPass;

/// The 3D pass: a sky gradient, then lit, fogged, flat-coloured meshes seen from the scene's
/// camera, bent by the world bend and shadowed by the sun with hard edges. Meshes live on the
/// GPU (MeshLibrary) and are queued as placed copies, drawn by mesh; what the view cannot see
/// is left out, and the shadow map (ShadowPass) holds the casters near the view and is drawn
/// again only when they or the sun's box move. Particles and translucent meshes follow unlit,
/// blended over the opaque meshes without writing depth, and cast no shadow (BlendedPass).
/// Needs a current GL context for its whole life.
class GlRenderer {
 public:
  /// How the queued meshes are seen and shaded.
  using View = WorldView;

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

  /// Draws the whole scene into a viewport of `size` pixels. `maskCovered`, when given, marks in
  /// the depth buffer, right after it is cleared, the pixels that will be covered whatever the
  /// scene shows there (an opaque interface): the scene is not shaded there.
  void DrawScene(Scene& scene, glm::ivec2 size, const std::function<void()>& maskCovered = {});

  // The steps of DrawScene, for tests and tools.
  /// Clears colour and depth; the next Flush fills what its opaque meshes leave uncovered with
  /// a vertical gradient from `skyBottom` to `skyTop`.
  void Begin(glm::ivec2 size, glm::vec4 skyTop, glm::vec4 skyBottom);
  /// Queues a mesh placed by `model` in one colour. Within DrawScene, a mesh long in z is drawn
  /// as a copy whose triangles are cut so that they follow the world bend. One that does not
  /// `castsShadow` is left out of the shadow map.
  void Queue(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color,
             bool castsShadow = true);
  /// The same for a mesh of meshes(), which must stay until the queue is drawn.
  void Queue(const MeshBuffer& mesh, const glm::mat4& model, glm::vec4 color,
             bool castsShadow = true);
  /// Queues a mesh drawn unlit and blended by its colour's alpha, after the opaque meshes.
  void QueueTranslucent(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color);
  void QueueTranslucent(const MeshBuffer& mesh, const glm::mat4& model, glm::vec4 color);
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

  /// The meshes kept on the GPU for drawing.
  MeshLibrary& meshes() { return *m_meshes; }

  /// Triangles drawn by the last DrawScene (those the camera can see).
  std::size_t lastTriangleCount() const { return m_lastTriangles; }
  /// Particles drawn by the last DrawScene or Flush.
  std::size_t lastParticleCount() const { return m_lastParticles; }
  /// How often the shadow map has been drawn, and the triangles it was last drawn with.
  std::uint64_t shadowMapDrawCount() const;
  std::size_t lastShadowCasterTriangles() const;

 private:
  /// Reads the quality settings again after they changed.
  void RefreshSettings();
  /// How the scene's camera sees a viewport of `size`, with the sky's colours for the fog.
  View CameraView(const Camera& camera, glm::ivec2 size, glm::vec4 skyTop,
                  glm::vec4 skyBottom) const;
  /// Fills the pixels that nothing opaque covers with the sky asked for by Begin, once.
  void DrawSky();
  /// Draws the lit meshes of `lit` (uploaded), shadowed when `shadows`.
  void DrawLit(const View& view, const glm::mat4& light, bool shadows,
               const InstanceBatch::Selection& lit);

  std::unique_ptr<GlShader> m_lit;
  std::unique_ptr<GlShader> m_sky;
  std::unique_ptr<MeshLibrary> m_meshes;
  std::unique_ptr<InstanceBatch> m_batch;
  std::unique_ptr<ShadowPass> m_shadow;
  std::unique_ptr<BlendedPass> m_blended;
  // The quality settings as last read.
  std::uint64_t m_settingsChange = 0;
  bool m_settingsRead = false;
  bool m_shadowsOn = false;
  bool m_fogOn = false;
  float m_shadowCoverage = kDefaultShadowCoverage;
  unsigned m_skyVao = 0;
  // The sky that Begin asked for and the next Flush draws.
  bool m_skyPending = false;
  glm::vec4 m_skyTop{0.0f};
  glm::vec4 m_skyBottom{0.0f};
  // Applied to everything queued: the identity, except for interface models.
  glm::mat4 m_base{1.0f};
  // The longest piece, in world z, that queued meshes keep for the world bend.
  float m_cutLength = std::numeric_limits<float>::infinity();
  std::size_t m_lastTriangles = 0;
  std::size_t m_lastParticles = 0;
};

}  // namespace zv
