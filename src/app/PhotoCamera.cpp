#include "app/PhotoCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/TextRasterizer.h"
#include "run/Data.h"
#include "run/RunPhoto.h"
#include "run/Score.h"

namespace zv {

namespace {
/// The name stamped on every photo.
constexpr const char* kGameName = "ZORVANE";
/// Distances in whole metres, in the shown language as the result screen has them.
constexpr const char* kDistanceMask = "{0}m";
/// Text sizes and the margin, as shares of the photo's height.
constexpr float kLabelShare = 0.17f;
constexpr float kNameShare = 0.075f;
constexpr float kMarginShare = 0.04f;
/// The shadow's offset as a share of the text size, and its opacity.
constexpr float kShadowShare = 0.06f;
constexpr float kShadowAlpha = 0.55f;
/// The photo's field of view, as a share of the chase camera's.
constexpr float kZoom = 0.6f;

/// Blends `glyphs` (white, coverage in alpha) in `color` at `at` (top left) over `rgba`.
void Blend(std::vector<std::uint8_t>& rgba, glm::ivec2 size, const TextBitmap& glyphs,
           glm::ivec2 at, glm::vec3 color, float opacity) {
  for (int y = 0; y < glyphs.height; ++y) {
    const int py = at.y + y;
    if (py < 0 || py >= size.y) continue;
    for (int x = 0; x < glyphs.width; ++x) {
      const int px = at.x + x;
      if (px < 0 || px >= size.x) continue;
      const float a = opacity *
                      static_cast<float>(
                          glyphs.rgba[(static_cast<std::size_t>(y) * glyphs.width + x) * 4 + 3]) /
                      255.0f;
      if (a <= 0.0f) continue;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * size.x + px) * 4];
      for (int c = 0; c < 3; ++c) {
        const float v = static_cast<float>(p[c]) * (1.0f - a) + 255.0f * color[c] * a;
        p[c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
      p[3] = 255;
    }
  }
}

/// One line with its shadow; `at` is its top left, or with `right` its top right.
void StampLine(std::vector<std::uint8_t>& rgba, glm::ivec2 size, const std::string& line,
               int pixelSize, glm::ivec2 at, bool right, TextRasterizer& fonts) {
  const TextBitmap glyphs = fonts.Render(line, pixelSize, true);
  if (glyphs.width <= 0 || glyphs.height <= 0) return;
  if (right) at.x -= glyphs.width;
  const int shadow = std::max(1, static_cast<int>(std::lround(kShadowShare * pixelSize)));
  Blend(rgba, size, glyphs, at + glm::ivec2(shadow), glm::vec3(0.05f, 0.06f, 0.12f), kShadowAlpha);
  Blend(rgba, size, glyphs, at, glm::vec3(1.0f), 1.0f);
}
}  // namespace

void PhotoCamera::Stamp(std::vector<std::uint8_t>& rgba, glm::ivec2 size, const std::string& label,
                        const std::string& name, TextRasterizer& fonts) {
  if (rgba.size() != static_cast<std::size_t>(size.x) * size.y * 4) return;
  const float h = static_cast<float>(size.y);
  const int margin = static_cast<int>(std::lround(kMarginShare * h));
  const int labelSize = static_cast<int>(std::lround(kLabelShare * h));
  const int nameSize = static_cast<int>(std::lround(kNameShare * h));
  StampLine(rgba, size, name, nameSize, {size.x - margin, margin}, true, fonts);
  StampLine(rgba, size, label, labelSize, {margin, size.y - margin - fonts.LineSkip(labelSize)},
            false, fonts);
}

void PhotoCamera::DrawCloser(Scene& scene) {
  // The chase camera frames the rider small, with the track ahead; the photo is closer in. The
  // camera is put back before anything else reads it.
  Camera* camera = Camera::Main(scene);
  const float fieldOfView = camera ? camera->fieldOfView : 0.0f;
  if (camera) camera->fieldOfView = fieldOfView * kZoom;
  m_renderer.DrawScene(scene, RunPhoto::kSize);
  if (camera) camera->fieldOfView = fieldOfView;
}

void PhotoCamera::BeforeFrame(Scene& scene) {
  RunPhoto& photo = RunPhoto::Instance();
  switch (photo.Observe(scene.time().time)) {
    case RunPhoto::Step::None:
      return;
    case RunPhoto::Step::Take:
      if (!m_target.Ensure(RunPhoto::kSize)) return;
      m_target.Bind();
      DrawCloser(scene);
      ++m_taken;
      return;
    case RunPhoto::Step::Finish: {
      std::vector<std::uint8_t> rgba = m_target.Read();
      if (rgba.empty()) return;
      // Rounded as every screen shows it, so the photo reads what the result does.
      const int distance = ShownMetres(Data::s_distanceInAir);
      Stamp(rgba, RunPhoto::kSize, Localizer::TrFormat(kDistanceMask, {std::to_string(distance)}),
            kGameName, m_fonts);
      m_target.Upload(rgba);
      photo.Keep(std::move(rgba), distance, m_target.texture());
      Log::Info("the run's photo is kept ({} m, {} frames drawn for it)", distance, m_taken);
      m_taken = 0;
      return;
    }
  }
}

}  // namespace zv
