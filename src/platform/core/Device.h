#pragma once

#include <functional>
#include <string>

namespace zv {

/// The engine's system-language enumeration, by value.
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown,
  Hindi
};

/// Facts about the device and the few actions the game asks of it.
class Device {
 public:
  int screenWidth = 540;
  int screenHeight = 960;
  float dpi = 160.0f;
  SystemLanguage language = SystemLanguage::English;
  std::string model = "desktop";
  std::string name = "zorvane-desktop";
  bool developmentBuild = false;
  bool headless = false;

  /// The language named by a POSIX locale name such as "ru_RU.UTF-8", "zh_TW", "C".
  static SystemLanguage LanguageFromLocale(const std::string& locale);
  /// Reads LC_ALL, LC_MESSAGES and LANG, in that order.
  static SystemLanguage LanguageFromEnvironment();

  /// Whether `url` is an absolute http or https address (the only kinds the game opens).
  static bool IsOpenableUrl(const std::string& url);
  /// Opens an http or https address with the desktop's opener, started without a shell.
  /// Anything else is refused with a log line. Returns whether an opener was started.
  bool OpenURL(const std::string& url);
  /// The last address OpenURL accepted (for tests and the driver's state).
  const std::string& lastOpenedUrl() const { return m_lastOpenedUrl; }
  /// In headless runs the address is only recorded, never handed to a desktop opener.
  bool launchOpener = true;

  /// Whether the game may close itself: a desktop window may, a web page may not.
  bool canQuit = true;
  /// Closes the game as the window's close does (it saves first); set by the application.
  std::function<void()> quit;

 private:
  std::string m_lastOpenedUrl;
};

}  // namespace zv
