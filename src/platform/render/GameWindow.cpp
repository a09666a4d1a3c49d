/*
 * Opens the SDL window and its GL context, turns SDL's event queue into WindowEvents, and frames
 * the drawing of each picture. Open runs first and hands back a finished window or null; after
 * that a caller repeats Pump, BeginFrame, its drawing, EndFrame and Swap. drawableSize is the one
 * measure of the surface that event positions, the multisampled target, the viewport and the web
 * canvas are derived from, so they agree with each other. The GL calls need the context that Open
 * made to be current, and the destructor relies on that too. The PNG functions at the end are
 * static and touch no window state.
 */
#include "platform/render/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/MultisampleTarget.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderScale.h"
#include "platform/render/VsyncProbe.h"

namespace zv {

namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

std::string KeyName(SDL_Keycode code) {
  // These two names are fixed here, so they do not depend on SDL's wording; SDL calls the second
  // key "AC Back", which would otherwise come out as "ac back".
  if (code == SDLK_ESCAPE) return "escape";
  if (code == SDLK_AC_BACK) return "back";
  std::string name = SDL_GetKeyName(code);
  // The cast to unsigned char matters for key names outside ASCII: a negative char passed to
  // tolower is undefined behaviour.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, int width, int height) {
  // Nothing has been constructed yet when this fails, so the destructor's matching
  // SDL_QuitSubSystem does not run for an initialisation that never succeeded.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("no video driver for the game window: {}", SDL_GetError());
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2 on the page's canvas, which the page's stylesheet sizes; drawn at the device's pixels.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  constexpr Uint32 kPlatformFlags = SDL_WINDOW_ALLOW_HIGHDPI;
  constexpr const char* kContextName = "a WebGL 2 (OpenGL ES 3.0)";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  constexpr Uint32 kPlatformFlags = 0;
  constexpr const char* kContextName = "an OpenGL 3.3 core";
#endif
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before SDL_CreateWindow; later changes would not reach this context.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // One sample a pixel: anti-aliasing is drawn into a target of its own (BeginFrame).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  // From here on an early return releases the video subsystem through the destructor, whose null
  // checks cope with a window that is only partly built.
  std::unique_ptr<GameWindow> self(new GameWindow());
  const char* driver = SDL_GetCurrentVideoDriver();
  self->m_offscreen = driver && std::strcmp(driver, "offscreen") == 0;
  SDL_Window* window = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | kPlatformFlags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    Log::Error("cannot open the game window with {} context: {}", kContextName, SDL_GetError());
    // The window has not been handed to self yet, so the destructor would not know about it and it
    // has to be destroyed here.
    if (window) SDL_DestroyWindow(window);
    return nullptr;  // the destructor releases the video subsystem
  }
  self->m_window = window;
  self->m_context = context;
  self->m_target = std::make_unique<MultisampleTarget>();
#ifdef __EMSCRIPTEN__
  // The canvas is drawn at a scale of the page's pixels that the automatic quality picks,
  // starting at the device's ratio (at most twice the page's pixels).
  RenderScale::Current().SetDeviceRatio(static_cast<float>(emscripten_get_device_pixel_ratio()));
  // The device ratio is set before this call because drawableSize multiplies by RenderScale's
  // scale. Recording the resulting size afterwards keeps the first Pump from reporting a resize
  // that nobody made.
  self->FitCanvas();
  self->m_reportedSize = self->drawableSize();
#endif
  // The renderer's name can only be asked for once a context is current; a null answer is treated
  // as an empty name, which matches no software rasterizer.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  self->m_software = IsSoftwareRasterizer(renderer ? renderer : "");
  QualitySettings& quality = QualitySettings::Current();
  if (self->m_software && quality.antiAliasing() > 0) {
    Log::Info("software rasterizer: anti-aliasing starts off");
    quality.SetAntiAliasing(0);
  }
#ifdef __EMSCRIPTEN__
  // The browser shows a frame when its callback returns, at the display's rate.
  self->m_vsync = true;
#else
  // The offscreen driver is not even asked for a swap interval; Swap paces it with fences instead.
  self->m_vsync = !self->m_offscreen && SDL_GL_SetSwapInterval(1) == 0;
  SDL_DisplayMode mode{};
  // SDL gives a refresh rate of 0 when it does not know it. A 60 Hz display hands the probe a
  // period of 1/60, about 0.0167 seconds; an unknown one hands it 0.
  const bool known = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0;
  self->m_probe = std::make_unique<VsyncProbe>(known ? 1.0 / mode.refresh_rate : 0.0);
#endif
  Log::Info("game window {}x{} on the {} driver, {}x anti-aliasing, vertical sync {}, GL {} ({})",
            width, height, driver ? driver : "?", quality.antiAliasing(),
            self->m_vsync ? "asked" : "off", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            renderer ? renderer : "?");
  return self;
}

