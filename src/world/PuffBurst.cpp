/*
 * Scatters a burst of mesh pieces and moves them until they die. Spawn creates the object under
 * the parent and hands the look over before Build makes the pieces; Update then moves each piece
 * and passes it to Place, which sets its transform, size and fade. The scatter is hash noise over
 * piece index and salt, so one look with one salt repeats the same burst. The pieces share a
 * single age and differ only in lifetime, and the object is destroyed once that age reaches the
 * longest lifetime.
 */
#include "world/PuffBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/HashNoise.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "player/PlayerController.h"

namespace zv {

namespace {
// Salts of the scattered values of one piece.
constexpr std::uint32_t kTilt = 1;
constexpr std::uint32_t kTurn = 2;
constexpr std::uint32_t kSpeed = 3;
constexpr std::uint32_t kLife = 4;
// The offset uses salts 5 to 7 and the axis 8 to 10, one for each coordinate, so a further value
// must start at 12 or it would repeat another's scatter.
constexpr std::uint32_t kOffset = 5;
constexpr std::uint32_t kAxis = 8;
constexpr std::uint32_t kSpin = 11;

/// A unit vector within `degrees` of `axis` (or on the cone's edge), spread by the piece's index.
glm::vec3 InCone(glm::vec3 axis, float degrees, bool edge, std::uint32_t i, std::uint32_t salt) {
  const float cosMax = ParticleSettings::ConeCos(degrees);
  // z is the cosine of the angle to the axis. Drawing the cosine evenly, not the angle, keeps the
  // directions from crowding around the axis.
  const float z = edge ? cosMax : HashNoise::Range(cosMax, 1.0f, i, salt + kTilt);
  // Evenly round, jittered.
  const float angle = static_cast<float>(i) * HashNoise::kGoldenAngle +
                      HashNoise::Range(-0.5f, 0.5f, i, salt + kTurn);
  return ParticleSettings::ConeVector(axis, z, angle);
}
}  // namespace

PuffBurst& PuffBurst::Spawn(Object& parent, const glm::vec3& at, const Look& look) {
  Object& o = parent.scene().CreateObject("PuffBurst", &parent);
  o.transform().SetPosition(at);
  auto& burst = o.AddComponentWith<PuffBurst>([&look](PuffBurst& b) { b.m_look = look; });
  burst.Build();
  return burst;
}

void PuffBurst::Build() {
  const Look& k = m_look;
  const int count = std::max(0, k.count);
  m_pieces.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    const auto i = static_cast<std::uint32_t>(n);
    Piece p;
    const glm::vec3 flight = InCone(k.direction, k.spreadDegrees, k.ring, i, k.salt);
    const float speed = k.SpeedAfter(HashNoise::Range(0.0f, k.SpeedCut(), i, k.salt + kSpeed));
    p.velocity = flight * speed;
    const glm::vec3 offset{HashNoise::Range(-1.0f, 1.0f, i, k.salt + kOffset),
                           HashNoise::Range(-1.0f, 1.0f, i, k.salt + kOffset + 1),
                           HashNoise::Range(-1.0f, 1.0f, i, k.salt + kOffset + 2)};
    p.position = offset * k.startRadius;
    p.lifetime = k.LifetimeAfter(HashNoise::Range(0.0f, k.LifetimeCut(), i, k.salt + kLife));
    p.spinAxis = ParticleSettings::UnitOrUp({HashNoise::Range(-1.0f, 1.0f, i, k.salt + kAxis),
                                             HashNoise::Range(-1.0f, 1.0f, i, k.salt + kAxis + 1),
                                             HashNoise::Range(-1.0f, 1.0f, i, k.salt + kAxis + 2)});
    // Between half and all of the look's spin: 200 gives 100 to 200 degrees a second.
    p.spinRate = HashNoise::Range(0.5f, 1.0f, i, k.salt + kSpin) * k.spin;
    p.colour = k.colours.empty() ? glm::vec4(1.0f)
                                 : k.colours[static_cast<std::size_t>(n) % k.colours.size()];
    Object& piece = scene().CreateObject("Piece", &object());
    auto& renderer = piece.AddComponent<MeshRenderer>();
    renderer.shape = k.shape;
    // One size for every piece of the look: the renderer keeps one mesh for them all, and the
    // transform's scale gives each its size.
    renderer.size = k.proportions;
    // A material for each piece, because Place fades each one by its own lifetime.
    p.material = std::make_shared<Material>();
    renderer.material = p.material;
    p.object = Ref<Object>(&piece);
    m_pieces.push_back(std::move(p));
  }
  // Gives the pieces a pose and colour before the first Update; distance 0 leaves the screen cap
  // out.
  for (Piece& p : m_pieces) Place(p, 0.0f);
}

