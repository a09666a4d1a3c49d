#pragma once

namespace zv {

class Scene;
class UIProc;
struct Template;

/// Builds the user interface: the event system, the play area's touch surface, and the window
/// manager's root canvas with every window, the in-run display and the pause menu, with their
/// translations. `console` is the debug console's recipe, built by the manager in a development
/// build only.
UIProc& BuildUserInterface(Scene& scene, const Template& console);

}  // namespace zv
