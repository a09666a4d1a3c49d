/*
 * Replaces GL function names with macros that first tell GlCallCounter about the call and then
 * yield the driver's function, so call sites look like ordinary GL. Calls are sorted into draws,
 * uniform lookups, buffer uploads with their byte size, and a broad State group for the rest of
 * the listed names. The macros take hold only in code that comes after this include, and the
 * platform's GL header has to come before them, since it declares the functions they name. The two
 * inline helpers at the end go through the same macros, so their own GL calls are counted as well.
 */
#pragma once

// The GL entry points of the engine layer: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) on the web. Code written against this header keeps to the subset that
// both offer; the few differences are the helpers below.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// After the core header: the extensions' declarations use its types.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>
#include <cstring>

#include "platform/render/GlCallCounter.h"

// Every entry point the engine layer calls is counted on its way to the driver (GlCallCounter).
// Each name stays a call of the real entry point; a name missing here is simply not counted.
#ifdef __EMSCRIPTEN__
#define ZV_GL_ENTRY(name) name
// The comma expression runs the counter and then has the function itself as its value, so the
// argument list at the call site applies to the function: glClear(mask) becomes (State(),
// glClear)(mask). The inner glClear is not expanded again, because a macro is not replaced inside
// its own expansion.
#define ZV_GL_COUNT(counter, name) (::zv::GlCallCounter::counter(), name)
#else
// libepoxy defines each GL name as a macro for its epoxy_ symbol, which is why the names are
// undefined below before being defined anew. Pasting the prefix reaches that symbol directly:
// glClear becomes epoxy_glClear.
#define ZV_GL_ENTRY(name) epoxy_##name
#define ZV_GL_COUNT(counter, name) (::zv::GlCallCounter::counter(), epoxy_##name)
#endif

