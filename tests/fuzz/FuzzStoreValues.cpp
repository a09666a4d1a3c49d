// The store on any text: the value readers (date texts in both forms, ownership masks, and the
// date-time sums they feed), and the durable store's round trip: any key with any string, int
// and float value is committed to SQLite, read back the same by a second opening of the file,
// and deleted again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/DateTime.h"
#include "platform/store/SqlitePrefStore.h"
#include "progress/Stats.h"
#include "shop/SkinMask.h"

namespace {

using zv::fuzz::Require;

zv::SqlitePrefStore& Store() {
  static const auto path = zv::fuzz::ScratchDir("store") / zv::SqlitePrefStore::kFileName;
  static zv::SqlitePrefStore store(path);
  return store;
}

/// The text up to the first newline is the key, the rest the string value (the whole text for
/// both without one); the first bytes give the int and the float.
void RoundTrip(const std::string& text) {
  const std::size_t newline = text.find('\n');
  const std::string key = newline == std::string::npos ? text : text.substr(0, newline);
  const std::string value = newline == std::string::npos ? text : text.substr(newline + 1);
  int whole = 0;
  float real = 0.0f;
  std::memcpy(&whole, text.data(), std::min(sizeof whole, text.size()));
  std::memcpy(&real, text.data(), std::min(sizeof real, text.size()));
  const std::string intKey = key + "\x01i";
  const std::string floatKey = key + "\x01f";

  zv::SqlitePrefStore& store = Store();
  store.SetString(key, value);
  store.SetInt(intKey, whole);
  store.SetFloat(floatKey, real);  // a NaN is refused, and the key stays absent
  Require(store.Save());
  {
    const zv::SqlitePrefStore reopened(store.Path());
    Require(reopened.DroppedRows().empty() && !reopened.MovedAsidePath());
    Require(reopened.HasKey(key) && reopened.GetString(key, value + "?") == value);
    Require(reopened.GetInt(intKey, whole ^ 1) == whole);
    if (real == real) {
      const float back = reopened.GetFloat(floatKey, 0.0f);
      Require(std::memcmp(&back, &real, sizeof real) == 0 || (back == 0.0f && real == 0.0f));
    } else {
      Require(!reopened.HasKey(floatKey));
    }
  }
  store.DeleteKey(key);
  store.DeleteKey(intKey);
  store.DeleteKey(floatKey);
  Require(store.Save());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zv::DateTime when;
  if (zv::DateTime::ParseRegional(text, when)) (void)when.AddSeconds(1e12).ToInvariantString();
  if (zv::Stats::ParseIndp(text, when)) (void)when.AddSeconds(-1e12).ToInvariantString();
  const int count = size > 0 ? data[0] : 0;
  (void)zv::SkinMask::Parse(text, count);
  RoundTrip(text);
  return 0;
}
