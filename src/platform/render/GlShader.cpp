/*
 * Builds a GL program from two shader bodies and sends uniform values to it, skipping those the
 * program already holds. The constructor compiles and links once; a failure is logged and leaves
 * m_program unset, after which lookups give location -1 and every Set does nothing. Each Set finds
 * the uniform's slot by name, lets Changes compare and record the value, and calls GL only when it
 * differs. Use must come before Set, because glUniform writes to the program in use while the slot
 * records the value as sent either way.
 */
#include "platform/render/GlShader.h"

#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace zv {

namespace {

GLuint Compile(GLenum kind, const std::string& body) {
  const std::string source = std::string(GlShader::kHeader) + body;
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error("{} shader does not compile: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
               log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlShader::GlShader(const std::string& vertexBody, const std::string& fragmentBody) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody);
  if (vs && fs) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) {
      m_program = program;
    } else {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      Log::Error("shader program does not link: {}", log);
      glDeleteProgram(program);
    }
  }
  // An attached shader is only marked for deletion here; GL frees it along with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlShader::~GlShader() {
  if (m_program) glDeleteProgram(m_program);
}

void GlShader::Use() const { glUseProgram(m_program); }

GlShader::Slot& GlShader::SlotOf(const char* name) const {
  for (Slot& slot : m_slots) {
    if (slot.name == name) return slot;
  }
  // A missing uniform is stored too, with location -1, so its name is not asked of the driver
  // again.
  m_slots.push_back({name, m_program ? glGetUniformLocation(m_program, name) : -1, {}});
  return m_slots.back();
}

// Compares bit patterns in 4-byte words, so size must be a multiple of 4: a vec3 is 12 bytes, 3
// words. A new slot holds no words, so its first value, even zero, is sent.
bool GlShader::Changes(Slot& slot, const void* bytes, std::size_t size) const {
  if (slot.location < 0) return false;
  const std::size_t words = size / sizeof(std::uint32_t);
  if (slot.value.size() == words && std::memcmp(slot.value.data(), bytes, size) == 0) return false;
  slot.value.resize(words);
  std::memcpy(slot.value.data(), bytes, size);
  return true;
}

int GlShader::Uniform(const char* name) const { return SlotOf(name).location; }

void GlShader::Set(const char* name, float v) const {
  Slot& slot = SlotOf(name);
  if (Changes(slot, &v, sizeof v)) glUniform1f(slot.location, v);
}
void GlShader::Set(const char* name, int v) const {
  Slot& slot = SlotOf(name);
  if (Changes(slot, &v, sizeof v)) glUniform1i(slot.location, v);
}
void GlShader::Set(const char* name, const glm::vec2& v) const {
  Slot& slot = SlotOf(name);
  if (Changes(slot, glm::value_ptr(v), sizeof v)) glUniform2fv(slot.location, 1, glm::value_ptr(v));
}
void GlShader::Set(const char* name, const glm::vec3& v) const {
  Slot& slot = SlotOf(name);
  if (Changes(slot, glm::value_ptr(v), sizeof v)) glUniform3fv(slot.location, 1, glm::value_ptr(v));
}
void GlShader::Set(const char* name, const glm::vec4& v) const {
  Slot& slot = SlotOf(name);
  if (Changes(slot, glm::value_ptr(v), sizeof v)) glUniform4fv(slot.location, 1, glm::value_ptr(v));
}
void GlShader::Set(const char* name, const glm::mat4& m) const {
  Slot& slot = SlotOf(name);
  if (Changes(slot, glm::value_ptr(m), sizeof m))
    glUniformMatrix4fv(slot.location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace zv
