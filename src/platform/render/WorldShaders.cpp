/*
 * Holds the 3D pass's GLSL as text fragments and joins them into complete shader bodies on
 * request. Bend() is shared by the lit, depth and unlit vertex stages, and Fogged() by the lit and
 * unlit fragment stages, so those programs agree on where a point lies and how it fades. The sky
 * uses neither, as it is placed directly in clip space.
 */
#include "platform/render/WorldShaders.h"

namespace zv {

namespace {

/// Moves a world point by the world bend: up by uBend.y per square metre beyond z = uBend.x.
constexpr const char* kBendFunction = R"(
uniform vec2 uBend;
vec3 Bend(vec3 p) {
  float d = max(p.z - uBend.x, 0.0);
  return vec3(p.x, p.y + uBend.y * d * d, p.z);
}
)";

/// Linear fog toward the fog colour between the two distances of uFogRange, when switched on.
constexpr const char* kFogFunction = R"(
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Fogged(vec3 color, vec3 world) {
  if (uFog == 0) return color;
  float d = distance(world, uEye);
  float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  return mix(color, uFogColor, f);
}
)";

/// The attributes of a placed mesh vertex (MeshBuffer's layout).
constexpr const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
)";

// The point is bent once, and both the camera and the light projection start from that bent
// position, so the shadow lookup matches what the depth pass drew. aNormalMatrix alone turns the
// normal; the bend does not tilt it.
constexpr const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
// Every face is flat: its normal and its copy's colour are the same at its three corners, so
// they are passed on as they are rather than interpolated across it.
flat out vec3 vNormal;
flat out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
void main() {
  vec3 world = Bend((aModel * vec4(aPosition, 1.0)).xyz);
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  vWorld = world;
  vLight = uLightViewProjection * vec4(world, 1.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Ambient, sky and sun terms add up before fog. An upward face under a light pointing straight
// down gets 0.38 + 0.14 + 0.62 = 1.14 in sunlight and 0.52 in shadow. The abs() lights both sides
// of a face alike, and uLightDir has to be of unit length for these numbers to hold. Points
// outside the shadow map count as sunlit. Dividing the bias by uShadowDepthRange keeps the slack
// between 0.08 and 0.38 in the range's own units, however deep the map reaches. The min() on the
// texel matters at p.x or p.y of exactly 1.0, which would otherwise index one past the last texel.
constexpr const char* kLitFragment = R"(
flat in vec3 vNormal;
flat in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec3 uLightDir;
uniform int uShadows;
uniform sampler2D uShadowMap;
uniform float uShadowDepthRange;
out vec4 fragColor;
// 1 in sunlight, 0 in shadow: the one texel under the point (as nearest filtering picks it,
// read without filtering), so edges stay hard.
float Sunlit(float facing) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // Surfaces at a grazing angle to the light need more slack against self-shadowing.
  float bias = (0.08 + 0.3 * (1.0 - facing)) / uShadowDepthRange;
  ivec2 size = textureSize(uShadowMap, 0);
  ivec2 texel = min(ivec2(p.xy * vec2(size)), size - 1);
  return p.z - bias > texelFetch(uShadowMap, texel, 0).r ? 0.0 : 1.0;
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = abs(dot(n, -uLightDir));
  float sky = 0.5 + 0.5 * n.y;
  vec3 color = vColor.rgb * (0.38 + 0.14 * sky + 0.62 * diffuse * Sunlit(diffuse));
  fragColor = vec4(Fogged(color, vWorld), vColor.a);
}
)";

// This must apply the same model matrix and Bend() as the lit vertex stage; otherwise shadows
// would drift away from their casters as the bend grows.
constexpr const char* kDepthVertex = R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(Bend((aModel * vec4(aPosition, 1.0)).xyz), 1.0); }
)";

// The body is empty because the rasteriser writes depth by itself and no colour is needed.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aDot;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
out vec2 vDot;
void main() {
  vec3 world = Bend(aPosition);
  vColor = aColor;
  vWorld = world;
  vDot = aDot;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Opacity is full up to a disc distance of 0.25, half at 0.625 and zero from 1.0 outwards, where
// the fragment is discarded. Shapes have vDot at the centre, so they keep their full alpha.
constexpr const char* kUnlitFragment = R"(
in vec4 vColor;
in vec3 vWorld;
in vec2 vDot;
out vec4 fragColor;
void main() {
  vec3 color = vColor.rgb;
  // Particles carry their place in a unit disc (shapes carry its centre): a round, soft edge.
  float soft = 1.0 - smoothstep(0.25, 1.0, length(vDot));
  if (soft <= 0.0) discard;
  fragColor = vec4(Fogged(color, vWorld), vColor.a * soft);
}
)";

constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
  vec2 p = corners[gl_VertexID];
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, behind everything
}
)";

constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, vHeight); }
)";

}  // namespace

// GLSL needs declarations before use, so inputs and helper functions come ahead of the body with
// main().
std::string WorldShaders::LitVertex() {
  return std::string(kInstanceInputs) + kBendFunction + kLitVertex;
}
std::string WorldShaders::LitFragment() { return std::string(kFogFunction) + kLitFragment; }
std::string WorldShaders::DepthVertex() {
  return std::string(kInstanceInputs) + kBendFunction + kDepthVertex;
}
std::string WorldShaders::DepthFragment() { return kDepthFragment; }
std::string WorldShaders::UnlitVertex() { return std::string(kBendFunction) + kUnlitVertex; }
std::string WorldShaders::UnlitFragment() { return std::string(kFogFunction) + kUnlitFragment; }
std::string WorldShaders::SkyVertex() { return kSkyVertex; }
std::string WorldShaders::SkyFragment() { return kSkyFragment; }

}  // namespace zv
