/*
 * Hides the window first, then quits only if the device allows it and supplies a quit callback.
 */
#include "ui/wndQuit.h"

#include "platform/core/Device.h"
#include "platform/core/Platform.h"

namespace zv {

void wndQuit::onClickQuit() {
  Hide();
  const Device* device = Platform::Services().device;
  if (device && device->canQuit && device->quit) device->quit();
}

void wndQuit::onClickCancel() { Hide(); }

}  // namespace zv
