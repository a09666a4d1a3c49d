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

#include <cstring>

namespace zv {

/// Whether the current context offers the extension ("GL_EXT_texture_filter_anisotropic").
inline bool GlHasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* each =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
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
  if (on) {
    glEnable(GL_MULTISAMPLE);
  } else {
    glDisable(GL_MULTISAMPLE);
  }
#endif
}

}  // namespace zv
