/*
 * Checks how a label component picks its text from a list of "CODE:text" entries, in layers that
 * build on each other. The entry search runs on a bare component with no platform installed, and
 * the two language tables are called as static functions. The label tests then join them: the
 * device language becomes a game language, the localizer holds it, and the first frame writes the
 * matching entry into the Text on the same object. With no match the authored text shows, and
 * later language changes need a call to Relocalize.
 */
#include "ui/SimpleLocalization.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// One row of the search table. The name becomes part of the test name, so it must be unique and
// hold just letters, digits and underscores. An empty expected string means that no entry
// qualifies.
struct TranslateCase {
  const char* name;
  std::vector<std::string> locs;
  std::string loc;
  std::string expected;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TranslateCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }

class FindTranslateTest : public ::testing::TestWithParam<TranslateCase> {};

// m_locs is filled directly and no frame runs, so a row exercises the search alone, without a
// localizer or a Text.
TEST_P(FindTranslateTest, PicksTheFirstQualifyingEntry) {
  const TranslateCase& c = GetParam();
  Scene scene;
  auto& localization = scene.CreateObject("label").AddComponent<SimpleLocalization>();
  localization.m_locs = c.locs;
  EXPECT_EQ(localization.FindTranslate(c.loc), c.expected);
}

// An entry's code is what stands before the first colon at index 2 or later, upper-cased and then
// compared with the lookup exactly as given. So "R:U:x" splits at index 3 into "R:U" and "x",
// while "R:x" has no colon from index 2 on and is passed over. A lookup with lower-case letters
// cannot equal an upper-cased code: "zh-CN:简体" yields "ZH-CN", which differs from "zh-CN".
INSTANTIATE_TEST_SUITE_P(
    SimpleLocalization, FindTranslateTest,
    ::testing::Values(
        TranslateCase{"RussianOverEnglish", {"EN:Settings", "RU:Настройки"}, "RU", "Настройки"},
        TranslateCase{"EntryCodeIsUpperCased", {"ru:Настройки"}, "RU", "Настройки"},
        TranslateCase{"MixedCaseEntryCode", {"dE:Ton"}, "DE", "Ton"},
        TranslateCase{"LowerCaseLookupNeverMatches", {"ru:Звук"}, "ru", ""},
        TranslateCase{"EmptyTextIsSkipped", {"RU:", "RU:Звук"}, "RU", "Звук"},
        TranslateCase{"OnlyAnEmptyText", {"RU:"}, "RU", ""},
        TranslateCase{"FirstMatchWins", {"RU:один", "RU:два"}, "RU", "один"},
        TranslateCase{"TextMayHoldColons", {"FR:Note : 5"}, "FR", "Note : 5"},
        TranslateCase{"OneLetterCodeNeverQualifies", {"R:x", "RU:y"}, "R", ""},
        TranslateCase{"ColonSearchStartsAtIndexTwo", {"R:U:x"}, "R:U", "x"},
        TranslateCase{"NoColon", {"RU"}, "RU", ""},
        TranslateCase{"ShortEntries", {"", "R", "RU"}, "RU", ""},
        TranslateCase{"CodeMustMatchExactly", {"RUS:x", "RU:y"}, "RU", "y"},
        TranslateCase{"ChineseScriptCodesNeverMatch", {"zh-CN:简体", "ZH-CN:简体"}, "zh-CN", ""},
        TranslateCase{"GenericChinese", {"zh:设置"}, "ZH", "设置"},
        TranslateCase{"NoEnglishEntry", {"RU:Звук"}, "EN", ""}),
    [](const ::testing::TestParamInfo<TranslateCase>& p) { return p.param.name; });

