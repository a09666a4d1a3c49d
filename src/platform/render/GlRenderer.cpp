#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GlShader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldBend.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zv {

namespace {

/// Moves a world point by the world bend: up by uBend.y per square metre beyond z = uBend.x.
constexpr const char* kBendFunction = R"(
uniform vec2 uBend;
vec3 Bend(vec3 p) {
  float d = max(p.z - uBend.x, 0.0);
  return vec3(p.x, p.y + uBend.y * d * d, p.z);
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
void main() {
  vec3 world = Bend(aPosition);
  vNormal = aNormal;
  vColor = aColor;
  vWorld = world;
  vLight = uLightViewProjection * vec4(world, 1.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec3 uLightDir;
uniform int uShadows;
uniform sampler2D uShadowMap;
uniform float uShadowDepthRange;
out vec4 fragColor;
// 1 in sunlight, 0 in shadow: one nearest sample, so edges stay hard.
float Sunlit(float facing) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // Surfaces at a grazing angle to the light need more slack against self-shadowing.
  float bias = (0.08 + 0.3 * (1.0 - facing)) / uShadowDepthRange;
  return p.z - bias > texture(uShadowMap, p.xy).r ? 0.0 : 1.0;
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = abs(dot(n, -uLightDir));
  float sky = 0.5 + 0.5 * n.y;
  vec3 color = vColor.rgb * (0.38 + 0.14 * sky + 0.62 * diffuse * Sunlit(diffuse));
  fragColor = vec4(Fogged(color, vWorld), vColor.a);
}
)";

/// Linear fog toward the fog colour between the two distances of uFogRange, when switched on.
constexpr const char* kFogFunction = R"(
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Fogged(vec3 color, vec3 world) {
  if (uFog == 0) return color;
  float d = distance(world, uEye);
  float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  return mix(color, uFogColor, f);
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(Bend(aPosition), 1.0); }
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aDot;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
out vec2 vDot;
void main() {
  vec3 world = Bend(aPosition);
  vColor = aColor;
  vWorld = world;
  vDot = aDot;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(
in vec4 vColor;
in vec3 vWorld;
in vec2 vDot;
out vec4 fragColor;
void main() {
  vec3 color = vColor.rgb;
  // Particles carry their place in a unit disc (shapes carry its centre): a round, soft edge.
  float soft = 1.0 - smoothstep(0.25, 1.0, length(vDot));
  if (soft <= 0.0) discard;
  fragColor = vec4(Fogged(color, vWorld), vColor.a * soft);
}
)";

constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
  vec2 p = corners[gl_VertexID];
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, vHeight); }
)";

/// How far, in metres, the straight pieces of a cut triangle may stray from the bent curve. A
/// piece of length h strays by |bend| * h^2 / 8: with the game's bend pieces are about 30 m long.
constexpr float kBendTolerance = 0.05f;
/// Past this many queued floats (200,000 triangles) nothing more is cut.
constexpr std::size_t kMaxQueuedFloats = std::size_t{6'000'000};
/// Particles beyond this many in one frame are dropped: effects stay cheap.
constexpr std::size_t kMaxParticles = 20'000;

/// Where the sunlight travels, in world space: down, a little across and forward.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
/// Interface models are lit from over the viewer's shoulder, so the faces turned to the player
/// are bright.
const glm::vec3 kInterfaceLightDirection = glm::normalize(glm::vec3(0.3f, -0.45f, 0.85f));

