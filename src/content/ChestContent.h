#pragma once

#include "platform/core/Scene.h"

namespace zv {

/// The reward chest of a record: a wooden chest with a golden trim, a mount for the hat it shows,
/// a large diamond, the spawn point of the flying diamonds and its label.
Template ChestTemplate();

}  // namespace zv
