/*
 * Maps each advertisement kind to a fixed string literal, which callers need not free.
 */
#include "services/ADType.h"

namespace zv {

const char* ADTypeName(ADType type) {
  switch (type) {
    case ADType::All:
      return "All";
    case ADType::Banner:
      return "Banner";
    case ADType::Interstitial:
      return "Interstitial";
    case ADType::Rewarded:
      return "Rewarded";
    case ADType::None:
      return "None";
  }
  // Reached by a cast number such as 7.
  return "Unknown";
}

}  // namespace zv
