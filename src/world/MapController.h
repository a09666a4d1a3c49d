#pragma once

#include "platform/Component.h"

namespace zv {

/// The ground map: the tiles under and ahead of the rider.
class MapController : public Component {
 public:
  static MapController* Instance;

  MapController();
  ~MapController() override;

  /// Back to the first tile.
  void ResetMap();
  int resets() const { return m_resets; }

 private:
  int m_resets = 0;
};

}  // namespace zv
