#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/LineTextures.h"
#include "platform/render/StreamedVertices.h"

namespace zv {

class Canvas;
class GlRenderer;
class GlShader;
class Image;
class Object;
struct Rect;
class Scene;
class Text;

/// The interface pass: every root canvas over the 3D picture, lowest sorting order first; images
/// as flat or rounded panels, fill-cropped, pictures as simple built-in icons; texts laid out in
/// their rectangles and drawn through the rasterizer from textures made once (LineTextures):
/// a line is its glyphs' quad over, when outlined, one quad of its baked outline. Everything is
/// queued into one vertex buffer a frame and drawn by a list of commands. Needs a current GL
/// context.
class UiRenderer {
 public:
  /// Draws texts with `fonts`, which must outlive the renderer.
  explicit UiRenderer(TextRasterizer& fonts);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the interface of `scene` over a picture of `size` pixels: Prepare, then
  /// DrawPrepared.
  void Draw(Scene& scene, glm::ivec2 size);
  /// Lays out the frame's interface and queues its drawing (making any line textures it needs).
  void Prepare(Scene& scene, glm::ivec2 size);
  /// Marks, in the depth buffer alone, the pixels that the prepared interface covers with an
  /// opaque colour, at the near plane: what a 3D pass draws after it is not shaded there, and
  /// the interface covers it anyway. Leaves the GL state as the interface uses it.
  void MaskOpaque();
  /// Draws the prepared interface.
  void DrawPrepared();
  /// The 3D renderer that draws the models hanging under interface elements (objects without a
  /// RectTransform); without one they are not drawn.
  void SetModelRenderer(GlRenderer* models) { m_models = models; }
  /// Line textures kept for reuse.
  std::size_t cachedTextCount() const { return m_lines.size(); }

 private:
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
  /// Triangles, three points each, in one colour.
  void DrawTriangles(const std::vector<glm::vec2>& canvasPoints, glm::vec4 color);
  /// A line's texture over a quad in `color`: tinted by it, or with `read.x` 1 its one channel
  /// the coverage of `color` (a line's glyphs or its outline), read texel for pixel at the phase
  /// `read.yz` when that is not negative.
  void DrawTextured(const LineTextures::Texture& texture, const glm::vec2 (&canvasCorners)[4],
                    glm::vec4 color, glm::vec3 read = glm::vec3(0.0f, -1.0f, -1.0f));
  /// Where the pixel centres fall before the texel centres of a line whose first texel's corner
  /// is `corner` in the element space of `m` (LineTextures::Outline::phase); negative unless the
  /// line is drawn texel on pixel.
  glm::vec2 TexelPhase(const glm::mat3& m, glm::vec2 corner) const;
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
  /// Position, texture coordinate, colour, how the texture is read.
  static constexpr std::size_t kFloatsPerVertex = 11;
  /// The command that `vertices` more vertices with this texture join: the last one when it
  /// draws in the same clip with the same texture or none (plain fills, read as kPlain, join any
  /// texture), else a new one.
  Command& Batch(unsigned texture, std::size_t vertices);
  glm::ivec4 CurrentClip() const;
  /// Runs the frame's commands in order, over the vertices Prepare uploaded.
  void Execute();
  /// Whether the triangle from vertex `first` is a plain fill in an opaque colour.
  bool Opaque(std::size_t first) const;
  /// The interface's GL state: its viewport, blending, program, vertex array and texture unit.
  void UseOwnState();

  GlRenderer* m_models = nullptr;
  std::unique_ptr<GlShader> m_shader;
  TextRasterizer& m_text;
  StreamedVertices m_vertices;
  glm::vec2 m_screen{1.0f};
  glm::vec2 m_viewport{1.0f};
  std::vector<glm::ivec4> m_clips;  // scissor boxes (x0, y0, x1, y1) of the viewports drawn in
  float m_scale = 1.0f;             // screen units per canvas unit of what is being queued
  std::vector<float> m_batch;       // kFloatsPerVertex floats a vertex
  std::vector<Command> m_commands;
  std::uint64_t m_settingsChange = 0;
  std::uint64_t m_fontRevision = 0;
  bool m_prepared = false;  // the queued frame waits for DrawPrepared
  LineTextures m_lines;
};

}  // namespace zv
