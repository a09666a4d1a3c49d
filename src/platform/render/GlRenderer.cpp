#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/BlendedPass.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GlShader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuffer.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SceneShapes.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldBend.h"
#include "platform/render/WorldShaders.h"

namespace zv {

static_assert(GlRenderer::kShadowMapSize == ShadowPass::kMapSize);

namespace {

/// How far, in metres, the straight pieces of a cut triangle may stray from the bent curve. A
/// piece of length h strays by |bend| * h^2 / 8: with the game's bend pieces are about 30 m long.
constexpr float kBendTolerance = 0.05f;

/// Where the sunlight travels, in world space: down, a little across and forward.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
/// Interface models are lit from over the viewer's shoulder, so the faces turned to the player
/// are bright.
const glm::vec3 kInterfaceLightDirection = glm::normalize(glm::vec3(0.3f, -0.45f, 0.85f));

/// The sky's top and bottom colours: the first background material that has both, or the
/// default blue.
std::pair<glm::vec4, glm::vec4> SkyColors(Scene& scene) {
  for (SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    const Material* m = sprite->material.get();
    if (!sprite->enabled() || !m || !m->HasColor("_Color0") || !m->HasColor("_Color1")) continue;
    return {m->GetColor("_Color0"), m->GetColor("_Color1")};
  }
  return {{0.45f, 0.70f, 0.95f, 1.0f}, {0.85f, 0.92f, 1.0f, 1.0f}};
}

/// Every object tree reached from a component; the interface's trees are drawn by the UI pass.
std::vector<Object*> SceneRoots(Scene& scene) {
  std::set<Object*> roots;
  for (Component* c : scene.FindObjectsOfType<Component>()) {
    Object* root = &c->object();
    while (root->parent()) root = root->parent();
    roots.insert(root);
  }
  return {roots.begin(), roots.end()};
}

}  // namespace

GlRenderer::GlRenderer()
    : m_lit(std::make_unique<GlShader>(WorldShaders::LitVertex(), WorldShaders::LitFragment())),
      m_sky(std::make_unique<GlShader>(WorldShaders::SkyVertex(), WorldShaders::SkyFragment())),
      m_meshes(std::make_unique<MeshLibrary>()),
      m_batch(std::make_unique<InstanceBatch>()),
      m_shadow(std::make_unique<ShadowPass>()),
      m_blended(std::make_unique<BlendedPass>()) {
  glGenVertexArrays(1, &m_skyVao);
}

GlRenderer::~GlRenderer() { glDeleteVertexArrays(1, &m_skyVao); }

bool GlRenderer::valid() const { return m_lit->valid() && m_sky->valid(); }

std::uint64_t GlRenderer::shadowMapDrawCount() const { return m_shadow->drawCount(); }

std::size_t GlRenderer::lastShadowCasterTriangles() const {
  return m_shadow->lastCasterTriangles();
}

void GlRenderer::Begin(glm::ivec2 size, glm::vec4 skyTop, glm::vec4 skyBottom) {
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(skyBottom.r, skyBottom.g, skyBottom.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m_skyPending = m_sky->valid();
  m_skyTop = skyTop;
  m_skyBottom = skyBottom;
}

void GlRenderer::DrawSky() {
  if (!m_skyPending) return;
  m_skyPending = false;
  // Drawn after the opaque meshes at the far plane, so that only the pixels they leave
  // uncovered are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  m_sky->Use();
  m_sky->Set("uTop", glm::vec4(glm::vec3(m_skyTop), 1.0f));
  m_sky->Set("uBottom", glm::vec4(glm::vec3(m_skyBottom), 1.0f));
  glBindVertexArray(m_skyVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Queue(const TriangleMesh& mesh, const glm::mat4& placement, glm::vec4 color,
                       bool castsShadow) {
  Queue(m_meshes->Triangles(mesh), placement, color, castsShadow);
}

void GlRenderer::Queue(const MeshBuffer& mesh, const glm::mat4& placement, glm::vec4 color,
                       bool castsShadow) {
  const glm::mat4 model = m_base * placement;
  // The world bend moves vertices only: a mesh long in z is drawn as a copy cut into pieces, so
  // that long floors follow the curve instead of tilting as one plane.
  if (!std::isfinite(m_cutLength)) {
    m_batch->Add(mesh, model, color, castsShadow);
    return;
  }
  for (const MeshBuffer* chunk : m_meshes->CutForBend(mesh, model, m_cutLength))
    m_batch->Add(*chunk, model, color, castsShadow);
}

void GlRenderer::QueueTranslucent(const TriangleMesh& mesh, const glm::mat4& placement,
                                  glm::vec4 color) {
  m_blended->QueueMesh(mesh, m_base * placement, color);
}

void GlRenderer::QueueTranslucent(const MeshBuffer& mesh, const glm::mat4& placement,
                                  glm::vec4 color) {
  QueueTranslucent(mesh.triangles(), placement, color);
}

void GlRenderer::QueueParticle(glm::vec3 center, float size, glm::vec4 color, glm::vec3 streak,
                               bool additive) {
  const float scale = glm::length(glm::vec3(m_base[0]));
  m_blended->QueueParticle(glm::vec3(m_base * glm::vec4(center, 1.0f)), size * scale, color,
                           glm::mat3(m_base) * streak, additive);
}

void GlRenderer::Flush(const View& view) {
  InstanceBatch::Selection lit = m_batch->Select(view.viewProjection, view.bend());
  m_lastTriangles = lit.triangles;
  if (lit.order.empty() || !m_lit->valid()) {
    m_batch->Clear();
    DrawSky();
    m_blended->Draw(view);
    m_lastParticles = m_blended->lastParticleCount();
    return;
  }
  const float shadowRadius = std::max(view.shadowRadius, 1.0f);
  const glm::mat4 light =
      ShadowPass::LightViewProjection(kLightDirection, view.shadowCenter, shadowRadius);
  bool shadows = view.shadowRadius > 0.0f;
  bool redraw = false;
  InstanceBatch::Selection casters;
  if (shadows) {
    casters = ShadowPass::Casters(*m_batch, light, kLightDirection, shadowRadius, view.bend(),
                                  view.viewProjection);
    redraw = m_shadow->Stale(*m_batch, casters, light, view.bend());
  }
  m_batch->Upload({&lit, redraw ? &casters : nullptr});
  // Faces are seen from both sides: the camera's mirror of the world's handedness needs no
  // winding rule then.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  if (redraw) {
    shadows = m_shadow->Draw(*m_batch, casters, light, view.bend());
  } else if (shadows) {
    shadows = m_shadow->ready();
  }
  // A map kept from an earlier frame is read through the view of the sun it was drawn with.
  DrawLit(view, shadows ? m_shadow->light() : light, shadows, lit);
  m_batch->Clear();
  DrawSky();
  m_blended->Draw(view);
  m_lastParticles = m_blended->lastParticleCount();
}

void GlRenderer::DrawLit(const View& view, const glm::mat4& light, bool shadows,
                         const InstanceBatch::Selection& lit) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  m_lit->Use();
  m_lit->Set("uViewProjection", view.viewProjection);
  m_lit->Set("uEye", view.eye);
  m_lit->Set("uLightDir", view.light.value_or(kLightDirection));
  m_lit->Set("uFog", view.fog ? 1 : 0);
  m_lit->Set("uFogColor", view.fogColor);
  m_lit->Set("uFogRange", glm::vec2(view.fogStart, view.fogEnd));
  m_lit->Set("uBend", view.bend());
  m_lit->Set("uShadows", shadows ? 1 : 0);
  m_lit->Set("uLightViewProjection", light);
  m_lit->Set("uShadowDepthRange", ShadowPass::DepthRange(std::max(view.shadowRadius, 1.0f)));
  m_lit->Set("uShadowMap", 1);
  if (shadows) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadow->texture());
    glActiveTexture(GL_TEXTURE0);
  }
  m_batch->Draw(lit);
}

