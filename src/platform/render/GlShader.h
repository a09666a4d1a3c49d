#pragma once

#include <string>

#include <glm/glm.hpp>

namespace zv {

/// A linked GL program from one vertex and one fragment body. The bodies are written in the GLSL
/// subset that GLES 3.0 also accepts; the version header is prepended here. Needs a current GL
/// context for its whole life.
class GlShader {
 public:
  GlShader(const std::string& vertexBody, const std::string& fragmentBody);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  /// False after a compile or link error (logged with the driver's message).
  bool valid() const { return m_program != 0; }
  void Use() const;
  /// The location of a uniform, or -1 (setting -1 is a no-op in GL).
  int Uniform(const char* name) const;
  void Set(const char* name, float v) const;
  void Set(const char* name, int v) const;
  void Set(const char* name, const glm::vec2& v) const;
  void Set(const char* name, const glm::vec3& v) const;
  void Set(const char* name, const glm::vec4& v) const;
  void Set(const char* name, const glm::mat4& m) const;

  /// The header every body gets: GLSL 3.30 on the desktop, GLSL ES 3.00 on the web.
#ifdef __EMSCRIPTEN__
  static constexpr const char* kHeader =
      "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  static constexpr const char* kHeader = "#version 330 core\nprecision highp float;\n";
#endif

 private:
  unsigned m_program = 0;
};

}  // namespace zv
