#pragma once

#include "ui/Window.h"

namespace zv {

/// The skins shop.
class WndShopMenu : public Window {};

}  // namespace zv
