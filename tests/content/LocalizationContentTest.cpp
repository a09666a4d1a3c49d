/*
 * Follows translations from a JSON table to the text on a label. The shipped table is loaded,
 * checked key by key in each language, and handed to a Localizer that picks plural forms by count.
 * Broken or absent input has to give an empty table and a single log line, not part of a table.
 * The attach tests parse a small inline table, attach it to a scene's labels and run a frame
 * before reading them, in the language of the Localizer installed in Platform.
 */
#include "content/LocalizationContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "ui/SimpleLocalization.h"

namespace zv {
namespace {

TEST(LocalizationContentFile, EveryShippedKeyReadsInEveryLanguageWithItsPlaceholders) {
  const LocalizationContent content = LocalizationContent::Load(LocalizationContent::DefaultPath());
  // An empty table would skip the loop below and pass without checking anything.
  ASSERT_FALSE(content.empty());
  const auto count = [](const std::string& text, const std::string& mark) {
    std::size_t n = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
      ++n;
    return n;
  };
  for (const auto& [key, entries] : content.labels()) {
    SCOPED_TRACE(key);
    for (const std::string_view code : Localizer::Languages()) {
      const std::string text = Localizer::FindEntry(entries, code);
      if (code == Localizer::kEnglish && text.empty()) continue;  // the key is the English
      EXPECT_FALSE(text.empty()) << code;
      // Each plural form carries the key's placeholders.
      std::size_t from = 0;
      // Walks the forms separated by '|'. For "a|bc" the first pass finds the bar at 1 and takes
      // "a", the next starts at 2, finds no bar and takes "bc". That npos then ends the loop, so
      // the wrapped value of from is not used. Text without a bar is one form.
      for (std::size_t bar = 0; bar != std::string::npos; from = bar + 1) {
        bar = text.find('|', from);
        const std::string form = text.substr(from, bar == std::string::npos ? bar : bar - from);
        for (const char* mark : {"{0}", "@", "\n"}) {
          EXPECT_EQ(count(form, mark), count(key, mark)) << code << " " << mark << ": " << form;
        }
      }
    }
  }
}

TEST(LocalizationPlurals, EachLanguageTakesItsFormForACount) {
  // The form is a zero-based index. French counts 0 as singular where English does not. Russian
  // goes by the last digits: 21 and 101 take form 0, 3 and 24 form 1, but 11, 12 and 111 take form
  // 2 like 5.
  struct Case {
    const char* language;
    long long count;
    int form;
  } cases[] = {{"EN", 1, 0},   {"EN", 0, 1},   {"EN", 2, 1},  {"DE", 1, 0},  {"PT", 21, 1},
               {"FR", 0, 0},   {"FR", 1, 0},   {"FR", 2, 1},  {"RU", 1, 0},  {"RU", 21, 0},
               {"RU", 11, 2},  {"RU", 3, 1},   {"RU", 24, 1}, {"RU", 12, 2}, {"RU", 5, 2},
               {"RU", 111, 2}, {"RU", 101, 0}, {"ZH", 1, 0},  {"JA", 5, 0},  {"KO", 2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Localizer::PluralForm(c.language, c.count), c.form) << c.language << " " << c.count;
  }

  const LocalizationContent content = LocalizationContent::Load(LocalizationContent::DefaultPath());
  Localizer localizer;
  localizer.SetTable(content.labels());
  // The key itself is the plural wording, so a count of 1 needs a separate form. The @ stays in
  // the result: the count only selects the form here.
  EXPECT_EQ(localizer.GetPlural("Watch @ videos", 1), "Watch @ video");
  EXPECT_EQ(localizer.GetPlural("Watch @ videos", 2), "Watch @ videos");
  localizer.SetLanguage("RU");
  EXPECT_EQ(localizer.GetPlural("Make @ jumps", 1), "Сделай @ прыжок");
  EXPECT_EQ(localizer.GetPlural("Make @ jumps", 3), "Сделай @ прыжка");
  EXPECT_EQ(localizer.GetPlural("Make @ jumps", 25), "Сделай @ прыжков");
  EXPECT_EQ(localizer.GetPlural("Watch @ videos", 25), "Посмотри @ видео") << "one form for all";
  localizer.SetLanguage("ZH");
  EXPECT_EQ(localizer.GetPlural("Fly @ m", 250), "飞越 @ 米") << "no stray quotes";
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits.
struct MalformedCase {
  const char* name;
  const char* json;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MalformedCase.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class LocalizationContentMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(LocalizationContentMalformed, GivesNoTranslationsAndOneLogLine) {
  test::LogCapture log;
  const LocalizationContent content = LocalizationContent::Parse(GetParam().json, "test.json");
  EXPECT_TRUE(content.empty());
  const std::vector<std::string> lines = log.Lines();
  // Fatal on a mismatch, because the next line reads the first element.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("test.json"), std::string::npos) << lines[0];
}

// Two cases put a valid "RU:ОК" before the bad value, so keeping the good part would fail. 1e400
// is correct JSON syntax, but its value overflows a double.
INSTANTIATE_TEST_SUITE_P(
    LocalizationContent, LocalizationContentMalformed,
    ::testing::Values(MalformedCase{"NotJson", "{\"Settings\": [\"RU:x\""},
                      MalformedCase{"Empty", ""}, MalformedCase{"TopLevelList", "[\"RU:x\"]"},
                      MalformedCase{"EntriesNotAList",
                                    "{\"OK\": [\"RU:ОК\"], \"Sound\": \"RU:Звук\"}"},
                      MalformedCase{"EntryNotAText", "{\"OK\": [\"RU:ОК\", 3]}"},
                      MalformedCase{"NestedObject", "{\"OK\": {\"RU\": \"ОК\"}}"},
                      MalformedCase{"NumberBeyondAnyDouble", "{\"OK\": [1e400]}"}),
    [](const ::testing::TestParamInfo<MalformedCase>& p) { return p.param.name; });

TEST(LocalizationContentFile, AMissingFileGivesNoTranslationsAndOneLogLine) {
  test::LogCapture log;
  const auto path = std::filesystem::temp_directory_path() / "zorvane-no-such-localization.json";
  EXPECT_TRUE(LocalizationContent::Load(path.string()).empty());
  EXPECT_EQ(log.Lines().size(), 1u);
}

/// Labels of a small interface shown in German.
class LocalizationAttachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_localizer.SetLanguage("DE");
    Platform::Install({.localizer = &m_localizer});
  }
  // Runs before the fixture's members are destroyed, so the pointer to m_localizer is withdrawn
  // while it still lives.
  void TearDown() override { Platform::Uninstall(); }

  Text& AddLabel(Object& parent, const std::string& name, const std::string& text) {
    Text& label = m_scene.CreateObject(name, &parent).AddComponent<Text>();
    label.text = text;
    return label;
  }

  Localizer m_localizer;
  Scene m_scene;
  Input m_input;
  // Built from references to the scene and input, so it must be declared after both.
  MainLoop m_loop{m_scene, m_input};
};

TEST_F(LocalizationAttachTest, LabelsAreMatchedByPathFirstThenByTheirText) {
  const LocalizationContent content = LocalizationContent::Parse(R"({
    "Settings": ["DE:Einstellungen"],
    "OK": ["DE:OK!"],
    "WndRate/Later": ["DE:Später"],
    "Later": ["DE:Nachher"]
  })",
                                                                 "test");
  Object& settings = m_scene.CreateObject("WndSettings");
  Text& title = AddLabel(settings, "Title", "Settings");
  Text& untranslated = AddLabel(settings, "Hint", "Something else");
  Object& rate = m_scene.CreateObject("WndRate");
  Text& later = AddLabel(rate, "Later", "Later");
  Object& pause = m_scene.CreateObject("Pause");
  Text& otherLater = AddLabel(pause, "Button", "Later");
  Object& message = m_scene.CreateObject("WndMessage");
  Text& ok = AddLabel(message, "OK", "OK");
  message.SetActive(false);

