#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// Something the window reports between frames, in screen pixels from the top left.
struct WindowEvent {
  enum class Kind {
    PointerDown,
    PointerUp,
    KeyDown,
    KeyUp,
    FocusLost,
    FocusGained,
    Resized,
    Close
  };
  Kind kind = Kind::Close;
  glm::vec2 position{0.0f};
  int pointerId = 0;
  /// Keys by lower-case name ("g", "escape").
  std::string key;
  glm::ivec2 size{0};
};

class MultisampleTarget;
class VsyncProbe;

/// The game window with its OpenGL 3.3 core context (through libepoxy), or on the web the page's
/// canvas with a WebGL 2 context. Only one exists at a time. The window's own surface has one
/// sample a pixel; while the quality settings ask for anti-aliasing, frames are drawn into a
/// multisampled target of the window's size and resolved into it, so a change of the setting
/// takes effect at the next frame.
class GameWindow {
 public:
  /// Opens a resizable window of `width` x `height` pixels; null (logged) when the video driver
  /// or the GL context is not available. On a software rasterizer (llvmpipe, softpipe,
  /// SwiftShader), where every sample costs processor time, the quality settings' anti-aliasing
  /// is switched off first (logged); a later setting is followed.
  static std::unique_ptr<GameWindow> Open(const std::string& title, int width, int height);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Every event since the last call.
  std::vector<WindowEvent> Pump();
  /// Readies the frame's target for the quality settings' anti-aliasing and the window's size,
  /// and binds it for drawing. Call before drawing each frame.
  void BeginFrame();
  /// Resolves a multisampled frame into the window's surface, which is then bound for drawing
  /// and reading (a screenshot reads the finished frame). Call after drawing, before Swap.
  void EndFrame();
  /// Fills the frame being drawn with one colour and clears its depth: the least a frame costs.
  void Clear(glm::vec4 color);
  /// Shows the frame drawn since the last swap. With a driver whose swap never waits (offscreen)
  /// the frame is finished first, so that frames do not pile up.
  void Swap();
  /// Waits for vertical sync on swaps where the driver offers it. A driver that says it does but
  /// whose swaps do not wait (VsyncProbe) is found out: vsync() turns false, so that the caller
  /// paces its frames itself instead of running them back to back.
  bool vsync() const { return m_vsync; }
  /// The size of the drawing surface in pixels. On the web: the canvas's size in the page at
  /// RenderScale's scale, which the canvas is kept at.
  glm::ivec2 drawableSize() const;
  bool offscreen() const { return m_offscreen; }
  /// Samples per pixel of the frame being drawn (0: none), as the last BeginFrame made it.
  int antiAliasing() const { return m_antiAliasing; }
  /// Whether the GL context is drawn by a software rasterizer.
  bool softwareRasterizer() const { return m_software; }
  /// Whether a GL renderer's name is that of a software rasterizer.
  static bool IsSoftwareRasterizer(const std::string& renderer);

  /// Writes RGBA pixels (top row first) as a PNG file; false with `error` set when it fails.
  static bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba,
                      glm::ivec2 size, std::string& error);
  /// Reads a PNG file as RGBA pixels, top row first; false with `error` set when it fails.
  static bool LoadPng(const std::string& path, std::vector<std::uint8_t>& rgba, glm::ivec2& size,
                      std::string& error);

 private:
  GameWindow() = default;
  /// On the web, sizes the canvas's drawing buffer to drawableSize(); elsewhere nothing.
  void FitCanvas();

  void* m_window = nullptr;   // SDL_Window
  void* m_context = nullptr;  // SDL_GLContext
  std::unique_ptr<MultisampleTarget> m_target;
  void* m_inFlight = nullptr;  // GLsync of the frame last swapped (offscreen driver)
  /// The longest wait for a frame in flight, in nanoseconds.
  static constexpr std::uint64_t kFrameWaitLimit = 1'000'000'000;
  bool m_vsync = false;
  // Whether the swaps wait, while vsync is believed.
  std::unique_ptr<VsyncProbe> m_probe;
  bool m_offscreen = false;
  bool m_software = false;
  int m_antiAliasing = 0;
  glm::ivec2 m_reportedSize{0};  ///< the size the last Resized event gave (web)
};

}  // namespace zv