#undef glDrawArrays
// The macro has no parameter list, so the count happens wherever the name is evaluated. Storing
// the function in a pointer counts once, and calls made through that pointer are not counted.
#define glDrawArrays ZV_GL_COUNT(Draw, glDrawArrays)
#undef glDrawArraysInstanced
// An instanced draw is one call however many instances it has: 500 instances add one to the draws,
// not 500.
#define glDrawArraysInstanced ZV_GL_COUNT(Draw, glDrawArraysInstanced)
#undef glDrawElements
#define glDrawElements ZV_GL_COUNT(Draw, glDrawElements)
#undef glDrawElementsInstanced
#define glDrawElementsInstanced ZV_GL_COUNT(Draw, glDrawElementsInstanced)
#undef glActiveTexture
// The State group is wider than its name: from here on it also takes object creation and deletion,
// queries, read-backs and waits.
#define glActiveTexture ZV_GL_COUNT(State, glActiveTexture)
#undef glAttachShader
#define glAttachShader ZV_GL_COUNT(State, glAttachShader)
#undef glBindBuffer
#define glBindBuffer ZV_GL_COUNT(State, glBindBuffer)
#undef glBindFramebuffer
#define glBindFramebuffer ZV_GL_COUNT(State, glBindFramebuffer)
#undef glBindRenderbuffer
#define glBindRenderbuffer ZV_GL_COUNT(State, glBindRenderbuffer)
#undef glBindTexture
#define glBindTexture ZV_GL_COUNT(State, glBindTexture)
#undef glBindVertexArray
#define glBindVertexArray ZV_GL_COUNT(State, glBindVertexArray)
#undef glBlendFunc
#define glBlendFunc ZV_GL_COUNT(State, glBlendFunc)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate ZV_GL_COUNT(State, glBlendFuncSeparate)
#undef glBlitFramebuffer
#define glBlitFramebuffer ZV_GL_COUNT(State, glBlitFramebuffer)
#undef glCheckFramebufferStatus
#define glCheckFramebufferStatus ZV_GL_COUNT(State, glCheckFramebufferStatus)
#undef glClear
// Clears, like the framebuffer blits above, touch many pixels but are counted as State, so they do
// not show up among the draws.
#define glClear ZV_GL_COUNT(State, glClear)
#undef glClearColor
#define glClearColor ZV_GL_COUNT(State, glClearColor)
#undef glClientWaitSync
#define glClientWaitSync ZV_GL_COUNT(State, glClientWaitSync)
#undef glColorMask
#define glColorMask ZV_GL_COUNT(State, glColorMask)
#undef glCompileShader
#define glCompileShader ZV_GL_COUNT(State, glCompileShader)
#undef glCreateProgram
#define glCreateProgram ZV_GL_COUNT(State, glCreateProgram)
#undef glCreateShader
#define glCreateShader ZV_GL_COUNT(State, glCreateShader)
#undef glCullFace
#define glCullFace ZV_GL_COUNT(State, glCullFace)
#undef glDeleteBuffers
#define glDeleteBuffers ZV_GL_COUNT(State, glDeleteBuffers)
#undef glDeleteFramebuffers
#define glDeleteFramebuffers ZV_GL_COUNT(State, glDeleteFramebuffers)
#undef glDeleteProgram
#define glDeleteProgram ZV_GL_COUNT(State, glDeleteProgram)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers ZV_GL_COUNT(State, glDeleteRenderbuffers)
#undef glDeleteShader
#define glDeleteShader ZV_GL_COUNT(State, glDeleteShader)
#undef glDeleteSync
#define glDeleteSync ZV_GL_COUNT(State, glDeleteSync)
#undef glDeleteTextures
#define glDeleteTextures ZV_GL_COUNT(State, glDeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays ZV_GL_COUNT(State, glDeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc ZV_GL_COUNT(State, glDepthFunc)
#undef glDepthMask
#define glDepthMask ZV_GL_COUNT(State, glDepthMask)
#undef glDisable
#define glDisable ZV_GL_COUNT(State, glDisable)
#undef glDisableVertexAttribArray
#define glDisableVertexAttribArray ZV_GL_COUNT(State, glDisableVertexAttribArray)
#undef glDrawBuffers
#define glDrawBuffers ZV_GL_COUNT(State, glDrawBuffers)
#undef glEnable
#define glEnable ZV_GL_COUNT(State, glEnable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray ZV_GL_COUNT(State, glEnableVertexAttribArray)
#undef glFenceSync
// Return values pass through the comma expression untouched, so the fence can be assigned as
// usual. An offscreen GameWindow::Swap with a frame in flight adds three to State: the wait, the
// deletion and this new fence.
#define glFenceSync ZV_GL_COUNT(State, glFenceSync)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer ZV_GL_COUNT(State, glFramebufferRenderbuffer)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D ZV_GL_COUNT(State, glFramebufferTexture2D)
#undef glGenBuffers
#define glGenBuffers ZV_GL_COUNT(State, glGenBuffers)
#undef glGenFramebuffers
#define glGenFramebuffers ZV_GL_COUNT(State, glGenFramebuffers)
#undef glGenRenderbuffers
#define glGenRenderbuffers ZV_GL_COUNT(State, glGenRenderbuffers)
#undef glGenTextures
#define glGenTextures ZV_GL_COUNT(State, glGenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays ZV_GL_COUNT(State, glGenVertexArrays)
#undef glGetFloatv
#define glGetFloatv ZV_GL_COUNT(State, glGetFloatv)
#undef glGetIntegerv
#define glGetIntegerv ZV_GL_COUNT(State, glGetIntegerv)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog ZV_GL_COUNT(State, glGetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv ZV_GL_COUNT(State, glGetProgramiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog ZV_GL_COUNT(State, glGetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv ZV_GL_COUNT(State, glGetShaderiv)
#undef glGetString
#define glGetString ZV_GL_COUNT(State, glGetString)
#undef glGetStringi
#define glGetStringi ZV_GL_COUNT(State, glGetStringi)
#undef glLinkProgram
#define glLinkProgram ZV_GL_COUNT(State, glLinkProgram)
#undef glPixelStorei
#define glPixelStorei ZV_GL_COUNT(State, glPixelStorei)
#undef glPolygonOffset
#define glPolygonOffset ZV_GL_COUNT(State, glPolygonOffset)
#undef glReadBuffer
#define glReadBuffer ZV_GL_COUNT(State, glReadBuffer)
#undef glReadPixels
#define glReadPixels ZV_GL_COUNT(State, glReadPixels)
#undef glRenderbufferStorageMultisample
#define glRenderbufferStorageMultisample ZV_GL_COUNT(State, glRenderbufferStorageMultisample)
#undef glScissor
#define glScissor ZV_GL_COUNT(State, glScissor)
#undef glShaderSource
#define glShaderSource ZV_GL_COUNT(State, glShaderSource)
#undef glTexImage2D
// Texture uploads count as State calls, and their bytes are not passed to Upload; only the two
// buffer functions at the end of the list report sizes.
#define glTexImage2D ZV_GL_COUNT(State, glTexImage2D)
#undef glTexParameterf
#define glTexParameterf ZV_GL_COUNT(State, glTexParameterf)
#undef glTexParameteri
#define glTexParameteri ZV_GL_COUNT(State, glTexParameteri)
#undef glTexSubImage2D
#define glTexSubImage2D ZV_GL_COUNT(State, glTexSubImage2D)
#undef glUniform1f
#define glUniform1f ZV_GL_COUNT(State, glUniform1f)
#undef glUniform1i
#define glUniform1i ZV_GL_COUNT(State, glUniform1i)
#undef glUniform2fv
#define glUniform2fv ZV_GL_COUNT(State, glUniform2fv)
#undef glUniform3fv
#define glUniform3fv ZV_GL_COUNT(State, glUniform3fv)
#undef glUniform4fv
#define glUniform4fv ZV_GL_COUNT(State, glUniform4fv)
#undef glUniformMatrix3fv
#define glUniformMatrix3fv ZV_GL_COUNT(State, glUniformMatrix3fv)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv ZV_GL_COUNT(State, glUniformMatrix4fv)
#undef glUseProgram
#define glUseProgram ZV_GL_COUNT(State, glUseProgram)
#undef glVertexAttribDivisor
#define glVertexAttribDivisor ZV_GL_COUNT(State, glVertexAttribDivisor)
#undef glVertexAttribPointer
#define glVertexAttribPointer ZV_GL_COUNT(State, glVertexAttribPointer)
#undef glViewport
#define glViewport ZV_GL_COUNT(State, glViewport)
#undef glGetUniformLocation
// Looking a uniform up by name has its own counter, so lookups repeated while drawing stand out
// from the State calls.
#define glGetUniformLocation ZV_GL_COUNT(UniformLookup, glGetUniformLocation)
#undef glBufferData
// This one takes parameters because it needs the size, the second argument: a call with 36 bytes
// reports 36, also when the data pointer is null and storage is only reserved. The size appears
// twice in the expansion, so pass an expression without side effects.
#define glBufferData(t, a, b, c)                                \
  (::zv::GlCallCounter::Upload(static_cast<std::ptrdiff_t>(a)), \
   ZV_GL_ENTRY(glBufferData)(t, a, b, c))
