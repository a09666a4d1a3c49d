/*
 * Builds an offscreen framebuffer on demand and moves its pixels out and back in. `Ensure` comes
 * first, since it makes the texture, depth buffer and framebuffer that `Bind`, `Read` and `Upload`
 * work on. Between calls the three GL names are either all set or all zero, because every way out
 * of a failed build goes through `Release`.
 */
#include "platform/render/PhotoTarget.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"

namespace zv {

PhotoTarget::~PhotoTarget() { Release(); }

void PhotoTarget::Release() {
  // Zeroing the names afterwards lets this run again on an empty target, as the destructor does
  // after a refused build.
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  if (m_color) glDeleteTextures(1, &m_color);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  m_framebuffer = m_color = m_depth = 0;
  m_size = glm::ivec2(0);
}

bool PhotoTarget::Ensure(glm::ivec2 size) {
  // A refusal is final: once the driver has said no, no other size is tried.
  if (m_refused || size.x <= 0 || size.y <= 0) return false;
  if (m_framebuffer && size == m_size) return true;
  Release();
  glGenTextures(1, &m_color);
  glBindTexture(GL_TEXTURE_2D, m_color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and this texture has only its base level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  // The check looks at the bound framebuffer, so it has to come before the unbinding.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    m_refused = true;
    Log::Warn("the driver refused an offscreen picture (status {:#x}): runs keep no photo", status);
    return false;
  }
  m_size = size;
  return true;
}

void PhotoTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

std::vector<std::uint8_t> PhotoTarget::Read() const {
  // Without a target, `Bind` would select framebuffer 0 and the pixels would be the window's.
  if (!m_framebuffer) return {};
  Bind();
  return GlRenderer::ReadPixels(m_size);
}

void PhotoTarget::Upload(const std::vector<std::uint8_t>& rgba) const {
  const std::size_t expected =
      static_cast<std::size_t>(m_size.x) * static_cast<std::size_t>(m_size.y) * 4;
  // A 2 by 3 target takes exactly 24 bytes; any other length would not match what GL reads from
  // the pointer.
  if (!m_color || rgba.size() != expected) return;
  glBindTexture(GL_TEXTURE_2D, m_color);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_size.x, m_size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                  rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace zv