float PuffBurst::ScreenCap(float size, float pieceDistance, float riderDistance) {
  if (!(riderDistance > 0.0f)) return size;
  // Apparent size goes as size over distance. A 0.5 m piece 2 m from the camera, with the rider at
  // 6 m, is held to 0.45 * 2 / 6 = 0.15 m.
  return std::min(size, kTorsoSize * std::max(pieceDistance, 0.0f) / riderDistance);
}

void PuffBurst::Place(Piece& p, float riderDistance) {
  Object* piece = p.object.get();
  if (!piece) return;
  const float u = std::clamp(m_age / p.lifetime, 0.0f, 1.0f);
  if (m_age >= p.lifetime) {
    piece->SetActive(false);
    // LargestSize reads this field, so a dead piece must not keep its last size.
    p.size = 0.0f;
    return;
  }
  float size = m_look.SizeAt(u);
  const Camera* camera = Camera::Main(scene());
  if (camera && riderDistance > 0.0f) {
    // The piece's position is relative to the burst, the camera's is in the world.
    const glm::vec3 world = transform().TransformPoint(p.position);
    size = ScreenCap(size, glm::distance(world, camera->transform().position()), riderDistance);
  }
  p.size = size;
  piece->transform().SetLocalPosition(p.position);
  piece->transform().SetLocalScale(glm::vec3(size));
  piece->transform().SetLocalRotation(glm::angleAxis(glm::radians(p.spinRate * m_age), p.spinAxis));
  const float alpha = m_look.startAlpha + (m_look.endAlpha - m_look.startAlpha) * u;
  p.material->SetColor("_Color", glm::vec4(glm::vec3(p.colour), std::clamp(alpha, 0.0f, 1.0f)));
}

void PuffBurst::Update() {
  const float dt = time().deltaTime();
  // While time stands still the burst neither ages nor moves.
  if (!(dt > 0.0f)) return;
  m_age += dt;
  // Exponential decay makes the loss of speed from drag independent of the frame rate.
  const float drag = std::exp(-std::max(0.0f, m_look.drag) * dt);
  float riderDistance = 0.0f;
  const Camera* camera = Camera::Main(scene());
  const PlayerController* rider = PlayerController::Instance;
  const Rigidbody* pelvis = rider ? rider->m_ragdollPelvis.get() : nullptr;
  if (camera && pelvis)
    riderDistance = glm::distance(pelvis->position(), camera->transform().position());
  bool alive = false;
  for (Piece& p : m_pieces) {
    // A negative gravity makes the pieces rise.
    p.velocity = p.velocity * drag + glm::vec3(0.0f, -m_look.gravity * dt, 0.0f);
    p.position += p.velocity * dt;
    Place(p, riderDistance);
    alive = alive || m_age < p.lifetime;
  }
  // A look with no pieces also ends here, at the first Update in which time passes.
  if (!alive) scene().Destroy(object());
}

std::size_t PuffBurst::liveCount() const {
  return static_cast<std::size_t>(std::count_if(
      m_pieces.begin(), m_pieces.end(), [this](const Piece& p) { return m_age < p.lifetime; }));
}

float PuffBurst::LargestSize() const {
  float largest = 0.0f;
  for (const Piece& p : m_pieces) largest = std::max(largest, p.size);
  return largest;
}

}  // namespace zv
