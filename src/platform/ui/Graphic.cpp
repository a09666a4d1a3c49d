/*
 * Computes a graphic's final opacity: a colour alpha of 0.5 under one group of 0.5 gives 0.25.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace zv {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaAbove(object()); }

}  // namespace zv
