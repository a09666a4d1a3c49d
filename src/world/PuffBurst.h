#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSettings.h"

namespace zv {

class Material;
class Object;

/// A short burst of low-poly pieces drawn by mesh renderers: dust puffs that swell and fade,
/// confetti cards that tumble down, sparks. This component alone moves them (no physics bodies,
/// no numbers from the engine's generator, so a burst changes nothing a run computes), and its
/// object goes when the last piece has died. No piece ever shows larger on screen than the
/// rider's torso, however near the camera it comes.
class PuffBurst : public Component {
 public:
  /// What a burst looks like and how its pieces fly: the particle settings every effect shares
  /// (here the pieces start within `startRadius` on each axis), and what is a burst's own.
  struct Look : ParticleSettings {
    Look() {
      lifetime = 0.8f;
      lifetimeSpread = 0.3f;
      startSpeed = 2.0f;
      speedSpread = 0.5f;
      spreadDegrees = 60.0f;
      startSize = 0.3f;
      endSize = 0.5f;
    }
    MeshRenderer::Shape shape = MeshRenderer::Shape::Sphere;
    int count = 12;
    /// Each piece wears one of these, by its index; alpha is taken from the fade below.
    std::vector<glm::vec4> colours{{1.0f, 1.0f, 1.0f, 1.0f}};
    /// The piece's proportions; the size scales them.
    glm::vec3 proportions{1.0f};
    /// Opacity at birth and at death; 1 draws a lit, solid piece.
    float startAlpha = 0.8f;
    float endAlpha = 0.0f;
    /// Downward pull, and how fast the speed dies away (per second).
    float gravity = 0.0f;
    float drag = 0.0f;
    /// Degrees a second a piece turns at most, about an axis of its own.
    float spin = 0.0f;
    /// Varies the scatter between bursts of one look.
    std::uint32_t salt = 0;
  };

  /// The rider's torso: the largest a piece may show on screen, seen at the rider's distance.
  static constexpr float kTorsoSize = 0.45f;

  /// A burst of `look` at world point `at` under `parent` (the level, so that it goes with it).
  static PuffBurst& Spawn(Object& parent, const glm::vec3& at, const Look& look);

  void Update() override;

  /// The size a piece of `size` metres may show at, `pieceDistance` metres from the camera while
  /// the rider is `riderDistance` metres from it: never larger than the torso seen there.
  static float ScreenCap(float size, float pieceDistance, float riderDistance);

  const Look& look() const { return m_look; }
  /// The pieces still alive.
  std::size_t liveCount() const;
  /// The largest size of a live piece now, in metres.
  float LargestSize() const;

 private:
  struct Piece {
    Ref<Object> object;
    std::shared_ptr<Material> material;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float spinRate = 0.0f;
    float lifetime = 1.0f;
    glm::vec4 colour{1.0f};
    float size = 0.0f;
  };

  void Build();
  /// Places piece `p` at its age, capped to the torso's size on screen.
  void Place(Piece& p, float riderDistance);

  Look m_look;
  std::vector<Piece> m_pieces;
  float m_age = 0.0f;
};

}  // namespace zv
