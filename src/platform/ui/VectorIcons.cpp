/*
 * Builds the interface's built-in pictures as lists of coloured triangles. Shapes looks the name
 * up in the table behind Art, hands the drawing function found there a fresh Sketch over the
 * target rectangle, and takes the finished parts from Done. Drawing functions work in a unit box
 * with y up, and Sketch maps each point as it is stored. Parts keep the order they were added in,
 * so whatever lies on top has to be added last.
 */
#include "platform/ui/VectorIcons.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>

namespace zv {

namespace {

using glm::vec2;
using glm::vec4;

/// Builds shapes in the unit box (-1 … 1 on both axes, y up) and maps them into the target.
class Sketch {
 public:
  // Each axis scales by its own half size, so a picture stretches with a rectangle that is not
  // square: with centre (50, 50) and half size (20, 10), the unit point (1, -1) lands on (70, 40).
  explicit Sketch(const Rect& r) : m_centre(r.center()), m_half(r.size() * 0.5f) {}

  /// A polygon seen whole from its first point (a fan around it).
  Sketch& Fan(const std::vector<vec2>& pts, vec4 colour) {
    IconShape& s = Start(colour);
    // N points give N - 2 triangles. The outline is not closed here, so a caller that fans from a
    // centre must repeat its first rim point at the end.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) Put(s, {pts[0], pts[i], pts[i + 1]});
    return *this;
  }
  Sketch& Box(vec2 lo, vec2 hi, vec4 colour) {
    return Fan({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, colour);
  }
  Sketch& Triangle(vec2 a, vec2 b, vec2 c, vec4 colour) { return Fan({a, b, c}, colour); }
  /// An arc of an ellipse from angle a0 to a1 (radians), filled to its centre.
  Sketch& Ellipse(vec2 c, vec2 radius, float a0, float a1, vec4 colour, int steps = 24) {
    std::vector<vec2> pts{c};
    // Both ends are included: 24 steps put 25 points on the rim, so a full turn closes on itself.
    for (int i = 0; i <= steps; ++i) pts.push_back(c + radius * Dir(a0, a1, i, steps));
    return Fan(pts, colour);
  }
  Sketch& Disc(vec2 c, float radius, vec4 colour) {
    return Ellipse(c, vec2(radius), 0.0f, glm::two_pi<float>(), colour);
  }
  /// A whole elliptic ring between `radius` and `radius` − `width`.
  Sketch& Ring(vec2 c, vec2 radius, float width, vec4 colour, int steps = 32) {
    IconShape& s = Start(colour);
    const float full = glm::two_pi<float>();
    for (int i = 0; i < steps; ++i) {
      const vec2 d0 = Dir(0.0f, full, i, steps);
      const vec2 d1 = Dir(0.0f, full, i + 1, steps);
      // The width comes off both radii: 0.95 by 0.42 with width 0.2 leaves a hole of 0.75 by 0.22.
      // It must stay below the smaller radius, or the inner edge flips over the centre.
      const vec2 inner = radius - vec2(width);
      Put(s, {c + radius * d0, c + radius * d1, c + inner * d1});
      Put(s, {c + radius * d0, c + inner * d1, c + inner * d0});
    }
    return *this;
  }
  std::vector<IconShape> Done() { return std::move(m_shapes); }

 private:
  static vec2 Dir(float a0, float a1, int i, int steps) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    return {std::cos(a), std::sin(a)};
  }
  // The reference points into m_shapes and holds only until the next Start, so one shape must be
  // filled before another begins.
  IconShape& Start(vec4 colour) {
    m_shapes.push_back(IconShape{{}, colour});
    return m_shapes.back();
  }
  void Put(IconShape& s, std::initializer_list<vec2> unit) {
    for (const vec2 u : unit) s.triangles.push_back(m_centre + m_half * u);
  }

