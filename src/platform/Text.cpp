/*
 * Splits a label at '\n' and keeps empty pieces: "a\n" gives "a" and "", and empty text gives one
 * empty line.
 */
#include "platform/Text.h"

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
