#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/core/Object.h"

namespace zv {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaAbove(object()); }

}  // namespace zv