/// Sees the world from the sun, over a cube of half-size `radius` around `center`. The cube is
/// moved in whole shadow-map texels so that shadow edges do not crawl while the camera moves.
glm::mat4 LightViewProjection(glm::vec3 center, float radius) {
  const glm::vec3 up =
      std::abs(kLightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 turn = glm::lookAt(glm::vec3(0.0f), kLightDirection, up);
  glm::vec3 c = glm::vec3(turn * glm::vec4(center, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(GlRenderer::kShadowMapSize);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Casters well above the cube (a rider high in the air) still reach the ground inside it.
  const float depth = 2.0f * radius;
  const glm::mat4 box = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                   -c.z - depth, -c.z + depth);
  return box * turn;
}

/// The first tag set on the object or above it.
std::string TagAbove(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (o->tag() != "Untagged") return o->tag();
  }
  return {};
}

bool Contains(const std::string& name, const char* part) {
  return name.find(part) != std::string::npos;
}

/// Flat colours for content without a material: by the object's name first, then by tag.
glm::vec4 ContentColor(const Object& object) {
  const std::string& name = object.name();
  if (Contains(name, "Ground")) return {0.42f, 0.70f, 0.33f, 1.0f};
  if (Contains(name, "Tree")) return {0.20f, 0.52f, 0.24f, 1.0f};
  if (Contains(name, "Building")) return {0.86f, 0.80f, 0.70f, 1.0f};
  if (Contains(name, "Wheel")) return {0.15f, 0.15f, 0.17f, 1.0f};
  if (Contains(name, "Fx")) return {1.0f, 0.55f, 0.12f, 1.0f};
  if (Contains(name, "Jetpack")) return {0.98f, 0.78f, 0.16f, 1.0f};
  if (Contains(name, "Tank")) return {0.80f, 0.82f, 0.86f, 1.0f};
  if (Contains(name, "Hair")) return {0.35f, 0.22f, 0.12f, 1.0f};
  if (Contains(name, "Head") || Contains(name, "Hand") || Contains(name, "Arm")) {
    return {0.96f, 0.78f, 0.62f, 1.0f};
  }
  const std::string tag = TagAbove(object);
  if (tag == "Ground") return {0.42f, 0.70f, 0.33f, 1.0f};
  if (tag == "Road") return {0.52f, 0.52f, 0.55f, 1.0f};
  if (tag == "Obstacle" || tag == "Jumper") return {0.96f, 0.55f, 0.16f, 1.0f};
  if (tag == "Bike") return {0.22f, 0.46f, 0.92f, 1.0f};
  if (tag == "Player") return {0.86f, 0.22f, 0.20f, 1.0f};
  return {0.75f, 0.75f, 0.78f, 1.0f};
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsNamedShape(const Object& object) {
  return StartsWith(object.name(), "Box") || StartsWith(object.name(), "Cylinder");
}

/// Turns the y axis of a primitive onto a capsule's axis.
glm::mat4 AxisTurn(int direction) {
  if (direction == 0) return glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0, 0, 1));
  if (direction == 2) return glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  return glm::mat4(1.0f);
}

/// Whether a content shape or a mesh renderer hangs anywhere below `object`.
bool HasShapeBelow(const Object& object) {
  for (const Object* child : object.children()) {
    if (!child->activeSelf()) continue;
    if (IsNamedShape(*child) || child->GetComponent<MeshRenderer>() || HasShapeBelow(*child))
      return true;
  }
  return false;
}

/// A vertex array over a new buffer of interleaved float attributes of the given sizes.
void MakeVertexArray(GLuint& vao, GLuint& vbo, std::initializer_list<GLint> sizes) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  GLsizei stride = 0;
  for (GLint size : sizes) stride += size * static_cast<GLsizei>(sizeof(float));
  GLuint index = 0;
  std::uintptr_t offset = 0;
  for (GLint size : sizes) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += static_cast<std::uintptr_t>(size) * sizeof(float);
    ++index;
  }
}

}  // namespace

GlRenderer::GlRenderer() {
  m_lit = std::make_unique<GlShader>(std::string(kBendFunction) + kLitVertex,
                                     std::string(kFogFunction) + kLitFragment);
  m_sky = std::make_unique<GlShader>(kSkyVertex, kSkyFragment);
  m_depth = std::make_unique<GlShader>(std::string(kBendFunction) + kDepthVertex, kDepthFragment);
  // Lit vertices: position, normal, colour. Particles and translucent shapes: position, colour.
  MakeVertexArray(m_vao, m_vbo, {3, 3, 4});
  glGenVertexArrays(1, &m_skyVao);
  m_unlit = std::make_unique<GlShader>(std::string(kBendFunction) + kUnlitVertex,
                                       std::string(kFogFunction) + kUnlitFragment);
  MakeVertexArray(m_blendVao, m_blendVbo, {3, 4, 2});
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  if (m_shadowFbo) glDeleteFramebuffers(1, &m_shadowFbo);
  if (m_shadowTexture) glDeleteTextures(1, &m_shadowTexture);
  glDeleteBuffers(1, &m_vbo);
  glDeleteVertexArrays(1, &m_vao);
  glDeleteVertexArrays(1, &m_skyVao);
  glDeleteBuffers(1, &m_blendVbo);
  glDeleteVertexArrays(1, &m_blendVao);
}

bool GlRenderer::valid() const { return m_lit->valid() && m_sky->valid(); }

