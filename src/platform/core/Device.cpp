/*
 * Turns locale names into a SystemLanguage and hands web addresses to the browser or the desktop's
 * opener. LanguageFromEnvironment picks one variable and passes it to LanguageFromLocale, which
 * splits the name into lower-case subtags and looks the first one up in kLanguageCodes, with
 * Chinese settled by ChineseVariant instead. OpenURL lets IsOpenableUrl decide first, then records
 * the address, and launches something only while launchOpener is set. The launch is a window.open
 * call under Emscripten and a spawned xdg-open elsewhere, with a detached thread waiting for that
 * process to end.
 */
#include "platform/core/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab that cannot reach back into the game's page.
// JavaScript, not C++: the formatter would split its operators.
// clang-format off
EM_JS(int, zorvane_open_url, (const char* url), {
  return window.open(UTF8ToString(url), '_blank', 'noopener') !== undefined ? 1 : 0;
});
// clang-format on
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

// Passed to posix_spawnp, so that the opener inherits this process's environment.
extern char** environ;

namespace zv {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7f would be where char is signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return out;
}

// Codes must be written in lower case: the lookup compares them exactly with text that has been
// through Lower.
struct LanguageCode {
  std::string_view code;
  SystemLanguage language;
};

/// ISO 639 codes (and the older ones some systems still report) of every language the engine
/// enumerates. Chinese is resolved by script or territory before this table is consulted.
constexpr LanguageCode kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"mo", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

// Expects the subtags that follow "zh", already in lower case. The first one recognised decides,
// so "zh-Hans-HK" is simplified: "hans" is met before "hk". Here "mo" is a territory, while in the
// table above it is a language code.
SystemLanguage ChineseVariant(const std::vector<std::string>& subtags) {
  for (const std::string& tag : subtags) {
    if (tag == "hans" || tag == "cn" || tag == "sg") return SystemLanguage::ChineseSimplified;
    if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo") {
      return SystemLanguage::ChineseTraditional;
    }
  }
  // Mainland usage is the common case when nothing names the script.
  return subtags.empty() ? SystemLanguage::ChineseSimplified : SystemLanguage::Chinese;
}

// Rejects the space, the control characters below it and DEL. Bytes from 0x80 up pass, which is
// why the parameter is unsigned: as negative values they would fail the first comparison.
bool IsUrlSafeChar(unsigned char ch) { return ch > 0x20 && ch != 0x7f; }

/// The scheme of `url` for a log line: letters, digits, '+', '-', '.' before the first ':'.
std::string SchemeForLog(const std::string& url) {
  const std::size_t colon = url.find(':');
  // A colon past index 32 counts as no scheme, which bounds how much of a refused address can
  // reach the log.
  if (colon == std::string::npos || colon == 0 || colon > 32) return "(none)";
  const std::string_view scheme(url.data(), colon);
  const bool plain = std::all_of(scheme.begin(), scheme.end(), [](unsigned char ch) {
    return std::isalnum(ch) != 0 || ch == '+' || ch == '-' || ch == '.';
  });
  return plain ? Lower(scheme) : "(unreadable)";
}

}  // namespace

// For example, "pt_BR.UTF-8" is cut to "pt_BR", split into "pt" and "br", and found in the table
// as Portuguese; the territory matters only for Chinese.
SystemLanguage Device::LanguageFromLocale(const std::string& locale) {
  // language[_territory][.codeset][@modifier], also with '-' (BCP 47 tags).
  std::string_view name(locale);
  // With neither '.' nor '@' present the search gives npos, and substr then keeps the whole name.
  name = name.substr(0, name.find_first_of(".@"));
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With "zh_TW" the passes cover 0 to 2 and 3 to 5, then start becomes 6 and the loop ends. The
  // "<=" gives an empty name one pass, which stores an empty first part, and std::min turns npos
  // into the end of the name.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
    parts.push_back(Lower(name.substr(start, end - start)));
    start = end + 1;
  }
  const std::string language = parts.empty() ? std::string() : parts.front();
  // No language, "C" and "POSIX" all fall back to English, whereas a language missing from the
  // table ends as Unknown.
  if (language.empty() || language == "c" || language == "posix") return SystemLanguage::English;
  if (language == "zh") return ChineseVariant({parts.begin() + 1, parts.end()});
  for (const LanguageCode& entry : kLanguageCodes) {
    if (entry.code == language) return entry.language;
  }
  return SystemLanguage::Unknown;
}

// The first variable that is set and not empty decides alone, even if its language turns out
// Unknown. With none set, the empty locale gives English.
SystemLanguage Device::LanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
  }
  return LanguageFromLocale({});
}

// Checks the characters, then the scheme, then the host. An empty string passes the first test,
// having no bad character, and fails at the missing "://".
bool Device::IsOpenableUrl(const std::string& url) {
  if (!std::all_of(url.begin(), url.end(),
                   [](char ch) { return IsUrlSafeChar(static_cast<unsigned char>(ch)); })) {
    return false;
  }
  const std::size_t sep = url.find("://");
  if (sep == std::string::npos) return false;
  const std::string scheme = Lower(std::string_view(url).substr(0, sep));
  if (scheme != "http" && scheme != "https") return false;
  // authority = [userinfo@]host[:port], ended by the path, query or fragment.
  const std::size_t authorityStart = sep + 3;
  // An address with no path, query or fragment gives npos here, so the end is clamped to the
  // length.
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
  std::string_view authority(url.data() + authorityStart, authorityEnd - authorityStart);
  // Cutting at the last '@' drops the whole user part even if it contains another '@': "u@v@h:80"
  // leaves "h:80".
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  // An IPv6 host contains colons, so it is taken from between its brackets instead of being cut at
  // the first ':'. "[::1]:80" gives "::1", and "[]" gives an empty host, refused below.
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(1, close - 1);
  } else {
    // Drops the port; ":80" leaves an empty host, which is refused.
    host = host.substr(0, host.find(':'));
  }
  return !host.empty();
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warn(
        "Device: refused to open an address of scheme {}: only absolute http and https "
        "addresses with a host and no spaces or control characters are opened",
        SchemeForLog(url));
    return false;
  }
  // Recorded before any launch, so the address stays in lastOpenedUrl even when starting the
  // opener fails.
  m_lastOpenedUrl = url;
  // With launching turned off, an accepted address still counts as a success.
  if (!launchOpener) return true;

#ifdef __EMSCRIPTEN__
  if (zorvane_open_url(url.c_str()) == 0) {
    Log::Warn("Device: the browser did not open the address");
    return false;
  }
  return true;
#else

  // The opener's own output must not reach standard output: the driver prints state there.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they were added: its input becomes empty,
  // then its standard output becomes a copy of standard error.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // argv needs pointers to non-const characters, hence the local copies. The address travels as a
  // single argument, and the null pointer ends the list.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so strerror below is given rc and not errno.
  // Zero means that a process was started, not that a page appeared.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warn("Device: could not start xdg-open ({}); the address was not opened",
              std::strerror(rc));
    return false;
  }
  // Reap the opener when it ends, without holding up the game.
  std::thread([pid] {
    int status = 0;
    // Waits again only when a signal interrupted the call; any other result ends the thread. The
    // pid is captured by value because OpenURL has usually returned by then.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace zv
