#include "platform/render/OutlineBaker.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/render/Gl.h"
#include "platform/render/GlShader.h"

namespace zv {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uTarget;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each copy covers what the copies before left open: the texel ends as 1 - the product of (1 - a).
constexpr const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uGlyphs;
uniform float uOpacity;
out vec4 fragColor;
void main() {
  float a = uOpacity * texture(uGlyphs, vUv).a;
  fragColor = vec4(a, 0.0, 0.0, a);
}
)";

}  // namespace

OutlineBaker::OutlineBaker()
    : m_shader(std::make_unique<GlShader>(kVertex, kFragment)), m_quads({2, 2}) {
  glGenFramebuffers(1, &m_fbo);
}

OutlineBaker::~OutlineBaker() { glDeleteFramebuffers(1, &m_fbo); }

bool OutlineBaker::Bake(unsigned target, glm::ivec2 targetSize, unsigned glyphs,
                        glm::ivec2 glyphSize, int pad, float width, float opacity,
                        glm::vec2 phase) {
  if (!m_shader->valid()) return false;
  // The target's texels run along x and, row after row, along y (the rows of the line's
  // bitmap, top first): a texel's centre j + 0.5 must read the glyphs at j - phase - d, where d
  // is the copy's move in texels with rows counted down.
  std::vector<float> quads;
  quads.reserve(8 * 6 * 4);
  for (int i = 0; i < 8; ++i) {
    const float angle = glm::quarter_pi<float>() * static_cast<float>(i);
    const glm::vec2 d(width * std::cos(angle), -width * std::sin(angle));
    const glm::vec2 lo = glm::vec2(static_cast<float>(pad)) + phase + d;
    const glm::vec2 hi = lo + glm::vec2(glyphSize);
    const float corners[4][4] = {
        {lo.x, lo.y, 0, 0}, {hi.x, lo.y, 1, 0}, {hi.x, hi.y, 1, 1}, {lo.x, hi.y, 0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) quads.insert(quads.end(), corners[k], corners[k] + 4);
  }
  GLint previousFbo = 0;
  GLint viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glViewport(0, 0, targetSize.x, targetSize.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_shader->Use();
    m_shader->Set("uTarget", glm::vec2(targetSize));
    m_shader->Set("uGlyphs", 0);
    m_shader->Set("uOpacity", opacity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_quads.Upload(quads)));
    glBindVertexArray(0);
  }
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return complete;
}

}  // namespace zv
