#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Canvas;
class GlRenderer;
class GlShader;
class Image;
class Object;
struct Rect;
class Scene;
class Text;
class TextRasterizer;

/// The interface pass: every root canvas over the 3D picture, lowest sorting order first; images
/// as flat or rounded panels, fill-cropped, pictures as simple built-in icons; texts laid out in
/// their rectangles and drawn through the rasterizer, one cached texture per (line, pixel size,
/// weight). Needs a current GL context.
class UiRenderer {
 public:
  /// Draws texts with `fonts`, which must outlive the renderer.
  explicit UiRenderer(TextRasterizer& fonts);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(Scene& scene, glm::ivec2 size);
  /// The 3D renderer that draws the models hanging under interface elements (objects without a
  /// RectTransform); without one they are not drawn.
  void SetModelRenderer(GlRenderer* models) { m_models = models; }
  /// Line textures kept for reuse.
  std::size_t cachedTextCount() const { return m_texts.size(); }

 private:
  struct CachedText {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };
  using TextKey = std::tuple<std::string, int, bool>;

  void DrawTree(Object& object, const Canvas& canvas);
  /// Limits drawing to the screen-aligned bounds of `local` (element space, through `m`), inside
  /// the limits already set; PopClip restores the ones before.
  void PushClip(const glm::mat3& m, const Rect& local, const Canvas& canvas);
  void PopClip();
  /// Texts on world objects (signs): upright lines at their projected place, sized by distance,
  /// under the whole interface.
  void DrawWorldLabels(Scene& scene);
  void DrawImage(const Image& image);
  void DrawText(const Text& text, const Canvas& canvas);
  /// A convex fan of canvas-space points, first point at its centre.
  void DrawFan(const std::vector<glm::vec2>& canvasPoints, glm::vec4 color);
  void DrawTextured(unsigned texture, const glm::vec2 (&canvasCorners)[4], glm::vec4 color);
  const CachedText* TextTexture(const std::string& line, int pixelSize, bool bold);
  void ClearTexts();
  /// Queues the model's drawing in its place among the interface's draws.
  void DrawModel(Object& model, const Canvas& canvas);
  void ExecuteModel(Object& model, const Canvas& canvas);

  /// A run of the frame's one vertex buffer drawn with one texture (0: none) and one clip, or a
  /// model drawn between runs.
  struct Command {
    unsigned texture = 0;
    glm::ivec4 clip{-1};  // scissor box, or all -1 for none
    std::size_t first = 0;
    std::size_t count = 0;
    Object* model = nullptr;
    const Canvas* canvas = nullptr;
  };
  static constexpr std::size_t kFloatsPerVertex = 8;
  /// The command that `vertices` more vertices with this texture join: the last one when it
  /// matches, else a new one.
  Command& Batch(unsigned texture, std::size_t vertices);
  glm::ivec4 CurrentClip() const;
  /// Uploads the frame's vertices once and runs its commands in order.
  void Execute();

  GlRenderer* m_models = nullptr;
  std::unique_ptr<GlShader> m_shader;
  TextRasterizer& m_text;
  unsigned m_vao = 0;
  unsigned m_vbo = 0;
  glm::vec2 m_screen{1.0f};
  glm::vec2 m_viewport{1.0f};
  std::vector<glm::ivec4> m_clips;  // scissor boxes (x0, y0, x1, y1) of the viewports drawn in
  float m_scale = 1.0f;             // screen units per canvas unit of what is being queued
  std::vector<float> m_batch;       // position, texture coordinate, colour: 8 floats a vertex
  std::vector<Command> m_commands;
  std::uint64_t m_frame = 0;
  std::uint64_t m_settingsChange = 0;
  std::map<TextKey, CachedText> m_texts;
};

}  // namespace zv
