#pragma once

namespace zv {

class Object;
class UIProc;

/// Builds the special skins shop under the interface's root and registers it with the window
/// manager.
void BuildSpecialSkins(UIProc& proc, Object& root);

}  // namespace zv
