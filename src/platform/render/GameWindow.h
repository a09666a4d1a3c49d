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

/// The game window with its OpenGL 3.3 core context (through libepoxy), or on the web the page's
/// canvas with a WebGL 2 context. Only one exists at a time.
class GameWindow {
 public:
  /// Opens a resizable window of `width` x `height` pixels with the anti-aliasing the quality
  /// settings ask for, or none where the driver cannot give it; null (logged) when the video
  /// driver or the GL context is not available.
  static std::unique_ptr<GameWindow> Open(const std::string& title, int width, int height);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Every event since the last call.
  std::vector<WindowEvent> Pump();
  /// Shows the frame drawn since the last swap. With a driver whose swap never waits (offscreen)
  /// the frame is finished first, so that frames do not pile up.
  void Swap();
  /// Waits for vertical sync on swaps where the driver offers it.
  bool vsync() const { return m_vsync; }
  /// The size of the drawing surface in pixels.
  glm::ivec2 drawableSize() const;
  bool offscreen() const { return m_offscreen; }
  /// Samples per pixel of the drawing surface (0: none). Chosen from the quality settings when
  /// the window opens; a later change takes effect the next time a window opens.
  int antiAliasing() const { return m_antiAliasing; }

  /// Writes RGBA pixels (top row first) as a PNG file; false with `error` set when it fails.
  static bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba,
                      glm::ivec2 size, std::string& error);
  /// Reads a PNG file as RGBA pixels, top row first; false with `error` set when it fails.
  static bool LoadPng(const std::string& path, std::vector<std::uint8_t>& rgba, glm::ivec2& size,
                      std::string& error);

 private:
  GameWindow() = default;

  void* m_window = nullptr;   // SDL_Window
  void* m_context = nullptr;  // SDL_GLContext
  bool m_vsync = false;
  bool m_offscreen = false;
  int m_antiAliasing = 0;
};

}  // namespace zv
