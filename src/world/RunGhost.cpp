/*
 * Records the rider's displayed bones at each physics step of a ride and plays a kept recording
 * back beside a later one. FixedUpdate counts the steps and fills m_recording; OnRecord copies
 * that to m_nextTrack and saves it if a folder is set; the first step of the next ride moves it to
 * m_track, which LateUpdate poses by the same step count. SetFolder has to be called before Awake
 * for a stored track to be loaded, and OnRecord before the next ride's first step, which clears
 * the recording.
 */
#include "world/RunGhost.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "run/Data.h"

namespace zv {

RunGhost* RunGhost::Instance = nullptr;
std::filesystem::path RunGhost::s_folder;

namespace {
constexpr glm::vec4 kGhostColor{0.72f, 0.92f, 1.0f, 0.42f};
constexpr glm::vec4 kPoleColor{0.95f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kFlagColor{0.55f, 0.85f, 1.0f, 1.0f};
/// Metres from the ground up to a pelvis lying on it.
constexpr float kPelvisOverGround = 0.12f;

/// A bone's shape, in the bone's own frame: a capsule along y unless stated.
struct PartShape {
  MeshRenderer::Shape shape;
  glm::vec3 size;
  // Offset of the shape's centre along the bone's y: negative for limbs that hang from their
  // joint, positive for the spine and head.
  float centerY;
};
/// In GhostTrack's bone order: the pelvis, spine, left arm, right arm, head, left leg, right leg.
constexpr std::array<PartShape, GhostTrack::kBones> kParts{{
    {MeshRenderer::Shape::Box, {0.32f, 0.2f, 0.2f}, 0.0f},
    {MeshRenderer::Shape::Capsule, {0.26f, 0.55f, 0.26f}, 0.27f},
    {MeshRenderer::Shape::Capsule, {0.1f, 0.32f, 0.1f}, -0.15f},
    {MeshRenderer::Shape::Capsule, {0.09f, 0.3f, 0.09f}, -0.14f},
    {MeshRenderer::Shape::Capsule, {0.1f, 0.32f, 0.1f}, -0.15f},
    {MeshRenderer::Shape::Capsule, {0.09f, 0.3f, 0.09f}, -0.14f},
    {MeshRenderer::Shape::Sphere, {0.28f, 0.28f, 0.28f}, 0.13f},
    {MeshRenderer::Shape::Capsule, {0.15f, 0.45f, 0.15f}, -0.21f},
    {MeshRenderer::Shape::Capsule, {0.12f, 0.45f, 0.12f}, -0.21f},
    {MeshRenderer::Shape::Capsule, {0.15f, 0.45f, 0.15f}, -0.21f},
    {MeshRenderer::Shape::Capsule, {0.12f, 0.45f, 0.12f}, -0.21f},
}};

void Shape(Object& object, MeshRenderer::Shape shape, glm::vec3 size, glm::vec4 color) {
  auto& r = object.AddComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.material = std::make_shared<Material>("Ghost");
  r.material->SetColor("_Color", color);
}

/// The displayed bones of the flying rider, pelvis first; null without a rig.
const Bones* DisplayBones() {
  const SkinChange* skins = SkinChange::Instance;
  return skins && skins->m_visibleFlyBones.hips ? &skins->m_visibleFlyBones : nullptr;
}
}  // namespace

void RunGhost::SetFolder(std::filesystem::path folder) { s_folder = std::move(folder); }

void RunGhost::Awake() {
  Instance = this;
  if (!s_folder.empty()) m_track = GhostTrack::Load(s_folder);
  if (m_track) Log::Info("the record's ghost is loaded ({} m)", m_track->distance);
}

void RunGhost::OnDestroy() {
  // Another ghost may have taken over Instance since; it must not be cleared then.
  if (Instance == this) Instance = nullptr;
}

void RunGhost::FixedUpdate() {
  const PlayerController* rider = PlayerController::Instance;
  if (!rider || rider->m_isWaiting) {
    // Waiting at the gate: the next ride records afresh.
    m_steps = -1;
    // The finished recording stays intact while waiting, so OnRecord can still take it until the
    // next ride starts.
    return;
  }
  if (m_steps < 0) {
    // A record of the last run flies beside the runs after it, never beside itself.
    if (m_nextTrack) m_track = std::move(m_nextTrack);
    // A moved-from optional still holds a value. Without the reset the next ride would replace the
    // ghost with the emptied track.
    m_nextTrack.reset();
    m_recording = GhostTrack{};
    m_recording.step = static_cast<float>(time().fixedDeltaTime());
    m_recordingFull = false;
  }
  // The first step of a ride is 0, like the first recorded frame. The count runs on after the
  // recording stops, so the ghost keeps flying after game over.
  ++m_steps;
  const Bones* bones = DisplayBones();
  if (Data::s_isGameOver || !bones || m_recordingFull) return;
  GhostTrack::Frame frame;
  const auto joined = bones->Joined();
  for (std::size_t i = 0; i < GhostTrack::kBones; ++i) {
    // A bone without an object keeps the frame's default pose.
    if (const Object* bone = joined[i]->get()) {
      frame.bones[i] = {bone->transform().position(), bone->transform().rotation()};
    }
  }
  frame.shown = bones->root && bones->root->activeInHierarchy();
  // Only the first touchdown of a ride is stored; later bounces leave the landing where it is.
  if (!m_recording.landing && Data::s_isGrounded && Data::s_distanceInAir >= 0.0f) {
    m_recording.landing = frame.bones[0].position;
  }
  m_recordingFull = !m_recording.Add(frame);
}

void RunGhost::OnRecord(float distance) {
  if (m_recording.frames.empty()) return;
  m_recording.distance = distance;
  // Kept apart from m_track so that the ghost in use does not change before the next ride.
  m_nextTrack = m_recording;
  if (s_folder.empty()) return;
  std::string error;
  // If saving fails, the track in memory still flies in the next rides.
  if (m_nextTrack->Save(s_folder, error)) {
    Log::Info("the record's ghost is kept ({} m, {} steps)", distance, m_nextTrack->frames.size());
  } else {
    Log::Warn("the record's ghost is not kept: {}", error);
  }
}

void RunGhost::Build() {
  Scene& s = scene();
  Object& root = s.CreateObject("Ghost");
  m_root = Ref<Object>(&root);
  for (std::size_t i = 0; i < GhostTrack::kBones; ++i) {
    Object& bone = s.CreateObject("GhostBone" + std::to_string(i), &root);
    Object& shape = s.CreateObject("Shape", &bone);
    // The bone object takes the recorded pose and its child holds the offset, so the shape turns
    // about the joint and not about its own centre.
    shape.transform().SetLocalPosition({0.0f, kParts[i].centerY, 0.0f});
    Shape(shape, kParts[i].shape, kParts[i].size, kGhostColor);
    m_parts[i] = Ref<Object>(&bone);
  }
  Object& flag = s.CreateObject("GhostFlag", &root);
  Object& pole = s.CreateObject("Pole", &flag);
  // Half the pole's 1.2 m height, which puts its foot at the flag's origin, the point LateUpdate
  // sets on the ground.
  pole.transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
  Shape(pole, MeshRenderer::Shape::Cylinder, {0.06f, 1.2f, 0.06f}, kPoleColor);
  Object& cloth = s.CreateObject("Cloth", &flag);
  cloth.transform().SetLocalPosition({0.0f, 1.05f, -0.22f});
  Shape(cloth, MeshRenderer::Shape::Box, {0.04f, 0.28f, 0.42f}, kFlagColor);
  m_flag = Ref<Object>(&flag);
}

void RunGhost::Show(bool rider, bool flag) {
  // Parts are null until Build has run, so hiding a ghost that was never built does nothing.
  for (const Ref<Object>& part : m_parts)
    if (part && part->activeSelf() != rider) part->SetActive(rider);
  if (m_flag && m_flag->activeSelf() != flag) m_flag->SetActive(flag);
}

bool RunGhost::shown() const { return m_parts[0] && m_parts[0]->activeInHierarchy(); }

void RunGhost::LateUpdate() {
  // The setting is read each frame, so turning the ghost off or on takes effect during a ride.
  const bool on =
      m_track && !m_track->frames.empty() && Stats::Instance().GetParamInt(kHiddenKey, 0) == 0;
  if (!on) {
    Show(false, false);
    return;
  }
  // Must come before the parts and the flag are used below; without a track to show, no objects
  // are made.
  if (!m_root) Build();
  const glm::vec3 beside{kBeside, 0.0f, 0.0f};
  // Steps become seconds by the track's own step: 50 steps of 0.02 s look up the pose at 1 s.
  const GhostTrack::Frame* frame =
      m_track->At(m_steps < 0 ? 0.0 : static_cast<double>(m_steps) * m_track->step);
  // The ghost waits unseen at the gate, as the player does on the bike, and flies once launched.
  const bool rider = frame && frame->shown && m_steps >= 0;
  if (rider) {
    for (std::size_t i = 0; i < GhostTrack::kBones; ++i) {
      Transform& t = m_parts[i]->transform();
      t.SetPosition(frame->bones[i].position + beside);
      t.SetRotation(frame->bones[i].rotation);
    }
  }
  if (m_track->landing) {
    // On the ground under the pelvis as it touched down.
    m_flag->transform().SetPosition(*m_track->landing + beside -
                                    glm::vec3(0.0f, kPelvisOverGround, 0.0f));
  }
  // The flag does not depend on the rider's pose: it stands while the player still waits at the
  // gate.
  Show(rider, m_track->landing.has_value());
}

}  // namespace zv
