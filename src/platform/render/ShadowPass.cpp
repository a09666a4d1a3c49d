/*
 * Draws the depth of shadow casters, seen along the light, into a texture, and decides when that
 * texture must be redrawn. LightViewProjection places the light's box, Casters picks the copies
 * that matter, Stale compares a digest of both with the last drawn one, and Draw renders them.
 * Draw stores the digest and frame number that Stale left behind, so Stale has to run first with
 * the same arguments. The GL objects are made on the first Draw that gets past the shader check.
 */
#include "platform/render/ShadowPass.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GlShader.h"
#include "platform/render/WorldShaders.h"

namespace zv {

namespace {

// Folds the floats' bit patterns into `h`, so 0.0 and -0.0 count as different. The multiplication
// carries changes upwards and the shift brings high bits back down.
void Mix(std::uint64_t& h, const float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t word = 0;
    std::memcpy(&word, values + i, sizeof word);
    h = (h ^ word) * 0x100000001b3ull;
    h ^= h >> 29;
  }
}

}  // namespace

ShadowPass::ShadowPass()
    : m_depth(
          std::make_unique<GlShader>(WorldShaders::DepthVertex(), WorldShaders::DepthFragment())) {}

ShadowPass::~ShadowPass() {
  if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
  if (m_texture) glDeleteTextures(1, &m_texture);
}

glm::mat4 ShadowPass::LightViewProjection(glm::vec3 direction, glm::vec3 center, float radius) {
  // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical light
  // takes z instead of y.
  const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye stays at the origin, so the rotation depends on the direction alone and the texel grid
  // below holds still while the center moves.
  const glm::mat4 turn = glm::lookAt(glm::vec3(0.0f), direction, up);
  glm::vec3 c = glm::vec3(turn * glm::vec4(center, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(kMapSize);
  // With a radius of 51.2 a texel is 0.1 wide, and a c.x of 3.27 becomes 3.2.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Casters well above the cube (a rider high in the air) still reach the ground inside it.
  const float depth = 2.0f * radius;
  // The view looks down its negative z, so the center lies at distance -c.z. Two radii either way
  // make the four of DepthRange.
  const glm::mat4 box = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                   -c.z - depth, -c.z + depth);
  return box * turn;
}

InstanceBatch::Selection ShadowPass::Casters(const InstanceBatch& batch,
                                             const glm::mat4& lightViewProjection,
                                             glm::vec3 direction, float radius, glm::vec2 bend,
                                             const glm::mat4& viewProjection) {
  // A texel is dark where its centre lies inside a caster, and it darkens the points up to a
  // texel's diagonal from that centre: two texels of slack cover them.
  const float texel = 2.0f * radius / static_cast<float>(kMapSize);
  const InstanceBatch::ShadowReach reach{direction, DepthRange(radius), 2.0f * texel};
  return batch.SelectCasters(lightViewProjection, bend, viewProjection, reach);
}

// The texel size is recovered from the matrix: its x row has length 1 / radius, so 2 / (length *
// kMapSize) equals 2 * radius / kMapSize.
bool ShadowPass::Stale(const InstanceBatch& batch, const InstanceBatch::Selection& casters,
                       const glm::mat4& lightViewProjection, glm::vec2 bend) {
  // A caster's move within a texel leaves the map as good as it was.
  const float texel =
      2.0f / (glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0],
                                    lightViewProjection[2][0])) *
              static_cast<float>(kMapSize));
  std::uint64_t h = batch.Digest(casters, texel);
  Mix(h, &lightViewProjection[0][0], 16);
  Mix(h, &bend.x, 2);
  m_pendingDigest = h;
  ++m_frame;
  if (!m_drawn) return true;
  // After a drawing in frame 7, frame 8 is refused (7 + 1 < 8 is false) and frame 9 may draw. A
  // change seen in frame 8 is not lost, as the comparison is with the drawn digest.
  return h != m_drawnDigest && m_drawnFrame + 1 < m_frame;
}

bool ShadowPass::MakeTarget() {
  if (m_fbo) return true;
  if (m_failed) return false;
  glGenTextures(1, &m_texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Nearest texels and no comparison filtering: hard edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &m_fbo);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
  // There is no colour attachment, so colour output and reading are switched off; older desktop GL
  // calls the framebuffer incomplete otherwise.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("no shadow map on this driver (framebuffer status {:#x}): drawing without shadows",
               status);
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteTextures(1, &m_texture);
    m_fbo = 0;
    m_texture = 0;
    // Remembered so that later calls neither try again nor repeat the log line; the zeroed names
    // keep the destructor from deleting twice.
    m_failed = true;
    return false;
  }
  return true;
}

bool ShadowPass::Draw(const InstanceBatch& batch, const InstanceBatch::Selection& casters,
                      const glm::mat4& lightViewProjection, glm::vec2 bend) {
  if (!m_depth->valid() || !MakeTarget()) return false;
  GLint previous = 0;
  GLint viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glViewport(0, 0, kMapSize, kMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear obeys the depth mask, so writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more on steep slopes, so that lit surfaces do
  // not shadow themselves.
  glPolygonOffset(1.5f, 2.0f);
  m_depth->Use();
  m_depth->Set("uLightViewProjection", lightViewProjection);
  m_depth->Set("uBend", bend);
  // Seen from the sun, a solid's faces turned away lie behind its own: they set no depth.
  batch.Draw(casters, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // Reached only after a real drawing. m_light keeps the matrix that belongs to these texels, for
  // frames that reuse the map.
  m_drawn = true;
  m_drawnDigest = m_pendingDigest;
  m_drawnFrame = m_frame;
  m_light = lightViewProjection;
  ++m_drawCount;
  m_lastTriangles = casters.triangles;
  return true;
}

}  // namespace zv
