// The designers' translation table as any text: a malformed file gives no translations, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/LocalizationContent.h"
#include "platform/ui/Localizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zv::LocalizationContent content = zv::LocalizationContent::Parse(text, "fuzz");
  zv::Localizer localizer;
  localizer.SetTable(content.labels());
  for (const char* code : {"RU", "ZH", "EN"}) {
    localizer.SetLanguage(code);
    for (const auto& [key, entries] : content.labels()) (void)localizer.Format(key, {"1", "2"});
  }
  return 0;
}
