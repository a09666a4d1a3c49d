#pragma once

#include <map>
#include <string>

#include "platform/services/RemoteSettings.h"

namespace zv {

/// The range of each remote designer value (progress/DesignerValues.h) by its remote key; a value
/// outside reads as the default at its point of use. The item prices (families such as
/// "jewels_rocket_1") keep any price from 0 up.
const std::map<std::string, RemoteSettings::Range>& RemoteRanges();

}  // namespace zv
