#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/constants.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlShader.h"
#include "platform/render/LineTextures.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/WorldBend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/VectorIcons.h"

namespace zv {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aRead;
uniform vec2 uScreen;
uniform float uScale;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
out vec3 vRead;
void main() {
  vUv = aUv;
  vColor = aColor;
  vRead = aRead;
  // Canvas space: reference pixels from the bottom left, y up.
  gl_Position = vec4(aPosition * uScale / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// vRead.x: 0 for a texture with its colours, 1 for a one-channel coverage (a line's glyphs or
// its outline) of the vertex colour, 2 for the vertex colour alone (a plain fill). An outline baked
// at the pixel centres (vRead.yz, LineTextures::Texture::phase, not negative) is read texel for
// pixel.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vRead;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
  if (uTextured == 0 || vRead.x > 1.5) {
    fragColor = vColor;
    return;
  }
  vec4 t = texture(uTexture, vUv);
  if (vRead.x < 0.5) {
    fragColor = vColor * t;
    return;
  }
  float cover = t.r;
  if (vRead.y >= 0.0) {
    ivec2 size = textureSize(uTexture, 0);
    cover = texelFetch(uTexture, clamp(ivec2(floor(vUv * vec2(size) + vRead.yz)), ivec2(0), size - 1), 0).r;
  }
  fragColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

/// How a line's glyphs are read: their one-channel coverage, between texels.
constexpr glm::vec3 kCoverage{1.0f, -1.0f, -1.0f};
/// A plain fill: no texture read, whatever texture its draw binds.
constexpr glm::vec3 kPlain{2.0f, -1.0f, -1.0f};

constexpr int kArcSteps = 6;
/// A text in the world (on a sign) is drawn this part of its object's height tall, and only
/// between these sizes in pixels.
constexpr float kWorldLineHeight = 0.6f;
constexpr int kMinWorldPixels = 6;
constexpr int kMaxWorldPixels = 160;
/// Canvas units in front of and behind an interface model's element that its depth covers.
constexpr float kModelDepth = 4000.0f;

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

/// A control's own picture shows its state: greyed out while it cannot be used, darker while it
/// is held down.
glm::vec4 ControlTint(const Object& object, glm::vec4 color) {
  const auto* control = object.GetComponent<Selectable>();
  if (!control) return color;
  glm::vec3 rgb(color);
  if (!control->IsInteractable()) {
    const float grey = glm::dot(rgb, glm::vec3(0.299f, 0.587f, 0.114f));
    rgb = glm::mix(rgb, glm::vec3(grey), 0.7f) * 0.7f;
  } else if (control->pressed()) {
    rgb *= 0.8f;
  }
  return {rgb, color.a};
}

/// A rounded rectangle's outline, counter-clockwise, preceded by its centre.
std::vector<glm::vec2> RoundedRect(const Rect& r, float radius) {
  std::vector<glm::vec2> pts{r.center()};
  const glm::vec2 s = r.size();
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(s.x, s.y));
  const glm::vec2 centres[4] = {{r.max.x - radius, r.min.y + radius},
                                {r.max.x - radius, r.max.y - radius},
                                {r.min.x + radius, r.max.y - radius},
                                {r.min.x + radius, r.min.y + radius}};
  for (int c = 0; c < 4; ++c) {
    const int steps = radius > 0.0f ? kArcSteps : 0;
    for (int i = 0; i <= steps; ++i) {
      const float a = glm::half_pi<float>() *
                      (static_cast<float>(c - 1) +
                       (steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f));
      pts.push_back(centres[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  pts.push_back(pts[1]);
  return pts;
}

/// Cuts the drawing to a clip box (x0, y0, x1, y1), or not at all for the box of no clip.
void Scissor(const glm::ivec4& clip) {
  if (clip.x < 0 && clip.z < 0) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x, clip.y, std::max(0, clip.z - clip.x), std::max(0, clip.w - clip.y));
  }
}

}  // namespace

UiRenderer::UiRenderer(TextRasterizer& fonts)
    : m_shader(std::make_unique<GlShader>(kVertex, kFragment)),
      m_text(fonts),
      m_vertices({2, 2, 4, 3}),
      m_lines(fonts) {
  static_assert(kFloatsPerVertex == 2 + 2 + 4 + 3);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(Scene& scene, glm::ivec2 size) {
  Prepare(scene, size);
  DrawPrepared();
}

void UiRenderer::Prepare(Scene& scene, glm::ivec2 size) {
  m_batch.clear();
  m_commands.clear();
  m_prepared = m_shader->valid() && size.x > 0 && size.y > 0;
  if (!m_prepared) return;
  // Texture filtering is fixed when a line's texture is made: new settings make them anew.
  // So is another font's.
  if (const std::uint64_t change = QualitySettings::Current().changeCount();
      change != m_settingsChange || m_text.revision() != m_fontRevision) {
    m_settingsChange = change;
    m_fontRevision = m_text.revision();
    m_lines.Clear();
  }
  // Canvases lay out for the device screen; the viewport shows that screen whole.
  m_screen = Canvas::ScreenSize();
  m_viewport = glm::vec2(size);
  m_clips.clear();
  std::vector<Canvas*> roots;
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
    if (canvas->enabled() && canvas->isRoot()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  m_scale = 1.0f;
  DrawWorldLabels(scene);
  for (const Canvas* canvas : roots) {
    m_scale = canvas->scaleFactor();
    DrawTree(canvas->object(), *canvas);
  }
  // Once a frame: the mask and the drawing read the same vertices.
  if (!m_batch.empty()) m_vertices.Upload(m_batch);
  glBindVertexArray(0);
}

bool UiRenderer::Opaque(std::size_t first) const {
  for (std::size_t v = first; v < first + 3; ++v) {
    const float* vertex = &m_batch[v * kFloatsPerVertex];
    if (vertex[8] < 1.5f || vertex[7] < 1.0f) return false;  // how it is read, colour's alpha
  }
  return true;
}

void UiRenderer::MaskOpaque() {
  if (!m_prepared || m_commands.empty()) return;
  UseOwnState();
  // The same vertices through the same program cover the same pixels as the drawing will.
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  m_shader->Set("uTextured", 0);
  m_shader->Set("uDepth", -1.0f);
  // The opaque fills of each command, a run of their triangles a draw.
  for (const Command& command : m_commands) {
    if (command.model) continue;
    const std::size_t end = command.first + command.count;
    for (std::size_t v = command.first; v + 3 <= end;) {
      if (!Opaque(v)) {
        v += 3;
        continue;
      }
      std::size_t last = v + 3;
      while (last + 3 <= end && Opaque(last)) last += 3;
      Scissor(command.clip);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(v), static_cast<GLsizei>(last - v));
      v = last;
    }
  }
  m_shader->Set("uDepth", 0.0f);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
}

void UiRenderer::DrawPrepared() {
  if (!m_prepared) return;
  m_prepared = false;
  Execute();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  m_lines.EndFrame();
}

void UiRenderer::DrawTree(Object& object, const Canvas& canvas) {
  if (!object.activeSelf() || object.destroying()) return;
  if (const auto* image = object.GetComponent<Image>(); image && image->enabled()) {
    DrawImage(*image);
  }
  if (const auto* text = object.GetComponent<Text>(); text && text->enabled())
    DrawText(*text, canvas);
  const auto* rect = object.GetComponent<RectTransform>();
  const auto drawChildren = [&] {
    for (Object* child : object.children()) {
      if (child->GetComponent<RectTransform>()) {
        DrawTree(*child, canvas);
      } else if (rect) {
        DrawModel(*child, canvas);
      }
    }
  };
  if (!rect || !rect->clipsChildren || object.GetComponent<Canvas>()) {
    drawChildren();
    return;
  }
  // A viewport shows its children only inside its (screen-aligned) bounds.
  PushClip(rect->canvasMatrix(), rect->localRect(), canvas);
  drawChildren();
  PopClip();
}

void UiRenderer::PushClip(const glm::mat3& m, const Rect& local, const Canvas& canvas) {
  glm::vec2 lo(1e9f);
  glm::vec2 hi(-1e9f);
  for (const glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y),
                                 glm::vec2(local.max.x, local.min.y)}) {
    const glm::vec2 p = Apply(m, corner) * canvas.scaleFactor() / m_screen * m_viewport;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::ivec4 clip(static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                  static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y)));
  const glm::ivec4 outer =
      m_clips.empty() ? glm::ivec4(0, 0, m_viewport.x, m_viewport.y) : m_clips.back();
  clip = glm::ivec4(std::max(clip.x, outer.x), std::max(clip.y, outer.y), std::min(clip.z, outer.z),
                    std::min(clip.w, outer.w));
  m_clips.push_back(clip);
}

void UiRenderer::PopClip() { m_clips.pop_back(); }

void UiRenderer::DrawModel(Object& model, const Canvas& canvas) {
  if (!m_models || !model.activeSelf() || model.destroying()) return;
  Command command;
  command.model = &model;
  command.canvas = &canvas;
  command.clip = CurrentClip();
  m_commands.push_back(command);
}

void UiRenderer::ExecuteModel(Object& model, const Canvas& canvas) {
  const auto* rect = model.parent()->GetComponent<RectTransform>();
  const glm::mat3 m = rect->canvasMatrix();
  // The element's 2D placement, with depth scaled like its width.
  glm::mat4 toCanvas(1.0f);
  toCanvas[0] = glm::vec4(m[0].x, m[0].y, 0.0f, 0.0f);
  toCanvas[1] = glm::vec4(m[1].x, m[1].y, 0.0f, 0.0f);
  toCanvas[2] = glm::vec4(0.0f, 0.0f, glm::length(glm::vec2(m[0])), 0.0f);
  toCanvas[3] = glm::vec4(m[2].x, m[2].y, 0.0f, 1.0f);
  // The vertex stage's canvas mapping, with depth in front of the canvas nearer.
  const glm::vec2 unit = 2.0f * canvas.scaleFactor() / m_screen;
  glm::mat4 toClip(1.0f);
  toClip[0][0] = unit.x;
  toClip[1][1] = unit.y;
  toClip[2][2] = 1.0f / kModelDepth;
  toClip[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
  m_models->DrawInterfaceModel(model, toCanvas, toClip);
}

void UiRenderer::DrawWorldLabels(Scene& scene) {
  if (!m_text.available()) return;
  const Camera* camera = Camera::Main(scene);
  if (!camera) return;
  const glm::mat4 viewProjection =
      camera->ProjectionMatrix(m_viewport.x / m_viewport.y) * camera->ViewMatrix();
  const glm::vec3 eye = camera->transform().position();
  const WorldBend& bend = WorldBend::Current();
  // Screen units, as the 3D pass bends and projects the point.
  const auto project = [&](const glm::vec3& world) -> std::optional<glm::vec2> {
    const glm::vec4 clip = viewProjection * glm::vec4(bend.Apply(world), 1.0f);
    if (clip.w < camera->nearClipPlane) return std::nullopt;
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * m_screen;
  };
  for (const Text* text : scene.FindObjectsOfType<Text>()) {
    const Object& o = text->object();
    if (!text->enabled() || text->text.empty() || o.GetComponent<RectTransform>()) continue;
    const Transform& t = text->transform();
    const glm::vec3 centre = t.position();
    if (glm::distance(centre, eye) > camera->farClipPlane) continue;
    // The line stands kWorldLineHeight of its object's height tall, upright on the object.
    const glm::vec3 halfUp =
        t.rotation() * glm::vec3(0.0f, 0.5f * kWorldLineHeight * std::abs(t.lossyScale().y), 0.0f);
    const auto low = project(centre - halfUp);
    const auto high = project(centre + halfUp);
    const auto mid = project(centre);
    if (!low || !high || !mid) continue;
    const int pixelSize = static_cast<int>(std::lround(glm::distance(*low, *high)));
    if (pixelSize < kMinWorldPixels) continue;
    const std::vector<std::string> lines = text->lines();
    if (lines.empty()) continue;
    const LineTextures::Texture* cached =
        m_lines.Get(lines.front(), std::min(pixelSize, kMaxWorldPixels), text->bold).glyphs;
    if (!cached) continue;
    const glm::vec2 half(0.5f * static_cast<float>(cached->width),
                         0.5f * static_cast<float>(cached->height));
    const glm::vec2 c = *mid;
    const glm::vec2 corners[4] = {{c.x - half.x, c.y + half.y},
                                  {c.x + half.x, c.y + half.y},
                                  {c.x + half.x, c.y - half.y},
                                  {c.x - half.x, c.y - half.y}};
    DrawTextured(*cached, corners, text->color, kCoverage);
  }
}

void UiRenderer::DrawImage(const Image& image) {
  const auto* rect = image.object().GetComponent<RectTransform>();
  if (!rect) return;
  glm::vec4 color = ControlTint(image.object(), image.color);
  color.a *= image.EffectiveAlpha();
  if (color.a <= 0.0f) return;
  Rect r = rect->localRect();
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  if (image.fillMethod == Image::FillMethod::Vertical) {
    r.max.y = r.min.y + r.size().y * fill;
  } else {
    r.max.x = r.min.x + r.size().x * fill;
  }
  const glm::mat3 m = rect->canvasMatrix();
  if (image.texture != 0) {
    const glm::vec2 corners[4] = {Apply(m, {r.min.x, r.max.y}), Apply(m, r.max),
                                  Apply(m, {r.max.x, r.min.y}), Apply(m, r.min)};
    LineTextures::Texture picture;
    picture.texture = image.texture;
    DrawTextured(picture, corners, color);
    return;
  }
  if (!image.picture.empty()) {
    std::vector<IconShape> shapes = VectorIcons::Shapes(image.picture, r);
    for (IconShape& shape : shapes) {
      for (glm::vec2& p : shape.triangles) p = Apply(m, p);
      DrawTriangles(shape.triangles, color * shape.colour);
    }
    if (!shapes.empty()) return;
  }
  std::vector<glm::vec2> pts = RoundedRect(r, image.cornerRadius);
  for (glm::vec2& p : pts) p = Apply(m, p);
  DrawFan(pts, color);
}

void UiRenderer::DrawText(const Text& text, const Canvas& canvas) {
  if (!m_text.available() || text.text.empty()) return;
  const auto* rect = text.object().GetComponent<RectTransform>();
  if (!rect) return;
  glm::vec4 color = text.color;
  const float alpha = text.EffectiveAlpha();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  const glm::mat3 m = rect->canvasMatrix();
  // Screen pixels per element unit: the canvas scale times the effects' scale. The lines are
  // laid out at the canvas scale only, so a label that pops in keeps its line breaks.
  const float elementScale = glm::length(glm::vec2(m[0])) * canvas.scaleFactor();
  if (elementScale <= 1e-4f) return;
  const TextLayout& layout = LayoutOf(text, m_text);
  const int pixelSize = std::max(1, static_cast<int>(std::lround(layout.fontSize * elementScale)));
  const float lineHeight = static_cast<float>(m_text.LineSkip(pixelSize)) / elementScale;
  const float blockHeight = lineHeight * static_cast<float>(layout.lines.size());
  const Rect r = rect->localRect();
  const int align = static_cast<int>(text.alignment);
  const int column = align % 3;  // left, centre, right
  const int row = align / 3;     // upper, middle, lower
  float top = row == 0   ? r.max.y
              : row == 1 ? r.center().y + blockHeight * 0.5f
                         : r.min.y + blockHeight;
  // The outline is baked into a texture of the line, its width in pixels, at its opacity through
  // the text's fade (each moved copy of the glyphs fades, not their sum).
  LineTextures::Outline outline;
  if (text.outline.a > 0.0f) {
    outline.width = std::max(1.5f, layout.fontSize * 0.05f * elementScale);
    outline.opacity = text.outline.a * alpha;
  }
  // A text that does not fit is cut at its rectangle (with room for a line's ascent and descent).
  const bool clip = !layout.fits;
  if (clip) {
    const float slack = 0.5f * (lineHeight - layout.fontSize);
    PushClip(m, Rect{r.min - glm::vec2(0.0f, slack), r.max + glm::vec2(0.0f, slack)}, canvas);
  }
  for (const std::string& line : layout.lines) {
    if (const LineTextures::Texture* glyphs = m_lines.Get(line, pixelSize, text.bold).glyphs) {
      const glm::vec2 box = glm::vec2(glyphs->width, glyphs->height) / elementScale;
      const float left = column == 0   ? r.min.x
                         : column == 1 ? r.center().x - box.x * 0.5f
                                       : r.max.x - box.x;
      const auto quad = [&](float pad, glm::vec2(&corners)[4]) {
        corners[0] = Apply(m, {left - pad, top + pad});
        corners[1] = Apply(m, {left + box.x + pad, top + pad});
        corners[2] = Apply(m, {left + box.x + pad, top - box.y - pad});
        corners[3] = Apply(m, {left - pad, top - box.y - pad});
      };
      glm::vec2 corners[4];
      if (outline.width > 0.0f) {
        outline.phase = TexelPhase(m, glm::vec2(left, top));
        if (const LineTextures::Texture* baked =
                m_lines.Get(line, pixelSize, text.bold, outline).outline) {
          // The outline's pad reaches past the glyphs' box, texel for pixel.
          quad(static_cast<float>(baked->pad) / elementScale, corners);
          DrawTextured(*baked, corners, {glm::vec3(text.outline), 1.0f},
                       glm::vec3(1.0f, baked->phase));
        }
      }
      quad(0.0f, corners);
      DrawTextured(*glyphs, corners, color, kCoverage);
    }
    top -= lineHeight;
  }
  if (clip) PopClip();
}

glm::vec2 UiRenderer::TexelPhase(const glm::mat3& m, glm::vec2 corner) const {
  // Texel on pixel needs an upright, unstretched element on a viewport the size of the screen.
  const bool upright = m[0].y == 0.0f && m[1].x == 0.0f && m[0].x > 0.0f &&
                       std::abs(m[1].y - m[0].x) <= 1e-4f * m[0].x;
  if (!upright || m_viewport != m_screen) return glm::vec2(-1.0f);
  // Pixel centres sit at half pixels; texel centres at the corner plus half texels, y down.
  const glm::vec2 p = Apply(m, corner) * m_scale;
  return {p.x - std::floor(p.x), std::ceil(p.y) - p.y};
}

void UiRenderer::DrawFan(const std::vector<glm::vec2>& canvasPoints, glm::vec4 color) {
  if (canvasPoints.size() < 3) return;
  Batch(0, (canvasPoints.size() - 2) * 3);
  const auto put = [&](glm::vec2 p) {
    p *= m_scale;
    m_batch.insert(m_batch.end(), {p.x, p.y, 0.0f, 0.0f, color.r, color.g, color.b, color.a,
                                   kPlain.x, kPlain.y, kPlain.z});
  };
  for (std::size_t i = 1; i + 1 < canvasPoints.size(); ++i) {
    put(canvasPoints[0]);
    put(canvasPoints[i]);
    put(canvasPoints[i + 1]);
  }
}

void UiRenderer::DrawTriangles(const std::vector<glm::vec2>& canvasPoints, glm::vec4 color) {
  if (canvasPoints.size() < 3) return;
  const std::size_t count = canvasPoints.size() / 3 * 3;
  Batch(0, count);
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec2 p = canvasPoints[i] * m_scale;
    m_batch.insert(m_batch.end(), {p.x, p.y, 0.0f, 0.0f, color.r, color.g, color.b, color.a,
                                   kPlain.x, kPlain.y, kPlain.z});
  }
}

void UiRenderer::DrawTextured(const LineTextures::Texture& texture,
                              const glm::vec2 (&canvasCorners)[4], glm::vec4 color,
                              glm::vec3 read) {
  static constexpr glm::vec2 kCorner[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Without a texture it is a plain fill, whatever texture its draw ends up binding.
  if (texture.texture == 0) read = kPlain;
  Batch(texture.texture, 6);
  for (int i : {0, 1, 2, 0, 2, 3}) {
    const glm::vec2 p = canvasCorners[i] * m_scale;
    const glm::vec2 uv = glm::mix(texture.uvMin, texture.uvMax, kCorner[i]);
    m_batch.insert(m_batch.end(), {p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a, read.x,
                                   read.y, read.z});
  }
}

glm::ivec4 UiRenderer::CurrentClip() const {
  return m_clips.empty() ? glm::ivec4(-1) : m_clips.back();
}

UiRenderer::Command& UiRenderer::Batch(unsigned texture, std::size_t vertices) {
  const glm::ivec4 clip = CurrentClip();
  const bool joins =
      !m_commands.empty() && !m_commands.back().model && m_commands.back().clip == clip &&
      (texture == 0 || m_commands.back().texture == 0 || m_commands.back().texture == texture);
  if (joins && texture != 0) m_commands.back().texture = texture;
  if (!joins) {
    Command command;
    command.texture = texture;
    command.clip = clip;
    command.first = m_batch.size() / kFloatsPerVertex;
    m_commands.push_back(command);
  }
  Command& command = m_commands.back();
  command.count += vertices;
  return command;
}

void UiRenderer::UseOwnState() {
  glViewport(0, 0, static_cast<GLsizei>(m_viewport.x), static_cast<GLsizei>(m_viewport.y));
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m_shader->Use();
  m_shader->Set("uScreen", m_screen);
  m_shader->Set("uTexture", 0);
  // Vertices are laid down in screen units: one scale for the whole frame.
  m_shader->Set("uScale", 1.0f);
  m_vertices.Bind();
  glActiveTexture(GL_TEXTURE0);
}

void UiRenderer::Execute() {
  if (m_commands.empty()) return;
  // Interface models and new line textures change the GL state meanwhile.
  UseOwnState();
  int textured = -1;
  glm::ivec4 scissor(-2);
  const auto setClip = [&](const glm::ivec4& clip) {
    if (clip == scissor) return;
    scissor = clip;
    Scissor(clip);
  };
  for (const Command& command : m_commands) {
    setClip(command.clip);
    if (command.model) {
      ExecuteModel(*command.model, *command.canvas);
      UseOwnState();
      textured = -1;
      continue;
    }
    const int wantTextured = command.texture != 0 ? 1 : 0;
    if (wantTextured != textured) {
      textured = wantTextured;
      m_shader->Set("uTextured", textured);
    }
    if (command.texture != 0) glBindTexture(GL_TEXTURE_2D, command.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.first),
                 static_cast<GLsizei>(command.count));
  }
  m_commands.clear();
  m_batch.clear();
}

}  // namespace zv