TEST(SimpleLocalizationCodes, MapEveryLanguageValueAndFallBackToEnglish) {
  // Some codes differ from the current ISO 639-1 ones, such as BY for Belarusian, UA for
  // Ukrainian, IW for Hebrew and IN for Indonesian. Hindi, which has an enumerator but no code
  // here, takes the same EN fallback as the raw numbers 99 and -1.
  const struct {
    SystemLanguage language;
    const char* code;
  } cases[] = {
      {SystemLanguage::Afrikaans, "AF"},
      {SystemLanguage::Belarusian, "BY"},
      {SystemLanguage::Chinese, "ZH"},
      {SystemLanguage::English, "EN"},
      {SystemLanguage::German, "DE"},
      {SystemLanguage::Hebrew, "IW"},
      {SystemLanguage::Indonesian, "IN"},
      {SystemLanguage::Japanese, "JA"},
      {SystemLanguage::Korean, "KO"},
      {SystemLanguage::Portuguese, "PT"},
      {SystemLanguage::Russian, "RU"},
      {SystemLanguage::SerboCroatian, "SH"},
      {SystemLanguage::Spanish, "ES"},
      {SystemLanguage::Ukrainian, "UA"},
      {SystemLanguage::Vietnamese, "VI"},
      {SystemLanguage::ChineseSimplified, "zh-CN"},
      {SystemLanguage::ChineseTraditional, "zh-Hant"},
      {SystemLanguage::Unknown, "EN"},
      {SystemLanguage::Hindi, "EN"},
      {static_cast<SystemLanguage>(99), "EN"},
      {static_cast<SystemLanguage>(-1), "EN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleLocalization::Get2LetterISOCode(c.language), c.code)
        << "language value " << static_cast<int>(c.language);
  }
}

TEST(SimpleLocalizationCodes, TheGameReadsTheTableOfItsLanguageOrEnglish) {
  // Narrower than the code table: Afrikaans and Ukrainian have the codes AF and UA there, yet read
  // the English table here. The three Chinese values share ZH, a code that an upper-cased entry
  // can match, unlike zh-CN or zh-Hant.
  const struct {
    SystemLanguage language;
    const char* code;
  } cases[] = {
      {SystemLanguage::Russian, "RU"},
      {SystemLanguage::Korean, "KO"},
      {SystemLanguage::Chinese, "ZH"},
      {SystemLanguage::ChineseSimplified, "ZH"},
      {SystemLanguage::ChineseTraditional, "ZH"},
      {SystemLanguage::Afrikaans, "EN"},
      {SystemLanguage::Hindi, "EN"},
      {SystemLanguage::Ukrainian, "EN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleLocalization::GameLanguageFor(c.language), c.code)
        << "language value " << static_cast<int>(c.language);
  }
}

/// A label on a device of a chosen language, translated before its first frame.
class SimpleLocalizationLabelTest : public ::testing::Test {
 protected:
  // The platform gets pointers to fixture members. TearDown runs before those members are
  // destroyed, so uninstalling there keeps the pointers from dangling.
  void SetUp() override { Platform::Install({.device = &m_device, .localizer = &m_localizer}); }
  void TearDown() override { Platform::Uninstall(); }

  // Follows the start of a game: the language is settled first, then the label is built, and one
  // frame lets the component translate it. "Sound" is the authored text, so getting it back means
  // no entry was used. Each call adds another label to the same scene and reads its own through
  // the reference.
  std::string Translated(SystemLanguage language, std::vector<std::string> locs) {
    m_device.language = language;
    m_localizer.SetLanguage(SimpleLocalization::GameLanguageFor(language));
    Object& label = m_scene.CreateObject("label");
    label.AddComponent<Text>().text = "Sound";
    label.AddComponent<SimpleLocalization>().m_locs = std::move(locs);
    m_loop.RunFrame(1.0 / 60);
    return label.GetComponent<Text>()->text;
  }

  Device m_device;
  Localizer m_localizer;
  Scene m_scene;
  Input m_input;
  // Holds references to the scene and the input, so it must be declared after both.
  MainLoop m_loop{m_scene, m_input};
};

TEST_F(SimpleLocalizationLabelTest, TheDeviceLanguagePicksTheLabelText) {
  EXPECT_EQ(Translated(SystemLanguage::Russian, {"EN:Sound!", "RU:Звук"}), "Звук");
  EXPECT_EQ(Translated(SystemLanguage::Hindi, {"RU:Звук"}), "Sound") << "no EN entry";
  EXPECT_EQ(Translated(SystemLanguage::Hindi, {"RU:Звук", "EN:Audio"}), "Audio");
  // The lookup is ZH. The first entry's code becomes ZH-CN and fails the exact comparison, so the
  // second entry supplies the text.
  EXPECT_EQ(Translated(SystemLanguage::ChineseSimplified, {"zh-CN:简", "ZH:音效"}), "音效");
  EXPECT_EQ(Translated(SystemLanguage::Chinese, {"ZH:音效"}), "音效");
  EXPECT_EQ(Translated(SystemLanguage::German, {"DE:"}), "Sound") << "an empty text never shows";
}

TEST_F(SimpleLocalizationLabelTest, AnotherLanguageRelabelsButLeavesTheGamesOwnTexts) {
  m_localizer.SetLanguage("RU");
  Object& label = m_scene.CreateObject("label");
  Text& text = label.AddComponent<Text>();
  text.text = "Sound";
  auto& localization = label.AddComponent<SimpleLocalization>();
  localization.m_locs = {"RU:Звук", "DE:Ton"};
  m_loop.RunFrame(1.0 / 60);
  ASSERT_EQ(text.text, "Звук");
  m_localizer.SetLanguage("DE");
  localization.Relocalize();
  EXPECT_EQ(text.text, "Ton");
  // There is no EN entry, so the label must return to "Sound" rather than keep the German text.
  m_localizer.SetLanguage("EN");
  localization.Relocalize();
  EXPECT_EQ(text.text, "Sound") << "back to the authored text";
  text.text = "12";
  // RU does have an entry, so "12" survives because the game replaced the text, not because a
  // translation was lacking.
  m_localizer.SetLanguage("RU");
  localization.Relocalize();
  EXPECT_EQ(text.text, "12") << "a text the game set stays";
}

TEST_F(SimpleLocalizationLabelTest, ATranslationWithoutALabelIsReported) {
  test::LogCapture log;
  auto& loose = m_scene.CreateObject("loose").AddComponent<SimpleLocalization>();
  loose.m_locs = {"RU:Звук"};
  // The warning depends on a translation being found: EN has no entry and stays quiet, while RU
  // finds one but has no Text to put it in. The captured lines add up, so a size of 1 afterwards
  // also confirms that the EN call logged nothing.
  loose.SetLocal("EN");
  EXPECT_TRUE(log.Lines("warning").empty()) << "nothing to translate into";
  loose.SetLocal("RU");
  ASSERT_EQ(log.Lines("warning").size(), 1u);
  EXPECT_NE(log.Lines("warning")[0].find("loose"), std::string::npos);
}

}  // namespace
}  // namespace zv
