#pragma once

#include <string>

namespace zv {

/// Where the game's diagnostic lines go: the debug console of a development build, by channel.
/// The store writes through it so that it needs nothing of the interface.
class DebugLines {
 public:
  virtual ~DebugLines() = default;
  /// One line on `channel`; a sink that shows nothing ignores it.
  virtual void Line(int channel, const std::string& text) = 0;
};

}  // namespace zv
