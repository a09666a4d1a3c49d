#pragma once

namespace zv {

class Object;
class UIProc;

/// Builds the game-over, level-complete and offline-earnings windows under the interface's root
/// and registers them with the window manager.
void BuildResultWindows(UIProc& proc, Object& root);

}  // namespace zv
