/*
 * Gathers translucent meshes and particles, then draws them in two batches with one unlit shader.
 * Meshes become world-space vertices as soon as they are queued, while particles wait for Draw
 * because their quads depend on the view. Draw uploads the alpha-blended vertices first and the
 * additive ones second, and empties the queues even when it cannot draw. Nothing is sorted by
 * depth: blended meshes come before blended particles, each in queue order.
 */
#include "platform/render/BlendedPass.h"

#include "platform/render/Gl.h"
#include "platform/render/GlShader.h"
#include "platform/render/WorldShaders.h"

namespace zv {

namespace {

// 3 for position, 4 for colour, 2 for the dot coordinate; must match the {3, 4, 2} layout given to
// m_vertices.
constexpr std::size_t kFloatsPerVertex = 9;

}  // namespace

BlendedPass::BlendedPass()
    : m_unlit(
          std::make_unique<GlShader>(WorldShaders::UnlitVertex(), WorldShaders::UnlitFragment())),
      m_vertices({3, 4, 2}) {}

BlendedPass::~BlendedPass() = default;

void BlendedPass::QueueMesh(const TriangleMesh& mesh, const glm::mat4& model, glm::vec4 color) {
  m_blended.reserve(m_blended.size() + mesh.positions.size() * kFloatsPerVertex);
  for (const glm::vec3& p : mesh.positions) {
    const glm::vec3 w = glm::vec3(model * glm::vec4(p, 1.0f));
    // The dot coordinate is zero at each vertex, so a whole mesh sits at the centre of the unit
    // disc.
    m_blended.insert(m_blended.end(),
                     {w.x, w.y, w.z, color.r, color.g, color.b, color.a, 0.0f, 0.0f});
  }
}

void BlendedPass::QueueParticle(glm::vec3 center, float size, glm::vec4 color, glm::vec3 streak,
                                bool additive) {
  // The negated size test also drops NaN.
  if (m_particles.size() >= kMaxParticles || !(size > 0.0f) || color.a <= 0.0f) return;
  m_particles.push_back({center, size, color, streak, additive});
}

void BlendedPass::BuildParticles(const WorldView& view) {
  m_lastParticles = m_particles.size();
  for (const Particle& p : m_particles) {
    const float half = 0.5f * p.size;
    glm::vec3 a = view.cameraRight * half;
    glm::vec3 b = view.cameraUp * half;
    const float length = glm::length(p.streak);
    // Shorter streaks stay square dots, which avoids dividing by a length near zero.
    if (length > 1e-4f) {
      // A streak: long along its flight, `size` wide across it as seen from the eye.
      const glm::vec3 along = p.streak / length;
      glm::vec3 across = glm::cross(along, view.eye - p.center);
      const float l = glm::length(across);
      // Seen end on, the cross product vanishes and gives no direction, so the camera's right is
      // used.
      across = l > 1e-6f ? across / l : view.cameraRight;
      // Half a size is added at each end: a streak 2 long with size 0.5 gives 1.25 here, a quad
      // 2.5 long and 0.5 wide.
      a = along * (0.5f * length + half);
      b = across * half;
    }
    const glm::vec3 c[4] = {p.center - a - b, p.center + a - b, p.center + a + b, p.center - a + b};
    constexpr glm::vec2 kDot[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    std::vector<float>& out = p.additive ? m_additive : m_blended;
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const glm::vec3& v = c[k];
      out.insert(out.end(),
                 {v.x, v.y, v.z, p.color.r, p.color.g, p.color.b, p.color.a, kDot[k].x, kDot[k].y});
    }
  }
  m_particles.clear();
}

void BlendedPass::Draw(const WorldView& view) {
  BuildParticles(view);
  if ((m_blended.empty() && m_additive.empty()) || !m_unlit->valid()) {
    m_blended.clear();
    m_additive.clear();
    return;
  }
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
  m_unlit->Set("uBend", view.bend());
  const auto draw = [this](const std::vector<float>& vertices) {
    if (vertices.empty()) return;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.Upload(vertices)));
  };
  draw(m_blended);
  // Flames over smoke: light adds up where additive particles overlap.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  draw(m_additive);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // glClear obeys this mask too, so leaving it off would keep a later depth clear from working.
  glDepthMask(GL_TRUE);
  m_blended.clear();
  m_additive.clear();
}

}  // namespace zv
