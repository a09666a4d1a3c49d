/*
 * Switches a jetpack's flames and smoke, and draws the ribbon the nozzle leaves in the world.
 * After each frame's updates the recorded nozzle positions age, expire and gain a new front point;
 * then box pieces are stretched between neighbouring points. The points run from newest to oldest,
 * and both the drawing and Trail() rely on that order. Pieces are kept and reused between frames
 * until the component is disabled or destroyed.
 */
#include "player/JetpackFxController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace zv {

namespace {
void Show(const Ref<Object>& fx, bool on) {
  if (fx && fx->activeSelf() != on) fx->SetActive(on);
}

/// The trail's colour from the nozzle (hot, pale yellow) to the tail (the flame's deep orange).
constexpr glm::vec3 kTrailHead{1.0f, 0.9f, 0.5f};
constexpr glm::vec3 kTrailTail{1.0f, 0.4f, 0.08f};
/// A segment is this thin across its face: a flat strip.
constexpr float kTrailThickness = 0.01f;
}  // namespace

void JetpackFxController::Awake() {
  Show(m_throttleFx, false);
  Show(m_ignitionFx, false);
}

void JetpackFxController::SetThrottleFx(bool isEnable) {
  Show(m_throttleFx, isEnable);
  ParticleEmitter* smoke = m_smokeFx.get();
  // Compared with the smoke's own state, so repeated calls while the throttle burns do not restart
  // it.
  if (!smoke || smoke->isPlaying() == isEnable) return;
  if (isEnable) {
    smoke->Play();
  } else {
    smoke->Stop();
  }
}

void JetpackFxController::SetIgnitionFx(bool isEnable) { Show(m_ignitionFx, isEnable); }

float JetpackFxController::TrailShare(float age, float along) {
  // Whichever limit is nearer decides: a point 0.07 s old (share 0.2) but 2.5 m back (share 0.5)
  // lies at 0.5.
  return std::clamp(std::max(age / kTrailSeconds, along / kTrailLength), 0.0f, 1.0f);
}

float JetpackFxController::TrailWidthAt(float u) {
  return kTrailWidth * (1.0f - std::clamp(u, 0.0f, 1.0f));
}

float JetpackFxController::TrailOpacityAt(float u) {
  const float k = 1.0f - std::clamp(u, 0.0f, 1.0f);
  // Squared, so opacity falls faster than width: halfway along, the width is 0.12 m but the
  // opacity only 0.175.
  return kTrailOpacity * k * k;
}

void JetpackFxController::LateUpdate() {
  UpdateTrail();
  DrawTrail();
}

void JetpackFxController::UpdateTrail() {
  const float dt = time().deltaTime();
  // Ageing comes before the nozzle check below, so the trail left behind still runs out after the
  // flame is hidden.
  for (TrailPoint& p : m_points) p.age += dt;
  std::erase_if(m_points, [](const TrailPoint& p) { return p.age >= kTrailSeconds; });
  const Object* nozzle = m_throttleFx.get();
  if (!nozzle || !nozzle->activeInHierarchy()) return;
  const glm::vec3 at = nozzle->transform().position();
  // The newest point follows the nozzle until it has moved a step away; then it stays behind.
  if (m_points.size() >= 2 &&
      glm::distance(m_points[1].position, m_points[0].position) < kTrailStep) {
    m_points.front() = {at, 0.0f};
  } else {
    m_points.insert(m_points.begin(), {at, 0.0f});
  }
  // 24 segments need 25 points; the oldest sit at the back, so shrinking drops the tail.
  if (m_points.size() > static_cast<std::size_t>(kTrailSegments) + 1)
    m_points.resize(kTrailSegments + 1);
}

std::vector<JetpackFxController::TrailSegment> JetpackFxController::Trail() const {
  std::vector<TrailSegment> out;
  float along = 0.0f;
  for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
    const float length = glm::distance(m_points[i].position, m_points[i + 1].position);
    // Must stay in step with the same sum in DrawTrail. Age and distance both grow toward the
    // tail, so once the share reaches 1 no later segment can be visible and the loop may stop.
    const float u =
        TrailShare(0.5f * (m_points[i].age + m_points[i + 1].age), along + 0.5f * length);
    along += length;
    if (u >= 1.0f) break;
    out.push_back({TrailWidthAt(u), TrailOpacityAt(u), length});
  }
  return out;
}

