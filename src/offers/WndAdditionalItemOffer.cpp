#include "offers/WndAdditionalItemOffer.h"

namespace zv {

}  // namespace zv
