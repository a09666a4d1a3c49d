/*
 * Multiplies a graphic's own alpha by the CanvasGroup alpha for its object.
 */
#include "platform/Graphic.h"

#include "platform/CanvasGroup.h"
#include "platform/Object.h"

namespace zv {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaAbove(object()); }

}  // namespace zv
