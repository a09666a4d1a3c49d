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
#include "platform/render/QualitySettings.h"
#include "platform/render/WorldBend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"

namespace zv {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  // Canvas space: reference pixels from the bottom left, y up.
  gl_Position = vec4(aPosition * uScale / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTextured != 0) c *= texture(uTexture, vUv);
  fragColor = c;
}
)";

/// Line textures not used for this many frames are released.
constexpr std::uint64_t kTextKeepFrames = 120;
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

/// A star, a diamond or a round badge inside `r`; empty for a picture without built-in art.
std::vector<glm::vec2> Icon(const std::string& picture, const Rect& r) {
  const glm::vec2 c = r.center();
  const glm::vec2 h = r.size() * 0.5f;
  std::vector<glm::vec2> pts{c};
  if (picture == "star") {
    for (int i = 0; i <= 10; ++i) {
      const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
      const float k = i % 2 == 0 ? 1.0f : 0.45f;
      pts.push_back(c + h * k * glm::vec2(std::cos(a), std::sin(a)));
    }
  } else if (picture == "diamond") {
    pts.insert(pts.end(), {c + glm::vec2(0, h.y), c + glm::vec2(-h.x, 0), c + glm::vec2(0, -h.y),
                           c + glm::vec2(h.x, 0), c + glm::vec2(0, h.y)});
  } else if (picture == "gear") {
    for (int i = 0; i <= 32; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / 32.0f;
      const float k = (i / 2) % 2 == 0 ? 1.0f : 0.78f;
      pts.push_back(c + h * k * glm::vec2(std::cos(a), std::sin(a)));
    }
  } else {
    pts.clear();
  }
  return pts;
}

}  // namespace

UiRenderer::UiRenderer(TextRasterizer& fonts)
    : m_shader(std::make_unique<GlShader>(kVertex, kFragment)), m_text(fonts) {
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  ClearTexts();
  glDeleteBuffers(1, &m_vbo);
  glDeleteVertexArrays(1, &m_vao);
}

