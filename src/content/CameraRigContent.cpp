#include "content/CameraRigContent.h"

#include <glm/glm.hpp>

#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "platform/core/Object.h"
#include "world/CameraController.h"

namespace zv {
namespace {
/// The end-of-run move: the camera eases back and up in the rig's own (tilted) frame, so that
/// the landing site and the ground around it come into view.
constexpr float kEndMoveSeconds = 1.6f;
constexpr glm::vec3 kEndMoveMid{0.0f, 0.9f, -1.8f};
constexpr glm::vec3 kEndMoveTo{0.0f, 1.4f, -3.0f};
}  // namespace

std::shared_ptr<const AnimatorController> CameraRigController(const std::string& cameraPath) {
  auto clip = std::make_shared<AnimationClip>("CameraEnd", kEndMoveSeconds, false);
  clip->AddPositionKey(cameraPath, 0.0f, glm::vec3(0.0f));
  clip->AddPositionKey(cameraPath, kEndMoveSeconds * 0.4f, kEndMoveMid);
  clip->AddPositionKey(cameraPath, kEndMoveSeconds, kEndMoveTo);
  auto controller = std::make_shared<AnimatorController>("CameraRig");
  // The rest state writes nothing: the follow and the resets own the camera's pose.
  controller->AddState({.name = "Idle"});
  controller->AddState({.name = CameraController::kEndState, .clip = clip, .loop = false});
  return controller;
}

void AddCameraRigAnimation(Object& rig, const std::string& cameraPath) {
  rig.AddComponent<Animator>(CameraRigController(cameraPath));
}

}  // namespace zv