void GlRenderer::RefreshSettings() {
  const QualitySettings& q = QualitySettings::Current();
  if (m_settingsRead && m_settingsChange == q.changeCount()) return;
  m_settingsRead = true;
  m_settingsChange = q.changeCount();
  m_shadowsOn = q.shadows() != ShadowQuality::Disable;
  m_fogOn = q.fog();
  m_shadowCoverage = q.shadowDistance() > 0.0f ? q.shadowDistance() : kDefaultShadowCoverage;
  // The window's sample count is fixed when it opens; multisampling is switched within it.
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  const bool multisample = q.antiAliasing() > 0 && samples > 0;
  GlSetMultisample(multisample);
  Log::Info(
      "render features: shadows {} over {} m, fog {}, anisotropic filtering {}, anti-aliasing {}",
      ShadowQualityName(q.shadows()), m_shadowCoverage, m_fogOn ? "on" : "off",
      q.anisotropicFiltering() ? "on" : "off", multisample ? std::to_string(samples) + "x" : "off");
}

void GlRenderer::ApplyTextureFiltering() {
  static const bool available = GlHasExtension("GL_EXT_texture_filter_anisotropic") ||
                                GlHasExtension("GL_ARB_texture_filter_anisotropic");
  if (!available) return;
  float most = 1.0f;
  if (QualitySettings::Current().anisotropicFiltering()) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    most = std::min(most, kMaxAnisotropy);
  }
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(most, 1.0f));
}