#undef glBufferSubData
// Here the second argument is the offset and the third the size, so the third is reported: offset
// 64 with 256 bytes counts as 256. It too is evaluated twice.
#define glBufferSubData(t, a, b, c)                             \
  (::zv::GlCallCounter::Upload(static_cast<std::ptrdiff_t>(b)), \
   ZV_GL_ENTRY(glBufferSubData)(t, a, b, c))

namespace zv {

/// Whether the current context offers the extension ("GL_EXT_texture_filter_anisotropic").
inline bool GlHasExtension(const char* name) {
  // Starting from 0 means that a query which writes nothing leaves the loop empty and the answer
  // false.
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    // The extensions are read one by one because a core profile no longer offers them as a single
    // string. A name that is not found among 200 extensions costs 201 counted calls, so ask once
    // and keep the answer rather than asking each frame.
    const auto* each =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // The whole name has to match, so an extension whose name merely begins with the one asked for
    // is not taken for it.
    if (each && std::strcmp(each, name) == 0) return true;
  }
  return false;
}

/// Multisampling on or off for a surface that has samples. GLES always multisamples such a
/// surface and has no switch for it.
inline void GlSetMultisample(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;
#else
  // GL_MULTISAMPLE is not part of the OpenGL ES 3.0 header, so this branch has to stay out of the
  // web build.
  if (on) {
    glEnable(GL_MULTISAMPLE);
  } else {
    glDisable(GL_MULTISAMPLE);
  }
#endif
}

}  // namespace zv
