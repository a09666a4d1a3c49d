#pragma once

#include <string>

namespace zv {

/// The GLSL bodies of the 3D pass's programs, in the subset that GLES 3.0 also accepts (GlShader
/// adds the version header). Meshes come as static vertices (location 0: position, 1: normal)
/// with per-instance placements (2: model matrix, 6: normal matrix, 9: colour); every program
/// bends world points as WorldBend::Apply does, from the uniform uBend.
class WorldShaders {
 public:
  /// Lit, fogged, flat-coloured instances, shadowed through uShadowMap.
  static std::string LitVertex();
  static std::string LitFragment();
  /// Instances into the shadow map: depth only.
  static std::string DepthVertex();
  static std::string DepthFragment();
  /// Streamed particles and translucent shapes: world position, colour, place in a unit disc.
  static std::string UnlitVertex();
  static std::string UnlitFragment();
  /// A full-screen vertical gradient drawn from four generated corners.
  static std::string SkyVertex();
  static std::string SkyFragment();
};

}  // namespace zv
