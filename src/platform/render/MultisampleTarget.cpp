/*
 * Keeps a multisampled colour and depth framebuffer that is rebuilt only when the requested size
 * or sample count changes. Ensure comes first in a frame, then Bind, the drawing and
 * ResolveToWindow. A refusal by the driver is remembered in m_refused, after which Ensure answers
 * 0 without trying again.
 */
#include "platform/render/MultisampleTarget.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace zv {

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  if (m_color) glDeleteRenderbuffers(1, &m_color);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  // Zeroed names mark the target as absent, so a second Release deletes nothing.
  m_framebuffer = m_color = m_depth = 0;
  m_samples = 0;
  m_size = glm::ivec2(0);
}

int MultisampleTarget::Ensure(glm::ivec2 size, int samples) {
  if (samples <= 0 || m_refused || size.x <= 0 || size.y <= 0) {
    if (m_framebuffer) Release();
    m_wanted = samples;
    return 0;
  }
  // Compared with the request, not with m_samples: asking for 8 where the driver offers 4 keeps
  // m_samples at 4, and comparing that with 8 would rebuild the target on every call.
  if (m_framebuffer && size == m_size && samples == m_wanted) return m_samples;
  Release();
  m_wanted = samples;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int count = std::min(samples, static_cast<int>(most));
  if (count <= 0) {
    m_refused = true;
    Log::Warn("no {}x anti-aliasing on this driver: drawing without it", samples);
    return 0;
  }
  glGenRenderbuffers(1, &m_color);
  glBindRenderbuffer(GL_RENDERBUFFER, m_color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Building leaves the window's framebuffer bound, so drawing into the target still needs Bind.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    m_refused = true;
    Log::Warn(
        "the driver refused a {}x multisampled target (status {:#x}): drawing without "
        "anti-aliasing",
        count, status);
    return 0;
  }
  m_size = size;
  m_samples = count;
  return m_samples;
}

void MultisampleTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

void MultisampleTarget::ResolveToWindow() const {
  if (m_framebuffer) {
    // A blit is clipped by the scissor box; the whole frame is resolved.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are the same size, which GL requires when it resolves
    // samples.
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zv