void GlRenderer::DrawScene(Scene& scene, glm::ivec2 size,
                           const std::function<void()>& maskCovered) {
  // What the last frame asked for stays on the GPU; the rest goes.
  m_meshes->EndFrame();
  const auto [top, bottom] = SkyColors(scene);
  Begin(size, top, bottom);
  if (maskCovered) {
    maskCovered();
    glViewport(0, 0, size.x, size.y);
  }
  RefreshSettings();
  Camera* camera = Camera::Main(scene);
  if (!camera || size.x <= 0 || size.y <= 0) {
    DrawSky();
    m_lastTriangles = 0;
    m_lastParticles = 0;
    return;
  }
  const float curve = std::abs(WorldBend::Current().verticalSize() * WorldBend::kStrength);
  m_cutLength = curve > 0.0f ? std::sqrt(8.0f * kBendTolerance / curve)
                             : std::numeric_limits<float>::infinity();
  SceneShapes(*this, camera->transform().position(), camera->farClipPlane)
      .QueueTrees(SceneRoots(scene));
  m_cutLength = std::numeric_limits<float>::infinity();
  Flush(CameraView(*camera, size, top, bottom));
}

GlRenderer::View GlRenderer::CameraView(const Camera& camera, glm::ivec2 size, glm::vec4 top,
                                        glm::vec4 bottom) const {
  const Transform& eye = camera.transform();
  const WorldBend& bend = WorldBend::Current();
  View v;
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  v.viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  v.eye = eye.position();
  v.cameraRight = eye.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  v.cameraUp = eye.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  v.fog = m_fogOn;
  v.fogColor = glm::vec3(glm::mix(bottom, top, 0.25f));
  v.fogEnd = camera.farClipPlane;
  v.fogStart = camera.farClipPlane * 0.35f;
  v.bendStart = bend.verticalOffset();
  v.bendPerSquareMetre = bend.verticalSize() * WorldBend::kStrength;
  if (m_shadowsOn) {
    // The shadowed cube runs from the camera to the coverage distance ahead of it.
    const float reach = std::min(m_shadowCoverage, camera.farClipPlane);
    v.shadowRadius = 0.5f * reach;
    v.shadowCenter = eye.position() + eye.rotation() * glm::vec3(0.0f, 0.0f, v.shadowRadius);
  }
  return v;
}

void GlRenderer::DrawInterfaceModel(Object& model, const glm::mat4& parentToCanvas,
                                    const glm::mat4& canvasToClip) {
  if (!model.parent()) return;
  const std::size_t triangles = m_lastTriangles;
  const std::size_t particles = m_lastParticles;
  // The model keeps its pose relative to the element it hangs under; the element's place on
  // the canvas replaces the element's own 3D pose.
  m_base = parentToCanvas * glm::inverse(model.parent()->transform().localToWorld());
  SceneShapes(*this).QueueTrees({&model});
  m_base = glm::mat4(1.0f);
  View v;
  v.viewProjection = canvasToClip;
  // Seen from far in front of the canvas: no fog, bend or shadow reaches an interface model.
  v.eye = glm::vec3(0.0f, 0.0f, -1e5f);
  v.light = kInterfaceLightDirection;
  // The interface's models are only depth-sorted among themselves.
  glClear(GL_DEPTH_BUFFER_BIT);
  Flush(v);
  glDisable(GL_DEPTH_TEST);
  m_lastTriangles = triangles;
  m_lastParticles = particles;
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(glm::ivec2 size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(0, size.x)) *
                                   static_cast<std::size_t>(std::max(0, size.y)) * 4);
  if (pixels.empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom up.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y / 2; ++y) {
    std::swap_ranges(
        pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
        pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
        pixels.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(size.y - 1 - y) * row));
  }
  return pixels;
}

}  // namespace zv
