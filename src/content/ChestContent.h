#pragma once

#include "platform/core/Scene.h"

namespace zv {

/// The reward chest of a record: a wooden chest with grooved planks, a gold rim, two gold bands
/// and a lock, its domed lid on a hinge along the back that the show swings open; inside, the
/// mount of the hat it shows and a large diamond that rise out as it opens; the spawn point of
/// the flying diamonds and its label.
Template ChestTemplate();

}  // namespace zv