void GlRenderer::Begin(glm::ivec2 size, glm::vec4 skyTop, glm::vec4 skyBottom) {
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(skyBottom.r, skyBottom.g, skyBottom.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!m_sky->valid()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  m_sky->Use();
  m_sky->Set("uTop", glm::vec4(glm::vec3(skyTop), 1.0f));
  m_sky->Set("uBottom", glm::vec4(glm::vec3(skyBottom), 1.0f));
  glBindVertexArray(m_skyVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

void GlRenderer::Queue(const TriangleMesh& mesh, const glm::mat4& placement, glm::vec4 color) {
  const glm::mat4 model = m_base * placement;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  m_vertices.reserve(m_vertices.size() + mesh.positions.size() * 10);
  struct Corner {
    glm::vec3 p;
    glm::vec3 n;
  };
  std::vector<std::array<Corner, 3>> pending;
  for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
    std::array<Corner, 3> triangle;
    for (std::size_t k = 0; k < 3; ++k) {
      triangle[k] = {glm::vec3(model * glm::vec4(mesh.positions[i + k], 1.0f)),
                     normalMatrix * mesh.normals[i + k]};
    }
    // The world bend moves vertices only: a triangle long in z is cut into pieces so that long
    // floors follow the curve instead of tilting as one plane.
    pending.push_back(triangle);
    while (!pending.empty()) {
      const std::array<Corner, 3> t = pending.back();
      pending.pop_back();
      std::size_t edge = 0;
      float longest = 0.0f;
      for (std::size_t k = 0; k < 3; ++k) {
        const float dz = std::abs(t[k].p.z - t[(k + 1) % 3].p.z);
        if (dz > longest) {
          longest = dz;
          edge = k;
        }
      }
      // Nothing before the start of the bend is moved.
      const bool bent = std::max({t[0].p.z, t[1].p.z, t[2].p.z}) > m_cutStart;
      if (bent && longest > m_cutLength && m_vertices.size() < kMaxQueuedFloats) {
        const std::size_t a = edge;
        const std::size_t b = (edge + 1) % 3;
        const std::size_t c = (edge + 2) % 3;
        const Corner mid{0.5f * (t[a].p + t[b].p), 0.5f * (t[a].n + t[b].n)};
        pending.push_back({t[a], mid, t[c]});
        pending.push_back({mid, t[b], t[c]});
        continue;
      }
      for (const Corner& v : t) {
        m_vertices.insert(m_vertices.end(), {v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z, color.r,
                                             color.g, color.b, color.a});
      }
    }
  }
}

void GlRenderer::QueueTranslucent(const TriangleMesh& mesh, const glm::mat4& placement,
                                  glm::vec4 color) {
  const glm::mat4 model = m_base * placement;
  m_blended.reserve(m_blended.size() + mesh.positions.size() * 9);
  for (const glm::vec3& p : mesh.positions) {
    const glm::vec3 w = glm::vec3(model * glm::vec4(p, 1.0f));
    m_blended.insert(m_blended.end(),
                     {w.x, w.y, w.z, color.r, color.g, color.b, color.a, 0.0f, 0.0f});
  }
}

void GlRenderer::QueueParticle(glm::vec3 center, float size, glm::vec4 color, glm::vec3 streak,
                               bool additive) {
  if (m_particles.size() >= kMaxParticles || !(size > 0.0f) || color.a <= 0.0f) return;
  const float scale = glm::length(glm::vec3(m_base[0]));
  m_particles.push_back({glm::vec3(m_base * glm::vec4(center, 1.0f)), size * scale, color,
                         glm::mat3(m_base) * streak, additive});
}

void GlRenderer::FlushBlended(const View& view) {
  m_lastParticles = m_particles.size();
  for (const QueuedParticle& p : m_particles) {
    const float half = 0.5f * p.size;
    glm::vec3 a = view.cameraRight * half;
    glm::vec3 b = view.cameraUp * half;
    const float length = glm::length(p.streak);
    if (length > 1e-4f) {
      // A streak: long along its flight, `size` wide across it as seen from the eye.
      const glm::vec3 along = p.streak / length;
      glm::vec3 across = glm::cross(along, view.eye - p.center);
      const float l = glm::length(across);
      across = l > 1e-6f ? across / l : view.cameraRight;
      a = along * (0.5f * length + half);
      b = across * half;
    }
    const glm::vec3 c[4] = {p.center - a - b, p.center + a - b, p.center + a + b, p.center - a + b};
    constexpr glm::vec2 kDot[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    std::vector<float>& out = p.additive ? m_additive : m_blended;
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const glm::vec3& v = c[k];
      out.insert(out.end(),
                 {v.x, v.y, v.z, p.color.r, p.color.g, p.color.b, p.color.a, kDot[k].x, kDot[k].y});
    }
  }
  m_particles.clear();
  if ((m_blended.empty() && m_additive.empty()) || !m_unlit->valid()) {
    m_blended.clear();
    m_additive.clear();
    return;
  }
  glBindVertexArray(m_blendVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_blendVbo);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Hidden by what is solid, but not hiding one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m_unlit->Use();
  m_unlit->Set("uViewProjection", view.viewProjection);
  m_unlit->Set("uEye", view.eye);
  m_unlit->Set("uFog", view.fog ? 1 : 0);
  m_unlit->Set("uFogColor", view.fogColor);
  m_unlit->Set("uFogRange", glm::vec2(view.fogStart, view.fogEnd));
  m_unlit->Set("uBend", glm::vec2(view.bendStart, view.bendPerSquareMetre));
  const auto draw = [](const std::vector<float>& vertices) {
    if (vertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 9));
  };
  draw(m_blended);
  // Flames over smoke: light adds up where additive particles overlap.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  draw(m_additive);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  m_blended.clear();
  m_additive.clear();
}

void GlRenderer::Flush(const View& view) {
  const std::size_t count = m_vertices.size() / 10;
  m_lastTriangles = count / 3;
  if (count == 0 || !m_lit->valid()) {
    m_vertices.clear();
    FlushBlended(view);
    return;
  }
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
               m_vertices.data(), GL_STREAM_DRAW);
  // Faces are seen from both sides: the camera's mirror of the world's handedness needs no
  // winding rule then.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const glm::mat4 light = LightViewProjection(view.shadowCenter, std::max(view.shadowRadius, 1.0f));
  const bool shadows = view.shadowRadius > 0.0f && DrawShadowMap(light, count, view);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  m_lit->Use();
  m_lit->Set("uViewProjection", view.viewProjection);
  m_lit->Set("uEye", view.eye);
  m_lit->Set("uLightDir", view.light.value_or(kLightDirection));
  m_lit->Set("uFog", view.fog ? 1 : 0);
  m_lit->Set("uFogColor", view.fogColor);
  m_lit->Set("uFogRange", glm::vec2(view.fogStart, view.fogEnd));
  m_lit->Set("uBend", glm::vec2(view.bendStart, view.bendPerSquareMetre));
  m_lit->Set("uShadows", shadows ? 1 : 0);
  m_lit->Set("uLightViewProjection", light);
  // The light's depth range is four radii (see LightViewProjection).
  m_lit->Set("uShadowDepthRange", 4.0f * std::max(view.shadowRadius, 1.0f));
  m_lit->Set("uShadowMap", 1);
  if (shadows) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glActiveTexture(GL_TEXTURE0);
  }
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glBindVertexArray(0);
  m_vertices.clear();
  FlushBlended(view);
}

