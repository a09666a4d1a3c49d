#pragma once

namespace zv {

class Object;
class UIProc;
class WndMainMenu;

/// Builds the main menu under the interface's root and registers it with the window manager.
WndMainMenu& BuildMainMenu(UIProc& proc, Object& root);

}  // namespace zv