Object& JetpackFxController::TrailRoot() {
  if (Object* root = m_trailRoot.get()) return *root;
  // In the world, not under the jetpack: the trail stays where the nozzle has been.
  Object& root = scene().CreateObject("JetpackTrail");
  m_trailRoot = Ref<Object>(&root);
  return root;
}

void JetpackFxController::DrawTrail() {
  // With pieces left over it must go on even without points, or the last ones drawn would stay
  // visible.
  if (m_points.size() < 2 && m_pieces.empty()) return;
  const Camera* camera = Camera::Main(scene());
  const glm::vec3 eye = camera ? camera->transform().position() : glm::vec3(0.0f, 0.0f, -10.0f);
  const std::size_t segments = m_points.size() > 1 ? m_points.size() - 1 : 0;
  const float headDistance =
      m_points.empty() ? 0.0f : glm::distance(m_points.front().position, eye);
  float along = 0.0f;
  while (m_pieces.size() < segments) {
    Object& piece = scene().CreateObject("TrailPiece", &TrailRoot());
    auto& renderer = piece.AddComponent<MeshRenderer>();
    renderer.shape = MeshRenderer::Shape::Box;
    // A unit box: each piece's scale is its size, and one mesh serves them all.
    renderer.size = glm::vec3(1.0f);
    // Each piece needs a material of its own, because colour and opacity differ from segment to
    // segment.
    auto material = std::make_shared<Material>();
    renderer.material = material;
    m_pieces.push_back({Ref<Object>(&piece), std::move(material)});
  }
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    Object* piece = m_pieces[i].object.get();
    if (!piece) continue;
    if (i >= segments) {
      if (piece->activeSelf()) piece->SetActive(false);
      continue;
    }
    const glm::vec3 a = m_points[i].position;
    const glm::vec3 b = m_points[i + 1].position;
    const glm::vec3 mid = 0.5f * (a + b);
    const float length = glm::distance(a, b);
    const float u =
        TrailShare(0.5f * (m_points[i].age + m_points[i + 1].age), along + 0.5f * length);
    // Added before the piece can be skipped below, so the segments after a hidden one still
    // measure their full distance from the nozzle.
    along += length;
    // Nearer the camera than the nozzle, the strip narrows in the world too, so that on screen
    // it never widens toward its tail.
    const float nearer =
        headDistance > 0.0f ? std::min(1.0f, glm::distance(mid, eye) / headDistance) : 1.0f;
    // With the nozzle 10 m from the camera and this piece 5 m from it, the piece keeps half its
    // width.
    const float width = TrailWidthAt(u) * nearer;
    // The length test also protects the division below when two points coincide.
    if (length < 1e-4f || width <= 0.0f || u >= 1.0f) {
      if (piece->activeSelf()) piece->SetActive(false);
      continue;
    }
    // Along the segment, flat face toward the camera.
    const glm::vec3 direction = (b - a) / length;
    // Square to both the segment and the line of sight. It vanishes when the camera looks along
    // the segment; then world up takes the place of the line of sight, and for a vertical segment
    // the x axis is used directly.
    glm::vec3 across = glm::cross(direction, eye - mid);
    if (glm::dot(across, across) < 1e-10f)
      across = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::dot(across, across) < 1e-10f) across = glm::vec3(1.0f, 0.0f, 0.0f);
    across = glm::normalize(across);
    const glm::vec3 facing = glm::cross(direction, across);
    if (!piece->activeSelf()) piece->SetActive(true);
    Transform& t = piece->transform();
    t.SetPosition(mid);
    // The three axes are unit length, mutually square and right-handed, as quat_cast needs; the
    // box's z runs along the segment, matching the scale below.
    t.SetRotation(glm::quat_cast(glm::mat3(across, facing, direction)));
    t.SetLocalScale({width, kTrailThickness, length});
    m_pieces[i].material->SetColor(
        "_Color", glm::vec4(glm::mix(kTrailHead, kTrailTail, u), TrailOpacityAt(u)));
  }
}

void JetpackFxController::ClearTrail() {
  m_points.clear();
  m_pieces.clear();
  // The pieces were created under this root, so only the root is handed to Destroy. A second call
  // finds no root and changes nothing.
  if (Object* root = m_trailRoot.get()) scene().Destroy(*root);
  m_trailRoot.reset();
}

void JetpackFxController::OnDisable() { ClearTrail(); }

void JetpackFxController::OnDestroy() { ClearTrail(); }

}  // namespace zv
