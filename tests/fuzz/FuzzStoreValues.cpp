// The store's value readers on any text: date texts in both forms, ownership masks, and the
// date-time sums they feed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/DateTime.h"
#include "progress/Stats.h"
#include "shop/SkinMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zv::DateTime when;
  if (zv::DateTime::ParseRegional(text, when)) (void)when.AddSeconds(1e12).ToInvariantString();
  if (zv::Stats::ParseIndp(text, when)) (void)when.AddSeconds(-1e12).ToInvariantString();
  const int count = size > 0 ? data[0] : 0;
  (void)zv::SkinMask::Parse(text, count);
  return 0;
}
