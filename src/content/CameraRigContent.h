#pragma once

#include <memory>
#include <string>

namespace zv {

class AnimatorController;
class Object;

/// The camera rig's animation: it rests in "Idle" and, when a run ends, plays state "1", which
/// draws the camera (the rig's child at `cameraPath`) back and up over the landing site.
std::shared_ptr<const AnimatorController> CameraRigController(const std::string& cameraPath);

/// Gives the camera rig `rig` its animation, for the camera under it at `cameraPath`.
void AddCameraRigAnimation(Object& rig, const std::string& cameraPath);

}  // namespace zv
