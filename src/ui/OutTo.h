#pragma once

#include <string>

namespace zv {

/// On-screen diagnostic console of development builds, by numbered channel. Every static call
/// does nothing unless the console is active.
class OutTo {
 public:
  static void Out(const std::string& str);
  static void Out(int channel, const std::string& str);
};

}  // namespace zv
