#pragma once

#include "platform/core/Ref.h"

namespace zv {

class BuyJetPackButton;

/// One entry of a shop list: the item's button and its default price in diamonds.
struct JetPacks {
  Ref<BuyJetPackButton> JetPackButton;
  int price = 0;
};

}  // namespace zv
