/*
 * Checks how the device layer maps locale names to languages, decides which addresses may be
 * opened and hands an accepted one to the desktop's opener program. Two tables serve two tests
 * each: the locale table also proves that the language list is covered, and the address table also
 * feeds OpenURL. Tests that depend on environment variables change them through a scoped object
 * that puts the old values back. No browser is started, because launching is switched off or PATH
 * is redirected.
 */
#include "platform/core/Device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace zv {
namespace {

struct LocaleCase {
  const char* locale;
  SystemLanguage language;
};

// Encoding and modifier suffixes are ignored, as are letter case and the choice of dash or
// underscore. For Chinese the script or region decides: zh_US stays plain Chinese, zh-Hant-US is
// Traditional because the script outranks the region, and a bare zh is Simplified. The older codes
// iw and in give the same languages as he and id. An empty name, C and POSIX count as English,
// while an unrecognised code gives Unknown.
constexpr LocaleCase kLocales[] = {
    {"af_ZA.UTF-8", SystemLanguage::Afrikaans},
    {"ar_EG", SystemLanguage::Arabic},
    {"eu_ES", SystemLanguage::Basque},
    {"be_BY.UTF-8", SystemLanguage::Belarusian},
    {"bg_BG", SystemLanguage::Bulgarian},
    {"ca_ES@valencia", SystemLanguage::Catalan},
    {"zh_US", SystemLanguage::Chinese},
    {"cs_CZ", SystemLanguage::Czech},
    {"da_DK", SystemLanguage::Danish},
    {"nl_NL", SystemLanguage::Dutch},
    {"en_US.UTF-8", SystemLanguage::English},
    {"et_EE", SystemLanguage::Estonian},
    {"fo_FO", SystemLanguage::Faroese},
    {"fi_FI", SystemLanguage::Finnish},
    {"fr_CA", SystemLanguage::French},
    {"de_DE.ISO-8859-1", SystemLanguage::German},
    {"el_GR", SystemLanguage::Greek},
    {"he_IL", SystemLanguage::Hebrew},
    {"iw_IL", SystemLanguage::Hebrew},
    {"hu_HU", SystemLanguage::Hungarian},
    {"is_IS", SystemLanguage::Icelandic},
    {"id_ID", SystemLanguage::Indonesian},
    {"in_ID", SystemLanguage::Indonesian},
    {"it_IT", SystemLanguage::Italian},
    {"ja_JP.eucJP", SystemLanguage::Japanese},
    {"ko_KR", SystemLanguage::Korean},
    {"lv_LV", SystemLanguage::Latvian},
    {"lt_LT", SystemLanguage::Lithuanian},
    {"nb_NO", SystemLanguage::Norwegian},
    {"nn_NO", SystemLanguage::Norwegian},
    {"no_NO", SystemLanguage::Norwegian},
    {"pl_PL", SystemLanguage::Polish},
    {"pt_BR", SystemLanguage::Portuguese},
    {"pt_PT", SystemLanguage::Portuguese},
    {"ro_RO", SystemLanguage::Romanian},
    {"ru_RU.UTF-8", SystemLanguage::Russian},
    {"sr_RS@latin", SystemLanguage::SerboCroatian},
    {"hr_HR", SystemLanguage::SerboCroatian},
    {"bs_BA", SystemLanguage::SerboCroatian},
    {"sh_YU", SystemLanguage::SerboCroatian},
    {"sk_SK", SystemLanguage::Slovak},
    {"sl_SI", SystemLanguage::Slovenian},
    {"es_MX", SystemLanguage::Spanish},
    {"sv_SE", SystemLanguage::Swedish},
    {"th_TH", SystemLanguage::Thai},
    {"tr_TR", SystemLanguage::Turkish},
    {"uk_UA", SystemLanguage::Ukrainian},
    {"vi_VN", SystemLanguage::Vietnamese},
    {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
    {"zh_SG", SystemLanguage::ChineseSimplified},
    {"zh", SystemLanguage::ChineseSimplified},
    {"zh-Hans", SystemLanguage::ChineseSimplified},
    {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
    {"zh_HK", SystemLanguage::ChineseTraditional},
    {"zh_MO", SystemLanguage::ChineseTraditional},
    {"zh-Hant-US", SystemLanguage::ChineseTraditional},
    {"xx_YY", SystemLanguage::Unknown},
    {"klingon", SystemLanguage::Unknown},
    {"hi_IN", SystemLanguage::Hindi},
    {"C", SystemLanguage::English},
    {"C.UTF-8", SystemLanguage::English},
    {"POSIX", SystemLanguage::English},
    {"", SystemLanguage::English},
    {"RU_ru", SystemLanguage::Russian},
    {"de-AT", SystemLanguage::German},
};

TEST(DeviceTest, LanguageFromLocale) {
  for (const LocaleCase& c : kLocales) {
    EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << "'" << c.locale << "'";
  }
}

TEST(DeviceTest, EveryEnumeratedLanguageHasALocale) {
  std::set<SystemLanguage> reached;
  // Collects what the function returns and not the table's expected column, so a language counts
  // only when it is really reached.
  for (const LocaleCase& c : kLocales) reached.insert(Device::LanguageFromLocale(c.locale));
  // Relies on the values running from 0 without gaps and on Hindi being the last. A language added
  // after it would not be checked until this bound moves.
  for (int value = 0; value <= static_cast<int>(SystemLanguage::Hindi); ++value) {
    EXPECT_TRUE(reached.count(static_cast<SystemLanguage>(value))) << "language " << value;
  }
}

/// Sets or clears an environment variable for the scope of a test.
class ScopedEnv {
 public:
  // A null value clears the variable, whereas an empty string sets it to empty. The name is kept
  // as a pointer, so it must outlive this object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied, since the setenv or unsetenv below may invalidate the pointer.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  // Empty when the variable was not set before, in which case the destructor removes it again.
  std::optional<std::string> m_old;
};

TEST(DeviceTest, LanguageFromEnvironmentTakesTheFirstNonEmptyVariable) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage language;
  };
  // The order is LC_ALL, LC_MESSAGES, LANG. An empty variable is passed over like a missing one,
  // so the second row gives German, and with nothing left the result is English.
  const Case cases[] = {
      {"fr_FR", "de_DE", "ru_RU", SystemLanguage::French},
      {"", "de_DE", "ru_RU", SystemLanguage::German},
      {nullptr, nullptr, "ru_RU.UTF-8", SystemLanguage::Russian},
      {"", "", "", SystemLanguage::English},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
  };
  for (const Case& c : cases) {
    // The three objects live for one pass, so each row starts from the environment the test was
    // launched with.
    const ScopedEnv all("LC_ALL", c.lcAll);
    const ScopedEnv messages("LC_MESSAGES", c.lcMessages);
    const ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(Device::LanguageFromEnvironment(), c.language)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

struct UrlCase {
  const char* url;
  bool openable;
};

constexpr UrlCase kUrls[] = {
    {"https://example.com", true},
    {"http://example.com/path?q=1#top", true},
    {"HTTPS://x.y", true},
    {"HtTp://x.y:8080/", true},
    {"https://user@host.example/", true},
    {"http://[::1]:8080/", true},
    {"http://", false},
    {"https:///path", false},
    {"http://:80/", false},
    {"http://user@/", false},
    {"http://[::1", false},
    {"javascript:alert(1)", false},
    {"javascript://example.com/%0Aalert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com", false},
    {"example.com", false},
    {"//example.com", false},
    {"", false},
    {"https://exa mple.com", false},
    {" https://example.com", false},
    {"https://example.com/\n", false},
    {"https://example.com/\t", false},
    {"https://example.com/\x7f", false},
    {"https:example.com", false},
    {"httpss://example.com", false},
};

TEST(DeviceTest, OnlyAbsoluteHttpAddressesAreOpenable) {
  for (const UrlCase& c : kUrls) {
    EXPECT_EQ(Device::IsOpenableUrl(c.url), c.openable) << "'" << c.url << "'";
  }
}

TEST(DeviceTest, OpenUrlRecordsAcceptedAddressesOnly) {
  Device device;
  // Keeps the test from starting a program while the address is still checked and recorded.
  device.launchOpener = false;
  EXPECT_TRUE(device.OpenURL("https://example.com/page"));
  EXPECT_EQ(device.lastOpenedUrl(), "https://example.com/page");
  for (const UrlCase& c : kUrls) {
    if (c.openable) continue;
    EXPECT_FALSE(device.OpenURL(c.url)) << "'" << c.url << "'";
    // A refused address must leave the last accepted one in place, neither clearing nor replacing
    // it.
    EXPECT_EQ(device.lastOpenedUrl(), "https://example.com/page");
  }
}

TEST(DeviceTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("zv-opener-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path received = dir / "received";
  {
    std::ofstream script(dir / "xdg-open");
    // The script writes its argument count and first argument to a temporary name and then renames
    // it. The file waited for below therefore appears only when it is complete.
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.part\" && mv \"$0.part\" '"
           << received.string() << "'\n";
  }
  // The owner's execute bit is needed for the script to be started as a program.
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // The test's directory comes first so that its xdg-open is found before an installed one. The
  // old PATH stays behind it because the script itself needs mv.
  const std::string path = dir.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  const ScopedEnv env("PATH", path.c_str());

  // Shell syntax in an address must arrive as plain text.
  const std::string url = "https://example.com/a;b&c=$(touch${IFS}pwned)`id`";
  ASSERT_TRUE(Device::IsOpenableUrl(url));
  Device device;
  ASSERT_TRUE(device.OpenURL(url));
  // The script may still be running when OpenURL returns, so this polls for up to 1000 times 10
  // ms, about ten seconds. After a timeout the text read is empty and the comparison fails.
  for (int i = 0; i < 1000 && !fs::exists(received); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(received);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The leading 1 is the argument count: the address arrived whole and alone.
  EXPECT_EQ(text, "1|" + url);
  // Had a shell expanded the address, its touch command would have created this file in the
  // working directory.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  fs::remove_all(dir);
}

TEST(DeviceTest, MissingOpenerReportsFailure) {
  // With no directory to search, the opener cannot be found, and OpenURL must report that even
  // though the address itself is acceptable.
  const ScopedEnv env("PATH", "/nonexistent-zv-dir");
  Device device;
  EXPECT_FALSE(device.OpenURL("https://example.com"));
}

}  // namespace
}  // namespace zv
