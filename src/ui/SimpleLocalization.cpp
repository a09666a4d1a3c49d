/*
 * Maps a system language to a table code and keeps a label in step with the game's language. Start
 * and later Relocalize calls share the authored text and the text last shown; a label that differs
 * from the latter was changed by other code and is left alone.
 */
#include "ui/SimpleLocalization.h"

#include <array>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"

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

}  // namespace

std::string SimpleLocalization::Get2LetterISOCode(SystemLanguage language) {
  const int value = static_cast<int>(language);
  // With 42 entries the valid values are 0 to 41; a negative or larger one reads as English.
  if (value < 0 || static_cast<std::size_t>(value) >= kCodes.size()) return "EN";
  return std::string(kCodes[static_cast<std::size_t>(value)]);
}

std::string SimpleLocalization::GameLanguageFor(SystemLanguage language) {
  // Tested before the table lookup, which would give "zh-CN" or "zh-Hant" instead of the supported
  // table's code.
  if (language == SystemLanguage::ChineseSimplified ||
      language == SystemLanguage::ChineseTraditional) {
    return "ZH";
  }
  const std::string code = Get2LetterISOCode(language);
  return Localizer::IsSupported(code) ? code : std::string(Localizer::kEnglish);
}

std::string SimpleLocalization::FindTranslate(const std::string& loc) const {
  return Localizer::FindEntry(m_locs, loc);
}

// The new text is not recorded in m_shown, so a later Relocalize takes a changed label for the
// game's own and keeps it.
void SimpleLocalization::SetLocal(const std::string& loc) {
  const std::string translated = FindTranslate(loc);
  if (translated.empty()) return;
  if (Text* label = object().GetComponent<Text>()) {
    label->text = translated;
  } else {
    Log::Warn("SimpleLocalization on '{}' has no text label to translate", object().name());
  }
}

void SimpleLocalization::Relocalize() {
  Text* label = object().GetComponent<Text>();
  if (!label) return;
  // The first call takes the label's present text as authored, unless SetAuthored has already
  // supplied one.
  if (!m_started) {
    m_started = true;
    m_authored = label->text;
    m_shown = label->text;
  }
  if (label->text != m_shown) return;
  const Localizer* localizer = Platform::Services().localizer;
  const std::string language = localizer ? localizer->language() : std::string(Localizer::kEnglish);
  const std::string translated = FindTranslate(language);
  // Falling back to the authored text, not the current one, lets a label go from "Settings" to
  // "Настройки" and back when the next language has no entry.
  label->text = translated.empty() ? m_authored : translated;
  m_shown = label->text;
}

void SimpleLocalization::SetAuthored(const std::string& text) {
  m_started = true;
  m_authored = text;
  m_shown = text;
}

void SimpleLocalization::Start() {
  if (!object().GetComponent<Text>()) {
    Log::Warn("SimpleLocalization on '{}' has no text label to translate", object().name());
    return;
  }
  Relocalize();
}

}  // namespace zv
