#include "shop/WndShopNewSkins.h"

namespace zv {

}  // namespace zv
