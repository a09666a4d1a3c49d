#pragma once

namespace zv {

class Object;
class UIProc;
class WndShopMenu;

/// Builds the skins shop under the interface's root and registers it with the window manager:
/// the header with the way back and the diamond balance, the free-diamonds video button, and a
/// panel of three tabs (jetpacks, characters, bikes), each a page of item cards, one per item of
/// the catalogue's array of that kind, priced from the designers' catalogue file.
WndShopMenu& BuildShop(UIProc& proc, Object& root);

}  // namespace zv
