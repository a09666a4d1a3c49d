#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  /// The location of a uniform, or -1 (setting -1 is a no-op in GL); looked up in the program
  /// once per name, then kept.
  int Uniform(const char* name) const;
  /// The Set calls leave out values the program already holds: a program keeps its uniforms.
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
  /// A uniform's location and the value last given to it (empty before the first).
  struct Slot {
    std::string name;
    int location = -1;
    std::vector<std::uint32_t> value;
  };
  Slot& SlotOf(const char* name) const;
  /// Whether `bytes` differ from what the uniform holds, keeping them as its value.
  bool Changes(Slot& slot, const void* bytes, std::size_t size) const;

  unsigned m_program = 0;
  mutable std::vector<Slot> m_slots;
};

}  // namespace zv
