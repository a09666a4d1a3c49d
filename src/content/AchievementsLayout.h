#pragma once

namespace zv {

class Object;
class UIProc;

/// Builds the achievements window under the interface's root and registers it with the window
/// manager.
void BuildAchievements(UIProc& proc, Object& root);

}  // namespace zv
