#include "world/AssetsContainer.h"

namespace zv {

AssetsContainer* AssetsContainer::Instance = nullptr;

AssetsContainer::AssetsContainer() { Instance = this; }

AssetsContainer::~AssetsContainer() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace zv