bool GlRenderer::DrawShadowMap(const glm::mat4& lightViewProjection, std::size_t count,
                               const View& view) {
  if (m_shadowMapFailed || !m_depth->valid()) return false;
  if (!m_shadowFbo) {
    glGenTextures(1, &m_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Nearest texels and no comparison filtering: hard edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_shadowFbo);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("no shadow map on this driver (framebuffer status {:#x}): drawing without shadows",
                 status);
      m_shadowMapFailed = true;
      return false;
    }
  }
  GLint previous = 0;
  GLint viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  m_depth->Use();
  m_depth->Set("uLightViewProjection", lightViewProjection);
  m_depth->Set("uBend", glm::vec2(view.bendStart, view.bendPerSquareMetre));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return true;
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

void GlRenderer::QueueObject(Object& object) {
  const Transform& t = object.transform();
  // An emitter's particles stand for the effect: its object's stand-in shape is not drawn.
  bool emits = false;
  for (const auto& component : object.components()) {
    auto* emitter = dynamic_cast<ParticleEmitter*>(component.get());
    if (!emitter || !emitter->enabled()) continue;
    emits = true;
    for (const ParticleEmitter::Particle& p : emitter->particles()) {
      const glm::vec3 streak =
          emitter->stretch > 0.0f ? emitter->WorldVelocity(p) * emitter->stretch : glm::vec3(0.0f);
      QueueParticle(emitter->WorldPosition(p), emitter->SizeOf(p), emitter->ColorOf(p), streak,
                    emitter->additive);
    }
  }
  if (auto* renderer = object.GetComponent<MeshRenderer>(); renderer && renderer->enabled()) {
    const glm::vec3 s = renderer->size;
    if (BeyondFarClip(t, s)) return;
    const float radius = 0.5f * std::max(s.x, s.z);
    const TriangleMesh* found = nullptr;
    switch (renderer->shape) {
      case MeshRenderer::Shape::Box:
        found = &Cached(MeshKind::Box, s);
        break;
      case MeshRenderer::Shape::Sphere:
        found = &Cached(MeshKind::Sphere, glm::vec3(0.5f * std::max({s.x, s.y, s.z}), 0.0f, 0.0f));
        break;
      case MeshRenderer::Shape::Capsule:
        found = &Cached(MeshKind::Capsule, {radius, s.y, 0.0f});
        break;
      case MeshRenderer::Shape::Cylinder:
        found = &Cached(MeshKind::Cylinder, {radius, s.y, 0.0f});
        break;
    }
    const TriangleMesh& mesh = *found;
    const glm::vec4 color = renderer->color();
    if (color.a < 1.0f) {
      QueueTranslucent(mesh, t.localToWorld(), color);
    } else {
      Queue(mesh, t.localToWorld(), color);
    }
    return;
  }
  bool drewCollider = false;
  const glm::vec4 color = ContentColor(object);
  // A box collider around a content model is the model's hull: the model is drawn instead.
  int hullState = -1;  // unknown
  const auto isHull = [&] {
    if (hullState < 0) hullState = HasShapeBelow(object) ? 1 : 0;
    return hullState == 1;
  };
  for (const auto& component : object.components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (!collider || !collider->enabled()) continue;
    if (collider->isTrigger()) {
      // A trigger volume is invisible, even when it is also a content shape.
      drewCollider = true;
      continue;
    }
    const glm::mat4 model = t.localToWorld() * glm::translate(glm::mat4(1.0f), collider->center());
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      if (isHull()) continue;
      Queue(Cached(MeshKind::Box, box->size()), model, color);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
      const glm::vec3 s = t.lossyScale();
      const float r = sphere->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
      const glm::vec3 c = t.TransformPoint(sphere->center());
      Queue(Cached(MeshKind::Sphere, {r, 0.0f, 0.0f}),
            glm::translate(glm::mat4(1.0f), c) * glm::mat4_cast(t.rotation()), color);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      Queue(Cached(MeshKind::Capsule, {capsule->radius(), capsule->height(), 0.0f}),
            model * AxisTurn(capsule->direction()), color);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
      Queue(PrimitiveMeshes::FromIndexed(mesh->vertices(), mesh->indices()), t.localToWorld(),
            color);
    }
    drewCollider = true;
  }
  if (drewCollider || emits) return;
  // A picture in the world (a sign's board) is a thin panel of its object's scale; its text is
  // drawn by the interface pass.
  if (auto* board = object.GetComponent<Image>();
      board && board->enabled() && !object.GetComponent<RectTransform>()) {
    if (BeyondFarClip(t, glm::vec3(1.0f))) return;
    Queue(Cached(MeshKind::Box, glm::vec3(1.0f)), t.localToWorld(), board->color);
    return;
  }
  if (!IsNamedShape(object)) return;
  // A content shape: its scale is its size.
  if (BeyondFarClip(t, glm::vec3(1.0f))) return;
  if (StartsWith(object.name(), "Box")) {
    Queue(Cached(MeshKind::Box, glm::vec3(1.0f)), t.localToWorld(), color);
  } else {
    Queue(Cached(MeshKind::Cylinder, {0.5f, 1.0f, 0.0f}), t.localToWorld(), color);
  }
}

