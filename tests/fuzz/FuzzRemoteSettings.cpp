// Remote settings as a hostile server would send them: the file's text is parsed with its bounds
// and every value is delivered and read back through each getter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/JsonLimits.h"
#include "platform/services/RemoteSettings.h"
#include "progress/RemoteRanges.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const nlohmann::json parsed = zv::ParseBoundedJson(text, error);
  if (!parsed.is_object()) return 0;
  zv::RemoteSettings settings;
  settings.SetRanges(zv::RemoteRanges());
  for (const auto& item : parsed.items()) {
    settings.Set(item.key(), item.value());
    (void)settings.GetInt(item.key(), 1);
    (void)settings.GetFloat(item.key(), 1.0f);
    (void)settings.GetString(item.key(), "x");
    (void)settings.GetBool(item.key(), true);
  }
  // A second delivery of the same values compares old and new.
  for (const auto& item : parsed.items()) settings.Set(item.key(), item.value());
  return 0;
}
