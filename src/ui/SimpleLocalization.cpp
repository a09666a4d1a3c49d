#include "ui/SimpleLocalization.h"

#include <array>
#include <cctype>
#include <string_view>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace zv {
namespace {

/// Codes by the value of the system-language enumeration, Afrikaans (0) to Chinese traditional.
/// Belarusian and Ukrainian keep their historical codes "BY" and "UA"; the two Chinese scripts
/// carry lower-case letters and so never match an entry.
constexpr std::array<std::string_view, 42> kCodes = {
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO",    "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO",    "PL",
    "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UA", "VI", "zh-CN", "zh-Hant",
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

std::string SimpleLocalization::Get2LetterISOCode(SystemLanguage language) {
  const int value = static_cast<int>(language);
  if (value < 0 || static_cast<std::size_t>(value) >= kCodes.size()) return "EN";
  return std::string(kCodes[static_cast<std::size_t>(value)]);
}

std::string SimpleLocalization::FindTranslate(const std::string& loc) const {
  for (const std::string& entry : m_locs) {
    // The code is at least two characters: the colon is looked for from index 2.
    const std::size_t p = entry.find(':', 2);
    if (p == std::string::npos || p >= entry.size() - 1) continue;
    if (Upper(std::string_view(entry).substr(0, p)) == loc) return entry.substr(p + 1);
  }
  return {};
}

void SimpleLocalization::SetLocal(const std::string& loc) {
  const std::string translated = FindTranslate(loc);
  if (translated.empty()) return;
  if (Text* label = object().GetComponent<Text>()) {
    label->text = translated;
  } else {
    Log::Warn("SimpleLocalization on '{}' has no text label to translate", object().name());
  }
}

void SimpleLocalization::Start() {
  const Device* device = Platform::Services().device;
  SetLocal(Get2LetterISOCode(device ? device->language : SystemLanguage::English));
}

}  // namespace zv
