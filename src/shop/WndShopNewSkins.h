#pragma once

#include "ui/Window.h"

namespace zv {

/// The special skins pack.
class WndShopNewSkins : public Window {};

}  // namespace zv