void UiRenderer::Draw(Scene& scene, glm::ivec2 size) {
  ++m_frame;
  if (!m_shader->valid() || size.x <= 0 || size.y <= 0) return;
  // Texture filtering is fixed when a line's texture is made: new settings make them anew.
  if (const std::uint64_t change = QualitySettings::Current().changeCount();
      change != m_settingsChange) {
    m_settingsChange = change;
    ClearTexts();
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
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m_shader->Use();
  m_shader->Set("uScreen", m_screen);
  m_shader->Set("uTexture", 0);
  // Vertices are laid down in screen units: one scale for the whole frame.
  m_shader->Set("uScale", 1.0f);
  m_batch.clear();
  m_commands.clear();
  m_scale = 1.0f;
  DrawWorldLabels(scene);
  for (const Canvas* canvas : roots) {
    m_scale = canvas->scaleFactor();
    DrawTree(canvas->object(), *canvas);
  }
  Execute();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  for (auto it = m_texts.begin(); it != m_texts.end();) {
    if (m_frame - it->second.lastUsed > kTextKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = m_texts.erase(it);
    } else {
      ++it;
    }
  }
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
    const CachedText* cached =
        TextTexture(lines.front(), std::min(pixelSize, kMaxWorldPixels), text->bold);
    if (!cached) continue;
    const glm::vec2 half(0.5f * static_cast<float>(cached->width),
                         0.5f * static_cast<float>(cached->height));
    const glm::vec2 c = *mid;
    const glm::vec2 corners[4] = {{c.x - half.x, c.y + half.y},
                                  {c.x + half.x, c.y + half.y},
                                  {c.x + half.x, c.y - half.y},
                                  {c.x - half.x, c.y - half.y}};
    DrawTextured(cached->texture, corners, text->color);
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
  std::vector<glm::vec2> pts;
  if (!image.picture.empty()) pts = Icon(image.picture, r);
  if (pts.empty()) pts = RoundedRect(r, image.cornerRadius);
  const glm::mat3 m = rect->canvasMatrix();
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
  glm::vec4 outline = text.outline;
  outline.a *= alpha;
  const float outlineWidth = std::max(1.5f / elementScale, layout.fontSize * 0.05f);
  // A text that does not fit is cut at its rectangle (with room for a line's ascent and descent).
  const bool clip = !layout.fits;
  if (clip) {
    const float slack = 0.5f * (lineHeight - layout.fontSize);
    PushClip(m, Rect{r.min - glm::vec2(0.0f, slack), r.max + glm::vec2(0.0f, slack)}, canvas);
  }
  for (const std::string& line : layout.lines) {
    const CachedText* cached = TextTexture(line, pixelSize, text.bold);
    if (cached) {
      const float w = static_cast<float>(cached->width) / elementScale;
      const float h = static_cast<float>(cached->height) / elementScale;
      const float left = column == 0   ? r.min.x
                         : column == 1 ? r.center().x - w * 0.5f
                                       : r.max.x - w;
      const auto quad = [&](glm::vec2 offset, glm::vec4 tint) {
        const glm::vec2 corners[4] = {Apply(m, glm::vec2(left, top) + offset),
                                      Apply(m, glm::vec2(left + w, top) + offset),
                                      Apply(m, glm::vec2(left + w, top - h) + offset),
                                      Apply(m, glm::vec2(left, top - h) + offset)};
        DrawTextured(cached->texture, corners, tint);
      };
      if (outline.a > 0.0f) {
        for (int i = 0; i < 8; ++i) {
          const float a = glm::quarter_pi<float>() * static_cast<float>(i);
          quad(outlineWidth * glm::vec2(std::cos(a), std::sin(a)), outline);
        }
      }
      quad(glm::vec2(0.0f), color);
    }
    top -= lineHeight;
  }
  if (clip) PopClip();
}

void UiRenderer::ClearTexts() {
  for (auto& [key, cached] : m_texts) glDeleteTextures(1, &cached.texture);
  m_texts.clear();
}

const UiRenderer::CachedText* UiRenderer::TextTexture(const std::string& line, int pixelSize,
                                                      bool bold) {
  if (line.empty()) return nullptr;
  const TextKey key{line, pixelSize, bold};
  if (auto it = m_texts.find(key); it != m_texts.end()) {
    it->second.lastUsed = m_frame;
    return it->second.texture ? &it->second : nullptr;
  }
  CachedText cached;
  cached.lastUsed = m_frame;
  const TextBitmap bitmap = m_text.Render(line, pixelSize, bold);
  if (bitmap.width > 0 && bitmap.height > 0) {
    glGenTextures(1, &cached.texture);
    glBindTexture(GL_TEXTURE_2D, cached.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, bitmap.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GlRenderer::ApplyTextureFiltering();
    cached.width = bitmap.width;
    cached.height = bitmap.height;
  }
  auto [it, inserted] = m_texts.emplace(key, cached);
  return it->second.texture ? &it->second : nullptr;
}

void UiRenderer::DrawFan(const std::vector<glm::vec2>& canvasPoints, glm::vec4 color) {
  if (canvasPoints.size() < 3) return;
  Batch(0, (canvasPoints.size() - 2) * 3);
  const auto put = [&](glm::vec2 p) {
    p *= m_scale;
    m_batch.insert(m_batch.end(), {p.x, p.y, 0.0f, 0.0f, color.r, color.g, color.b, color.a});
  };
  for (std::size_t i = 1; i + 1 < canvasPoints.size(); ++i) {
    put(canvasPoints[0]);
    put(canvasPoints[i]);
    put(canvasPoints[i + 1]);
  }
}

void UiRenderer::DrawTextured(unsigned texture, const glm::vec2 (&canvasCorners)[4],
                              glm::vec4 color) {
  static constexpr glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Batch(texture, 6);
  for (int i : {0, 1, 2, 0, 2, 3}) {
    const glm::vec2 p = canvasCorners[i] * m_scale;
    m_batch.insert(m_batch.end(),
                   {p.x, p.y, kUv[i].x, kUv[i].y, color.r, color.g, color.b, color.a});
  }
}

glm::ivec4 UiRenderer::CurrentClip() const {
  return m_clips.empty() ? glm::ivec4(-1) : m_clips.back();
}

UiRenderer::Command& UiRenderer::Batch(unsigned texture, std::size_t vertices) {
  const glm::ivec4 clip = CurrentClip();
  if (m_commands.empty() || m_commands.back().model || m_commands.back().texture != texture ||
      m_commands.back().clip != clip) {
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

void UiRenderer::Execute() {
  if (m_commands.empty()) return;
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batch.size() * sizeof(float)),
               m_batch.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  int textured = -1;
  glm::ivec4 scissor(-2);
  const auto setClip = [&](const glm::ivec4& clip) {
    if (clip == scissor) return;
    scissor = clip;
    if (clip.x < 0 && clip.z < 0) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(clip.x, clip.y, std::max(0, clip.z - clip.x), std::max(0, clip.w - clip.y));
    }
  };
  for (const Command& command : m_commands) {
    setClip(command.clip);
    if (command.model) {
      ExecuteModel(*command.model, *command.canvas);
      // Back to the interface's own state.
      glDisable(GL_CULL_FACE);
      glDisable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      m_shader->Use();
      glBindVertexArray(m_vao);
      glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
      glActiveTexture(GL_TEXTURE0);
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
