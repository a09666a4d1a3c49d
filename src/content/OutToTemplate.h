#pragma once

#include "platform/core/Scene.h"

namespace zv {

/// The debug console's layout: a small canvas over everything at the top of the screen (or, under
/// another canvas, over its earlier children) with a "Show" button that toggles the text panel,
/// the row of channel buttons (its one child is the template button of channel 0) and the text
/// panel, hidden at first. The OutTo is on the root.
Template OutToTemplate();

}  // namespace zv
