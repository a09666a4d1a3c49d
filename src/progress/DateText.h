#pragma once

#include <string>

#include "platform/core/DateTime.h"

namespace zv {

/// The culture-independent date-time text that older saves kept: "M/d/yyyy[ H:m[:s[.fff]]]
/// [ AM|PM]".
class DateText {
 public:
  /// Reads `text` as local time; false (and `out` untouched) for anything else or an impossible
  /// date.
  static bool Parse(const std::string& text, DateTime& out);
};

}  // namespace zv
