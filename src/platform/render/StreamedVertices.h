#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace zv {

/// A vertex array over one buffer of interleaved float attributes (locations 0, 1, ... in the
/// order given), filled anew for each drawing: vertices that change every frame. Needs a
/// current GL context for its whole life.
class StreamedVertices {
 public:
  /// The attributes' sizes in floats.
  explicit StreamedVertices(std::initializer_list<int> sizes);
  ~StreamedVertices();
  StreamedVertices(const StreamedVertices&) = delete;
  StreamedVertices& operator=(const StreamedVertices&) = delete;

  /// Binds the vertex array and its buffer.
  void Bind() const;
  /// Binds them and fills the buffer with `floats`; returns the vertices they make.
  std::size_t Upload(const std::vector<float>& floats) const;
  std::size_t floatsPerVertex() const { return m_floatsPerVertex; }

 private:
  unsigned m_vao = 0;
  unsigned m_vbo = 0;
  std::size_t m_floatsPerVertex = 0;
};

}  // namespace zv