  vec2 m_centre;
  vec2 m_half;
  std::vector<IconShape> m_shapes;
};

constexpr vec4 kWhite{1.0f};
constexpr float kPi = glm::pi<float>();

void Star(Sketch& s) {
  std::vector<vec2> pts{{0.0f, 0.0f}};
  // Even steps are tips at radius 1, odd ones notches at 0.45, starting straight up; step 10
  // repeats step 0 to close the outline.
  for (int i = 0; i <= 10; ++i) {
    const float a = glm::half_pi<float>() + kPi * static_cast<float>(i) / 5.0f;
    const float k = i % 2 == 0 ? 1.0f : 0.45f;
    pts.push_back(k * vec2(std::cos(a), std::sin(a)));
  }
  s.Fan(pts, kWhite);
}

void Diamond(Sketch& s) { s.Fan({{0, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}}, kWhite); }

void Gear(Sketch& s) {
  std::vector<vec2> pts{{0.0f, 0.0f}};
  for (int i = 0; i <= 32; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 32.0f;
    // Rim points go in pairs, two out and two in, so 32 steps make eight teeth; step 32 is out
    // again, like step 0.
    const float k = (i / 2) % 2 == 0 ? 1.0f : 0.78f;
    pts.push_back(k * vec2(std::cos(a), std::sin(a)));
  }
  s.Fan(pts, kWhite);
}

void Coin(Sketch& s) {
  s.Disc({0, 0}, 1.0f, kWhite).Disc({0, 0}, 0.72f, {0.9f, 0.85f, 0.7f, 1.0f});
}

// The hats, as the rider wears them: seen from the side, brim at the bottom.
void Cap(Sketch& s) {
  const vec4 red{0.9f, 0.18f, 0.2f, 1.0f};
  s.Ellipse({-0.15f, -0.3f}, {0.7f, 0.75f}, 0.0f, kPi, red)
      .Box({-0.15f, -0.42f}, {0.95f, -0.26f}, {0.7f, 0.1f, 0.14f, 1.0f})
      .Disc({-0.15f, 0.47f}, 0.1f, {1.0f, 1.0f, 1.0f, 1.0f});
}

void Helmet(Sketch& s) {
  s.Ellipse({0.0f, -0.3f}, {0.85f, 0.85f}, 0.0f, kPi, {0.22f, 0.5f, 0.95f, 1.0f})
      .Ellipse({0.0f, -0.3f}, {0.2f, 0.85f}, 0.0f, kPi, kWhite)
      .Box({-0.95f, -0.45f}, {0.95f, -0.28f}, {0.12f, 0.16f, 0.3f, 1.0f});
}

void TopHat(Sketch& s) {
  const vec4 black{0.1f, 0.1f, 0.14f, 1.0f};
  s.Box({-0.5f, -0.4f}, {0.5f, 0.8f}, black)
      .Box({-0.5f, -0.35f}, {0.5f, -0.12f}, {0.85f, 0.15f, 0.2f, 1.0f})
      .Box({-0.95f, -0.58f}, {0.95f, -0.4f}, black);
}

void Crown(Sketch& s) {
  const vec4 gold{1.0f, 0.78f, 0.15f, 1.0f};
  s.Box({-0.8f, -0.6f}, {0.8f, -0.05f}, gold)
      .Triangle({-0.8f, -0.1f}, {-0.35f, -0.1f}, {-0.9f, 0.6f}, gold)
      .Triangle({-0.4f, -0.1f}, {0.4f, -0.1f}, {0.0f, 0.75f}, gold)
      .Triangle({0.35f, -0.1f}, {0.8f, -0.1f}, {0.9f, 0.6f}, gold)
      .Disc({0.0f, -0.33f}, 0.14f, {0.9f, 0.15f, 0.25f, 1.0f})
      .Disc({-0.5f, -0.33f}, 0.1f, {0.2f, 0.55f, 1.0f, 1.0f})
      .Disc({0.5f, -0.33f}, 0.1f, {0.2f, 0.55f, 1.0f, 1.0f});
}

void Halo(Sketch& s) { s.Ring({0.0f, 0.0f}, {0.95f, 0.42f}, 0.2f, {1.0f, 0.88f, 0.3f, 1.0f}); }

void Horns(Sketch& s) {
  const vec4 red{0.85f, 0.12f, 0.12f, 1.0f};
  // Each horn's fan starts at the one corner where its outline bends inwards, from which the whole
  // horn is visible.
  s.Fan({{-0.55f, -0.4f},
         {-0.2f, -0.45f},
         {-0.45f, 0.1f},
         {-0.85f, 0.75f},
         {-0.9f, 0.1f},
         {-0.85f, -0.4f}},
        red)
      .Fan({{0.55f, -0.4f},
            {0.85f, -0.4f},
            {0.9f, 0.1f},
            {0.85f, 0.75f},
            {0.45f, 0.1f},
            {0.2f, -0.45f}},
           red)
      .Box({-0.95f, -0.62f}, {0.95f, -0.4f}, {0.2f, 0.1f, 0.1f, 1.0f});
}

const std::map<std::string, std::function<void(Sketch&)>>& Art() {
  static const std::map<std::string, std::function<void(Sketch&)>> art = {
      {"star", Star},     {"diamond", Diamond},   {"gear", Gear},         {"coin", Coin},
      {"hat_Cap", Cap},   {"hat_Helmet", Helmet}, {"hat_TopHat", TopHat}, {"hat_Crown", Crown},
      {"hat_Halo", Halo}, {"hat_Horns", Horns},
  };
  return art;
}

}  // namespace

std::vector<IconShape> VectorIcons::Shapes(const std::string& picture, const Rect& r) {
  const auto it = Art().find(picture);
  if (it == Art().end()) return {};
  Sketch sketch(r);
  it->second(sketch);
  return sketch.Done();
}

bool VectorIcons::Has(const std::string& picture) { return Art().count(picture) != 0; }

}  // namespace zv
