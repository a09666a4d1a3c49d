#pragma once

namespace zv {

class Scene;

/// Builds the scene of the whole application: the services' components, the sounds and haptic
/// patterns, the run's shared objects and the user interface with its windows.
void BuildBootScene(Scene& scene);

}  // namespace zv
