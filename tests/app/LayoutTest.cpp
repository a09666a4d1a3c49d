// Every screen of the game, at phone and tablet sizes and in every language, laid out headless
// with the real font: no text may come nearer than 4 pixels to its rectangle's or the screen's
// edges or cover an icon or badge beside it, and no screen may show a script other than its
// language's.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/UiAutomation.h"
#include "offers/WndAdditionalItemOffer.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "shop/WndShopMenu.h"
#include "shop/WndShopNewSkins.h"
#include "support/GameApp.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"
#include "ui/Window.h"
#include "ui/WndAchievements.h"
#include "ui/WndGameOver.h"
#include "ui/WndGameWin.h"
#include "ui/WndMainMenu.h"
#include "ui/WndMessage.h"
#include "ui/WndOfflineMoney.h"
#include "ui/WndRateUS.h"
#include "ui/WndSettings.h"
#include "ui/wndQuit.h"

namespace zv {
namespace {

// None is the class InLanguage skips, so digits, spaces and punctuation are accepted in all
// languages.
enum class Script { None, Latin, Cyrillic, Han, Kana, Hangul };

/// The script of a letter; digits, punctuation and symbols belong to none.
Script ScriptOf(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return Script::Latin;
  // U+00D7 and U+00F7 are the multiplication and division signs, which sit among the accented
  // letters. Counted as Latin, a "×2" would make a Russian or Chinese text fail.
  if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return Script::Latin;
  if (c >= 0x400 && c <= 0x4FF) return Script::Cyrillic;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return Script::Han;
  // Hiragana and Katakana are adjacent blocks, so one range covers both.
  if (c >= 0x3040 && c <= 0x30FF) return Script::Kana;
  // Whole syllables, the conjoining jamo and the compatibility jamo are three separate blocks.
  if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
      (c >= 0x3130 && c <= 0x318F)) {
    return Script::Hangul;
  }
  return Script::None;
}

// Turns UTF-8 into code points, so that a letter can be classed and its neighbours looked at by
// index. It expects well-formed input and does not validate it. For example the Cyrillic "м" is
// the bytes D0 BC: D0 gives n = 2 and 0x10, then (0x10 << 6) | 0x3C = 0x43C.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte alone tells the length of the sequence: below 0x80 one byte, below 0xE0 two,
    // below 0xF0 three, otherwise four.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    // The second bound keeps a sequence cut off at the end of the string from being read past it;
    // i += n then steps beyond the size and ends the loop.
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

/// Whether `text` uses only the scripts of `language`. Chinese, Japanese and Korean may write
/// the metre as "m" or "M" standing alone among other letters.
bool InLanguage(const std::string& text, std::string_view language) {
  const std::u32string chars = Decode(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Script s = ScriptOf(chars[i]);
    if (s == Script::None) continue;
    // Russian gets no exception for the metre: its "м" is a Cyrillic letter, so a Latin "m" after
    // a number is reported.
    if (language == "RU") {
      if (s != Script::Cyrillic) return false;
    } else if (language == "ZH" || language == "JA" || language == "KO") {
      // Han is shared: Chinese allows nothing else, Japanese adds kana and Korean adds Hangul.
      const bool ok = language == "ZH"   ? s == Script::Han
                      : language == "JA" ? (s == Script::Han || s == Script::Kana)
                                         : (s == Script::Hangul || s == Script::Han);
      // Only Latin neighbours spoil a lone letter. In "2000m以上" the "m" stands between a digit and
      // a Han letter and passes; in "MAX" the "M" is followed by "A" and fails.
      const bool lone = (i == 0 || ScriptOf(chars[i - 1]) != Script::Latin) &&
                        (i + 1 == chars.size() || ScriptOf(chars[i + 1]) != Script::Latin);
      const bool metre = s == Script::Latin && (chars[i] == U'm' || chars[i] == U'M') && lone;
      if (!ok && !metre) return false;
    } else if (s != Script::Latin) {
      // The remaining languages share the Latin script, so this branch catches a foreign script
      // but cannot tell German words from French ones.
      return false;
    }
  }
  return true;
}

// One run of the layout test: the screen size, the locale the game is launched with, and the
// language code the localizer must choose for it.
struct LayoutCase {
  glm::ivec2 size;
  const char* locale;
  const char* language;
};

// GoogleTest finds this by argument-dependent lookup and prints the case readably in failure
// messages.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.size.x << "x" << c.size.y << " " << c.language;
}

/// A screen: its name in the driver's `windows`, and how the game brings it up.
struct Screen {
  // Looked up in the driver's state, not a unique key: the message window and the shop each appear
  // several times in the list with different contents.
  const char* window;
  std::function<void(Application&, UIProc&)> show;
  // May be empty, as for the main menu; the caller must test it, since calling an empty
  // std::function throws.
  std::function<void(Application&, UIProc&)> hide;
};

template <typename W>
void ShowWindow(W* w) {
  if (w) w->Show(true);
}

template <typename W>
void HideWindow(W* w) {
  if (w) w->Hide();
}

