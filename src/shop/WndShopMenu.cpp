#include "shop/WndShopMenu.h"

namespace zv {

}  // namespace zv
