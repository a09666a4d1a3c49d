#pragma once

namespace zv {

/// The kinds of advertisement a back end loads. The game only ever uses Rewarded.
enum class ADType : int {
  All = 0,
  Banner = 1,
  Interstitial = 2,
  Rewarded = 3,
  None = 4,
};

/// The kind's name ("Rewarded"); "Unknown" for a value outside the enumeration.
const char* ADTypeName(ADType type);

}  // namespace zv
