/*
 * Covers when a language change is announced and which languages need the full web font.
 */
#include "platform/ui/Localizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/WebFonts.h"

namespace zv {
namespace {

TEST(Localizer, TheListenerHearsEachChangeOfLanguageOnce) {
  Localizer localizer;
  std::vector<std::string> heard;
  localizer.SetListener([&](const std::string& code) { heard.push_back(code); });
  // The repeated "JA" is silent. The unknown code switches to English and is heard as "EN", so
  // asking for "EN" next changes nothing.
  localizer.SetLanguage("JA");
  localizer.SetLanguage("JA");
  localizer.SetLanguage("xx");  // unknown: English
  localizer.SetLanguage("EN");
  EXPECT_EQ(heard, (std::vector<std::string>{"JA", "EN"}));
}

TEST(WebFonts, OnlyChineseJapaneseAndKoreanNeedTheWholeFont) {
  for (std::string_view code : Localizer::Languages()) {
    SCOPED_TRACE(std::string(code));
    EXPECT_EQ(WebFonts::NeedsFullFont(code), code == "ZH" || code == "JA" || code == "KO");
  }
}

}  // namespace
}  // namespace zv
