/*
 * Splits a label's text at line breaks and gathers its fields into the settings the layout works
 * from.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace zv {

std::vector<std::string> Text::lines() const {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (true) {
    const auto brk = text.find('\n', start);
    out.push_back(text.substr(start, brk == std::string::npos ? std::string::npos : brk - start));
    if (brk == std::string::npos) break;
    start = brk + 1;
  }
  return out;
}

}  // namespace zv

namespace zv {

// The minimum never exceeds fontSize; left at 0, a 48 font gets 28.8.
TextStyle Text::style() const {
  return TextStyle{
      .fontSize = fontSize,
      .bold = bold,
      .wrap = wrap,
      .bestFit = bestFit,
      .minFontSize = minFontSize > 0.0f ? std::min(minFontSize, fontSize) : fontSize * 0.6f};
}

}  // namespace zv
