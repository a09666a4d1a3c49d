#pragma once

#include "ui/Window.h"

namespace zv {

/// The offer of an additional item after some runs.
class WndAdditionalItemOffer : public Window {};

}  // namespace zv
