/*
 * Describes interleaved float attributes to GL once, in the constructor, and afterwards only
 * refills the buffer behind them. Upload leaves the vertex array bound, ready for a draw call with
 * the vertex count it returns.
 */
#include "platform/render/StreamedVertices.h"

#include <cstdint>

#include "platform/render/Gl.h"

namespace zv {

StreamedVertices::StreamedVertices(std::initializer_list<int> sizes) {
  for (const int size : sizes) m_floatsPerVertex += static_cast<std::size_t>(size);
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  Bind();
  // Sizes {3, 4} give a stride of 28 bytes and offsets 0 and 12.
  const auto stride = static_cast<GLsizei>(m_floatsPerVertex * sizeof(float));
  GLuint location = 0;
  std::uintptr_t offset = 0;
  for (const int size : sizes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
    offset += static_cast<std::uintptr_t>(size) * sizeof(float);
    ++location;
  }
  glBindVertexArray(0);
}

StreamedVertices::~StreamedVertices() {
  glDeleteBuffers(1, &m_vbo);
  glDeleteVertexArrays(1, &m_vao);
}

void StreamedVertices::Bind() const {
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
}

std::size_t StreamedVertices::Upload(const std::vector<float>& floats) const {
  Bind();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)),
               floats.data(), GL_STREAM_DRAW);
  // Floats short of a whole vertex are not counted; without attributes the result is 0 instead of
  // a division by zero.
  return m_floatsPerVertex ? floats.size() / m_floatsPerVertex : 0;
}

}  // namespace zv