// Presses the accept button of a consent dialog or form by its path in the scene. A failed click
// is recorded without ending the test.
void ClickAccept(Application& app, const char* dialog) {
  std::string error;
  EXPECT_TRUE(
      UiAutomation::Click(app.scene(), std::string(dialog) + "/" + ConsentFlow::kAcceptName, error))
      << error;
}

/// Shows every label the in-run display may show, hints and jump words included.
void ShowEveryLabel(Object& root) {
  // Inactive labels are asked for too, as the ones normally hidden are the point here.
  for (Text* t : root.GetComponentsInChildren<Text>(true)) {
    // Each parent up to the root is switched on as well, because a label stays hidden while any
    // object above it is inactive.
    for (Object* o = &t->object(); o && o != &root; o = o->parent()) o->SetActive(true);
  }
}

// The list is walked in order within one launch, so what an entry writes to Stats is still there
// for the entries after it. The main menu comes first and sets the large balances.
std::vector<Screen> Screens() {
  // The text comes as a function so that it is translated when the message is shown, not when the
  // list is built.
  const auto message = [](std::function<std::string()> text) {
    return Screen{"WndMessage", [text](Application&, UIProc& ui) { ui.ShowMessage(text()); },
                  [](Application&, UIProc& ui) { HideWindow(ui.m_msg.get()); }};
  };
  return {
      {"WndMainMenu",
       [](Application&, UIProc& ui) {
         // Every side button on show, and ten-digit balances in their counters.
         Stats& stats = Stats::Instance();
         // Ten digits, yet below 2147483647, the largest 32-bit int.
         stats.coins(1999999999);
         stats.Diamonds(1999999999);
         stats.level(9);
         stats.IsTutorialPassed(2);
         stats.HatSkinsOpened(3);
         stats.AchivEnable(1);
         ShowWindow(ui.m_mainMenu.get());
       },
       {}},
      {"WndSettings", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndSettings.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndSettings.get()); }},
      {ConsentFlow::kFormName,
       [](Application& app, UIProc&) { app.consent().ShowConsentForm([](bool) {}); },
       [](Application& app, UIProc&) { ClickAccept(app, ConsentFlow::kFormName); }},
      {"WndRateUS", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndRateUS.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndRateUS.get()); }},
      {"wndQuit", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndQuit.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndQuit.get()); }},
      message([] { return WndMainMenu::ParachuteLockedText(2000.0f); }),
      message([] { return Localizer::Tr("No internet connection!"); }),
      message([] { return Localizer::TrFormat("+ {0} DIAMONDS", {"200"}); }),
      message([] {
        return Localizer::Tr(
            "Your progress cannot be saved right now. Check that the device has free space; the "
            "game keeps trying.");
      }),
      {"PauseMenu", [](Application&, UIProc& ui) { ui.onClickPauseOpen(); },
       [](Application&, UIProc& ui) { ui.onClickPauseContinue(); }},
      {"WndGameOver",
       [](Application&, UIProc& ui) {
         // A five-digit distance, with the stored best just above it, gives the result screen long
         // numbers to fit.
         Stats::Instance().MaxFlyDistance(12345.6f);
         ui.ShowGameOver(12345, true);
       },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndGameOver.get()); }},
      {"WndOfflineMoney", [](Application&, UIProc& ui) { ui.OnOfflineMoney(1500); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_offlineMoney.get()); }},
      {"WndGameWin", [](Application&, UIProc& ui) { ui.ShowWin(12); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndGameWin.get()); }},
      {"WndShopMenu", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndShop.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndShop.get()); }},
      {"WndShopMenu",
       [](Application&, UIProc& ui) {
         ShowWindow(ui.m_wndShop.get());
         // Each shop tab is an entry of its own, because a check sees only the page that is open.
         // The tab is pressed after the window is shown.
         if (Button* tab = ui.m_wndShop->m_btnTab2.get()) tab->OnPointerClick();
       },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndShop.get()); }},
      {"WndShopMenu",
       [](Application&, UIProc& ui) {
         ShowWindow(ui.m_wndShop.get());
         if (Button* tab = ui.m_wndShop->m_btnTab3.get()) tab->OnPointerClick();
       },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndShop.get()); }},
      {"WndShopNewSkins", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndShopNewSkins.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndShopNewSkins.get()); }},
      {"WndAchievements", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndAchievements.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndAchievements.get()); }},
      {"WndAdditionalItemOffer",
       [](Application&, UIProc& ui) { ShowWindow(ui.m_wndAdditionalItemOffer.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndAdditionalItemOffer.get()); }},
      {"Loading", [](Application&, UIProc& ui) { ShowWindow(ui.m_wndLoading.get()); },
       [](Application&, UIProc& ui) { HideWindow(ui.m_wndLoading.get()); }},
      {"GameUI",
       [](Application&, UIProc& ui) {
         ShowWindow(ui.m_gameUI.get());
         // Runs after Show, so the labels are switched on in a display that is already up.
         if (GameUI* w = ui.m_gameUI.get()) ShowEveryLabel(w->object());
       },
       [](Application&, UIProc& ui) { HideWindow(ui.m_gameUI.get()); }},
      {RewardedVideoSdk::kOverlayName,
       [](Application& app, UIProc&) {
         app.RunFor(6.0);  // the first video loads
         ADs::ShowRewardedVideo([](int) {});
       },
       [](Application& app, UIProc&) { app.ads().Close(); }},
  };
}

class EveryWindowLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Launches the game once per case, checks the first consent dialog and answers it, then shows,
// checks and hides each screen in turn.
TEST_P(EveryWindowLayoutTest, FitsItsTextsInOneLanguage) {
  const LayoutCase& c = GetParam();
  test::GameApp game;
  game.options.width = c.size.x;
  game.options.height = c.size.y;
  game.options.locale = c.locale;
  // Makes the launch bring up the consent dialog, which is itself the first screen checked.
  game.options.consent = "ask";
  Application& app = game.Launch();
  const TextRasterizer* fonts = Platform::Services().fonts;
  if (!fonts || !fonts->available()) GTEST_SKIP() << "no TrueType font on this machine";
  // Fatal, since comparing texts with the scripts of a language the game did not choose would
  // prove nothing.
  ASSERT_EQ(Platform::Services().localizer->language(), c.language);

  // The ASSERT inside returns from this lambda only, so one screen that fails to appear does not
  // keep the later ones from being checked.
  const auto check = [&](const char* window) {
    SCOPED_TRACE(window);
    const nlohmann::json state = UiAutomation::WindowsState(app.scene())[window];
    ASSERT_TRUE(state["visible"].get<bool>());
    // The driver reports the offending texts here; an empty list means that all of them fit.
    EXPECT_TRUE(state["overflow"].empty()) << state["overflow"].dump() << "\n"
                                           << state["texts"].dump();
    for (const auto& [path, text] : state["texts"].items()) {
      EXPECT_TRUE(InLanguage(text.get<std::string>(), c.language))
          << path << ": " << text.get<std::string>();
    }
  };

  app.RunFor(1.0);
  check(ConsentFlow::kDialogName);
  ClickAccept(app, ConsentFlow::kDialogName);
  app.RunFor(1.0);
  UIProc& ui = *UIProc::Instance();
  for (const Screen& screen : Screens()) {
    screen.show(app, ui);
    app.RunFor(3.0);  // entry animations settle
    check(screen.window);
    if (screen.hide) screen.hide(app, ui);
    // Gives the closing window time to go before the next one is brought up.
    app.RunFor(0.5);
  }
}

// Crosses the four sizes with the nine languages, 36 cases in all.
std::vector<LayoutCase> Cases() {
  // Two 9:16 phones, a taller phone of about 9:19.5 and a 3:4 tablet.
  const glm::ivec2 sizes[] = {{540, 960}, {1080, 1920}, {1242, 2688}, {1536, 2048}};
  const std::pair<const char*, const char*> languages[] = {
      {"en_US.UTF-8", "EN"}, {"ru_RU.UTF-8", "RU"}, {"de_DE.UTF-8", "DE"},
      {"fr_FR.UTF-8", "FR"}, {"es_ES.UTF-8", "ES"}, {"pt_BR.UTF-8", "PT"},
      {"zh_CN.UTF-8", "ZH"}, {"ja_JP.UTF-8", "JA"}, {"ko_KR.UTF-8", "KO"}};
  std::vector<LayoutCase> out;
  for (const glm::ivec2 size : sizes) {
    for (const auto& [locale, language] : languages) out.push_back({size, locale, language});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, hence "1080x1920_EN" and not the spaced form PrintTo writes.
                           return std::to_string(p.param.size.x) + "x" +
                                  std::to_string(p.param.size.y) + "_" + p.param.language;
                         });

// Tests the checker itself, so that the layout test's silence about scripts can be relied on.
TEST(LayoutScripts, EachLanguageKeepsToItsScripts) {
  EXPECT_TRUE(InLanguage("TAP TO PLAY 12", "EN"));
  // The "è" falls in the Latin range, while "×" and "2" belong to no script.
  EXPECT_TRUE(InLanguage("Paramètres ×2", "FR"));
  EXPECT_FALSE(InLanguage("等级 1", "EN"));
  EXPECT_FALSE(InLanguage("BEST", "RU"));
  EXPECT_TRUE(InLanguage("Рекорд 12 м", "RU"));
  EXPECT_TRUE(InLanguage("飞越 '250' M", "ZH"));
  EXPECT_FALSE(InLanguage("飞越 MAX", "ZH"));
  // Kana alone is refused in Chinese, although Japanese accepts both kana and Han.
  EXPECT_FALSE(InLanguage("ジャンプ", "ZH"));
  EXPECT_TRUE(InLanguage("ジャンプ 250 m", "JA"));
  EXPECT_TRUE(InLanguage("2000m以上", "JA"));
  // Two Latin letters side by side are never the metre, whatever they are.
  EXPECT_FALSE(InLanguage("설정 OK", "KO"));
}

}  // namespace
}  // namespace zv