const TriangleMesh& GlRenderer::Cached(MeshKind kind, glm::vec3 p) {
  const MeshKey key{static_cast<int>(kind), p.x, p.y, p.z};
  if (auto it = m_meshes.find(key); it != m_meshes.end()) return it->second;
  // Sizes that change every frame (a growing effect, say) would fill the cache: it starts over.
  if (m_meshes.size() >= kMaxCachedMeshes) m_meshes.clear();
  TriangleMesh mesh;
  switch (kind) {
    case MeshKind::Box:
      mesh = PrimitiveMeshes::Box(p);
      break;
    case MeshKind::Sphere:
      mesh = PrimitiveMeshes::Sphere(p.x);
      break;
    case MeshKind::Capsule:
      mesh = PrimitiveMeshes::Capsule(p.x, p.y);
      break;
    case MeshKind::Cylinder:
      mesh = PrimitiveMeshes::Cylinder(p.x, p.y);
      break;
  }
  return m_meshes.emplace(key, std::move(mesh)).first->second;
}

bool GlRenderer::BeyondFarClip(const Transform& t, glm::vec3 size) const {
  if (!std::isfinite(m_cullDistance)) return false;
  const float radius = 0.5f * glm::length(t.lossyScale() * size);
  return glm::distance(t.position(), m_cullEye) - radius > m_cullDistance;
}

