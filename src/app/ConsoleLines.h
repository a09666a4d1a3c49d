#pragma once

#include <string>

#include "progress/DebugLines.h"

namespace zv {

/// The debug console (OutTo) as a sink of diagnostic lines; it shows them in a development
/// build and drops them otherwise.
class ConsoleLines final : public DebugLines {
 public:
  void Line(int channel, const std::string& text) override;
};

}  // namespace zv
