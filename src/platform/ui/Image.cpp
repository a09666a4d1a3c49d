/*
 * Limits a fill amount set through SetFillAmount to 0..1, so 1.2 becomes 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace zv {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace zv