void GlRenderer::QueueTrees(std::vector<Object*> stack) {
  // Interface elements are not part of the 3D world: the interface pass draws them and the
  // models under them.
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf() || o->destroying() || o->GetComponent<RectTransform>()) continue;
    QueueObject(*o);
    for (Object* child : o->children()) stack.push_back(child);
  }
}

void GlRenderer::DrawScene(Scene& scene, glm::ivec2 size) {
  glm::vec4 top{0.45f, 0.70f, 0.95f, 1.0f};
  glm::vec4 bottom{0.85f, 0.92f, 1.0f, 1.0f};
  for (SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    const Material* m = sprite->material.get();
    if (!sprite->enabled() || !m || !m->HasColor("_Color0") || !m->HasColor("_Color1")) continue;
    top = m->GetColor("_Color0");
    bottom = m->GetColor("_Color1");
    break;
  }
  Begin(size, top, bottom);
  RefreshSettings();
  const WorldBend& bend = WorldBend::Current();
  const float curve = std::abs(bend.verticalSize() * WorldBend::kStrength);
  m_cutStart = bend.verticalOffset();
  m_cutLength = curve > 0.0f ? std::sqrt(8.0f * kBendTolerance / curve)
                             : std::numeric_limits<float>::infinity();

  Camera* camera = Camera::Main(scene);
  if (!camera || size.x <= 0 || size.y <= 0) {
    m_lastTriangles = 0;
    m_lastParticles = 0;
    m_cutLength = std::numeric_limits<float>::infinity();
    return;
  }

  // Small shapes beyond the far clip are not queued at all; the fog hides them anyway.
  m_cullEye = camera->transform().position();
  m_cullDistance = camera->farClipPlane;
  // Every object tree reached from a component; the interface's trees are drawn by the UI pass.
  std::set<Object*> roots;
  for (Component* c : scene.FindObjectsOfType<Component>()) {
    Object* root = &c->object();
    while (root->parent()) root = root->parent();
    roots.insert(root);
  }
  QueueTrees(std::vector<Object*>(roots.begin(), roots.end()));
  m_cullDistance = std::numeric_limits<float>::infinity();

  const Transform& eye = camera->transform();
  const glm::mat4 view = camera->ViewMatrix();
  View v;
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  v.viewProjection = camera->ProjectionMatrix(aspect) * view;
  v.eye = eye.position();
  v.cameraRight = eye.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  v.cameraUp = eye.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  v.fog = m_fogOn;
  v.fogColor = glm::vec3(glm::mix(bottom, top, 0.25f));
  v.fogEnd = camera->farClipPlane;
  v.fogStart = camera->farClipPlane * 0.35f;
  v.bendStart = bend.verticalOffset();
  v.bendPerSquareMetre = bend.verticalSize() * WorldBend::kStrength;
  if (m_shadowsOn) {
    // The shadowed cube runs from the camera to the coverage distance ahead of it.
    const float reach = std::min(m_shadowCoverage, camera->farClipPlane);
    v.shadowRadius = 0.5f * reach;
    v.shadowCenter = eye.position() + eye.rotation() * glm::vec3(0.0f, 0.0f, v.shadowRadius);
  }
  Flush(v);
  m_cutLength = std::numeric_limits<float>::infinity();
}

void GlRenderer::DrawInterfaceModel(Object& model, const glm::mat4& parentToCanvas,
                                    const glm::mat4& canvasToClip) {
  if (!model.parent()) return;
  const std::size_t triangles = m_lastTriangles;
  const std::size_t particles = m_lastParticles;
  // The model keeps its pose relative to the element it hangs under; the element's place on
  // the canvas replaces the element's own 3D pose.
  m_base = parentToCanvas * glm::inverse(model.parent()->transform().localToWorld());
  QueueTrees({&model});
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
