#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

/// The interface's string table and the language it is shown in. A key is a text's English
/// wording, which is also its English text; each key holds entries "CODE:text" for the other
/// languages. A key without an entry for the shown language reads in English.
class Localizer {
 public:
  static constexpr std::string_view kEnglish = "EN";
  /// The key whose text in each language is that language's own name ("Deutsch" in German).
  static constexpr const char* kLanguageNameKey = "English";

  /// The codes of the game's languages, English first.
  static const std::vector<std::string_view>& Languages();
  /// Whether `code` is one of Languages().
  static bool IsSupported(std::string_view code);

  /// The text of the first entry of `entries` whose upper-cased code equals `code` (the code
  /// is the part before the first ':' at or after index 2; an entry with nothing after it never
  /// matches), or the empty text.
  static std::string FindEntry(const std::vector<std::string>& entries, std::string_view code);

  void SetTable(std::map<std::string, std::vector<std::string>> table);
  /// The entries of one key, or null.
  const std::vector<std::string>* Entries(const std::string& key) const;

  /// Shows the interface in `code` (English for a code the game has no table for).
  void SetLanguage(std::string_view code);
  /// Hears every change of the shown language, with its code (the web build fetches the font a
  /// language needs).
  void SetListener(std::function<void(const std::string&)> listener);
  const std::string& language() const { return m_language; }
  /// Counts the language changes, so that labels know to translate themselves again.
  std::uint64_t revision() const { return m_revision; }

  /// `key` in the shown language. A key without that language's entry reads in English, with
  /// one log line per key and language.
  std::string Get(const std::string& key) const;
  /// Get, with every "{i}" replaced by args[i].
  std::string Format(const std::string& key, std::initializer_list<std::string> args) const;

  /// Get through the installed localizer; the key itself without one.
  static std::string Tr(const std::string& key);
  static std::string TrFormat(const std::string& key, std::initializer_list<std::string> args);
  /// The plural form a count takes in a language, as an index into its forms: English, German,
  /// Spanish and Portuguese have one (1) and other; French one (0, 1) and other; Russian one (1,
  /// 21, 101 …), few (2-4, 22-24 …) and many; Chinese, Japanese and Korean one form for all.
  static int PluralForm(std::string_view language, long long count);
  /// A text with plural forms, separated by '|' in the order of PluralForm ("Watch @ video|Watch
  /// @ videos"; English from an "EN:" entry, else the key), in the form for `count`. A text with
  /// fewer forms uses its last.
  std::string GetPlural(const std::string& key, long long count) const;
  static std::string TrPlural(const std::string& key, long long count);
  /// Replaces every "{i}" in `pattern` by args[i].
  static std::string Substitute(std::string pattern, std::initializer_list<std::string> args);

 private:
  std::map<std::string, std::vector<std::string>> m_table;
  std::string m_language{kEnglish};
  std::uint64_t m_revision = 0;
  std::function<void(const std::string&)> m_listener;
  mutable std::set<std::pair<std::string, std::string>> m_reportedMissing;
};

}  // namespace zv
