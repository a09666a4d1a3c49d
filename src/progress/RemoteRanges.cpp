/*
 * Builds the map once, on the first call, from the designer rows that have a remote key; later
 * calls return that same map.
 */
#include "progress/RemoteRanges.h"

#include "progress/DesignerValues.h"

namespace zv {

const std::map<std::string, RemoteSettings::Range>& RemoteRanges() {
  static const std::map<std::string, RemoteSettings::Range> ranges = [] {
    std::map<std::string, RemoteSettings::Range> r;
    for (const DesignerValue& v : kDesignerValues)
      if (v.remoteKey) r.emplace(v.remoteKey, RemoteSettings::Range{v.lowest, v.highest});
    return r;
  }();
  return ranges;
}

}  // namespace zv
