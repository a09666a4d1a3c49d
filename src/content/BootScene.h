#pragma once

namespace zv {

class Scene;

/// Builds the objects that live for the whole application: the platform services' components
/// and, in a development build, the diagnostic console.
void BuildBootScene(Scene& scene, bool developmentBuild);

}  // namespace zv