bool GameWindow::IsSoftwareRasterizer(const std::string& renderer) {
  // The comparison is a lower-case substring search, because drivers add details around the name:
  // "llvmpipe (256 bits)" and "Google SwiftShader" both match.
  std::string name = renderer;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* software :
       {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

GameWindow::~GameWindow() {
  // The order is fixed: the fence and the target's GL objects are released while the context still
  // exists, then the context goes, then its window, and the video subsystem last.
  if (m_inFlight) glDeleteSync(static_cast<GLsync>(m_inFlight));
  m_target.reset();  // its GL objects go with the context
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_window) SDL_DestroyWindow(AsWindow(m_window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::vector<WindowEvent> GameWindow::Pump() {
  std::vector<WindowEvent> events;
  const glm::ivec2 size = drawableSize();
  // Mouse positions come in window points; the game works in drawable pixels.
  int pointsW = 0;
  int pointsH = 0;
  // On a window 800 points wide with 1600 drawable pixels the factor is 2, so a click at x = 100
  // is reported at 200. A window without area uses 1 to avoid dividing by zero.
  SDL_GetWindowSize(AsWindow(m_window), &pointsW, &pointsH);
  const glm::vec2 pixelsPerPoint =
      pointsW > 0 && pointsH > 0
          ? glm::vec2(size) / glm::vec2(static_cast<float>(pointsW), static_cast<float>(pointsH))
          : glm::vec2(1.0f);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WindowEvent out;
    // In this switch a break leads to the push_back below, while a continue goes to the next SDL
    // event and reports nothing for this one.
    switch (e.type) {
      case SDL_QUIT:
        out.kind = WindowEvent::Kind::Close;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers; their mirrored mouse events are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::PointerDown
                                                 : WindowEvent::Kind::PointerUp;
        out.position = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) *
                       pixelsPerPoint;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        out.kind = e.type == SDL_FINGERDOWN ? WindowEvent::Kind::PointerDown
                                            : WindowEvent::Kind::PointerUp;
        // Finger coordinates are fractions of the window from 0 to 1, so they are scaled by the
        // drawable size directly: 0.5 across 1280 pixels is 640.
        out.position = {e.tfinger.x * static_cast<float>(size.x),
                        e.tfinger.y * static_cast<float>(size.y)};
        // The mouse keeps the default pointer id 0, so fingers are shifted up by one: finger 0
        // becomes pointer 1. The mask drops the bits that would not fit a non-negative int.
        out.pointerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key gives one KeyDown and later one KeyUp.
        if (e.key.repeat) continue;
        out.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
        out.key = KeyName(e.key.keysym.sym);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // Minimizing can raise both of these events, so a receiver must accept two FocusLost in
          // a row; the same goes for FocusGained below.
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = WindowEvent::Kind::FocusLost;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            out.kind = WindowEvent::Kind::FocusGained;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = WindowEvent::Kind::Resized;
            out.size = drawableSize();
            // Remembering the size here stops the web check after the loop from reporting the same
            // resize twice.
            m_reportedSize = out.size;
            break;
          default:
            continue;
        }
        break;
      default:
        continue;
    }
    events.push_back(std::move(out));
  }
#ifdef __EMSCRIPTEN__
  // A new drawing scale resizes the canvas with no event of the browser's: said here.
  FitCanvas();
  if (drawableSize() != m_reportedSize) {
    WindowEvent out;
    out.kind = WindowEvent::Kind::Resized;
    out.size = m_reportedSize = drawableSize();
    events.push_back(std::move(out));
  }
#endif
  return events;
}

void GameWindow::FitCanvas() {
#ifdef __EMSCRIPTEN__
  const glm::ivec2 wanted = drawableSize();
  int w = 0;
  int h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  // Setting a canvas's size clears its drawing buffer even when the size is unchanged, so it is
  // only set when it differs.
  if (w != wanted.x || h != wanted.y)
    emscripten_set_canvas_element_size("#canvas", wanted.x, wanted.y);
#endif
}

void GameWindow::BeginFrame() {
  // The canvas is fitted first so that the target made next and the surface it is resolved into
  // have the same size.
  FitCanvas();
  // What Ensure returns, not the setting, decides where the frame is drawn and what antiAliasing()
  // reports.
  m_antiAliasing = m_target->Ensure(drawableSize(), QualitySettings::Current().antiAliasing());
  if (m_antiAliasing > 0) {
    m_target->Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GameWindow::EndFrame() { m_target->ResolveToWindow(); }

void GameWindow::Clear(glm::vec4 color) {
  const glm::ivec2 size = drawableSize();
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the scissor box and the depth write mask, so both are reset; state left over
  // from earlier drawing would leave part of the frame or its depth uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GameWindow::Swap() {
  SDL_GL_SwapWindow(AsWindow(m_window));
  if (m_offscreen) {
    // Its swaps never wait: one frame is let in flight, as a display's swap chain would, and the
    // one before it is waited for, so that frames cannot pile up.
    if (m_inFlight) {
      // The first swap only leaves a fence; the second waits for that fence, deletes it and leaves
      // its own. The flush bit makes sure the awaited commands reach the GPU, and the limit of one
      // second lets the loop go on if they do not finish.
      glClientWaitSync(static_cast<GLsync>(m_inFlight), GL_SYNC_FLUSH_COMMANDS_BIT,
                       kFrameWaitLimit);
      glDeleteSync(static_cast<GLsync>(m_inFlight));
    }
    m_inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }
  // The web build has no probe and the offscreen driver has no vsync, so both skip this. The time
  // is taken after the swap returned, which includes any wait the driver made. Once m_vsync turns
  // false it stays false.
  if (m_vsync && m_probe && !m_probe->done()) {
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    if (!m_probe->Swapped(now)) {
      m_vsync = false;
      Log::Info("the driver's swaps do not wait for vertical sync: frames are paced by the clock");
    }
  }
}

bool GameWindow::SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba,
                         glm::ivec2 size, std::string& error) {
  // The surface below reads straight from rgba, so the length must match exactly: 2 x 2 pixels
  // need 16 bytes. Widening before the multiplication keeps large sizes from overflowing an int.
  if (size.x <= 0 || size.y <= 0 ||
      rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
    error = "nothing to save";
    return false;
  }
  // The surface borrows the vector's memory rather than copying it, so freeing it leaves the
  // pixels alone. RGBA32 means the bytes lie in the order R, G, B, A on any processor.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size.x, size.y, 32,
                                         size.x * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool GameWindow::LoadPng(const std::string& path, std::vector<std::uint8_t>& rgba, glm::ivec2& size,
                         std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = "cannot read " + path + ": " + IMG_GetError();
    return false;
  }
  // The conversion yields a new surface, so the loaded one can be freed before the result is
  // checked.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    error = SDL_GetError();
    return false;
  }
  // The outputs are first written here, so a failed load leaves the caller's rgba and size as they
  // were.
  size = {converted->w, converted->h};
  rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  SDL_LockSurface(converted);
  // Rows are copied one at a time because the surface's pitch may include padding, while rgba is
  // packed: an image 3 pixels wide takes 12 bytes from each row, whatever the pitch.
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) * 4,
                static_cast<const std::uint8_t*>(converted->pixels) +
                    static_cast<std::ptrdiff_t>(y) * converted->pitch,
                static_cast<std::size_t>(size.x) * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

glm::ivec2 GameWindow::drawableSize() const {
#ifdef __EMSCRIPTEN__
  // The page's size of the canvas at the chosen scale (SDL's own figure is the device's ratio).
  double cssW = 0.0;
  double cssH = 0.0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double scale = RenderScale::Current().scale();
  // A canvas of 400 page pixels at scale 1.5 gives 600. The lower bound of 1 keeps a hidden or
  // collapsed canvas from asking for a target of size zero.
  return {std::max(1, static_cast<int>(std::lround(cssW * scale))),
          std::max(1, static_cast<int>(std::lround(cssH * scale)))};
#else
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(AsWindow(m_window), &w, &h);
  return {w, h};
#endif
}

}  // namespace zv