  // Four of the five labels match: "Something else" has no key, while the label in the inactive
  // window still counts.
  EXPECT_EQ(content.Attach(m_scene), 4);
  EXPECT_EQ(content.Attach(m_scene), 0) << "a label is given its translations once";
  m_loop.RunFrame(1.0 / 60);
  EXPECT_EQ(title.text, "Einstellungen");
  EXPECT_EQ(untranslated.text, "Something else");
  EXPECT_EQ(later.text, "Später") << "the path key wins";
  EXPECT_EQ(otherLater.text, "Nachher");
  EXPECT_EQ(ok.text, "OK") << "a hidden window is translated when first shown";
  message.SetActive(true);
  // Activation alone is not relied on; the hidden label is read only after another frame.
  m_loop.RunFrame(1.0 / 60);
  EXPECT_EQ(ok.text, "OK!");
}

TEST_F(LocalizationAttachTest, AttachingUnderARootLeavesOtherLabelsAlone) {
  const LocalizationContent content =
      LocalizationContent::Parse(R"({"Sound": ["DE:Ton"]})", "test");
  // Both labels share name and text, so only the root passed to Attach can tell them apart.
  Object& window = m_scene.CreateObject("Window");
  Text& inside = AddLabel(window, "Label", "Sound");
  Object& other = m_scene.CreateObject("Other");
  Text& outside = AddLabel(other, "Label", "Sound");
  EXPECT_EQ(content.Attach(window), 1);
  m_loop.RunFrame(1.0 / 60);
  EXPECT_EQ(inside.text, "Ton");
  EXPECT_EQ(outside.text, "Sound");
}

}  // namespace
}  // namespace zv
