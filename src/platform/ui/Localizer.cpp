/*
 * Looks up interface texts by their English wording and fills in arguments and plural forms. A
 * lookup goes from the table's entries for a key to the one whose code matches the shown language,
 * and falls back to the key. Plural texts are then split at '|' and indexed by the form that the
 * count takes. The static Tr functions reach the installed localizer through the platform
 * services, and still give English without one. Changing the table or the language raises the
 * revision.
 */
#include "platform/ui/Localizer.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"

namespace zv {

const std::vector<std::string_view>& Localizer::Languages() {
  static const std::vector<std::string_view> kLanguages = {"EN", "RU", "DE", "FR", "ES",
                                                           "PT", "ZH", "JA", "KO"};
  return kLanguages;
}

bool Localizer::IsSupported(std::string_view code) {
  const auto& all = Languages();
  return std::find(all.begin(), all.end(), code) != all.end();
}

std::string Localizer::FindEntry(const std::vector<std::string>& entries, std::string_view code) {
  for (const std::string& entry : entries) {
    // The code is at least two characters: the colon is looked for from index 2.
    const std::size_t p = entry.find(':', 2);
    // For "DE:" the colon is at 2 and the size is 3, so the entry is skipped; the search goes on,
    // and a later entry with the same code can still match.
    if (p == std::string::npos || p >= entry.size() - 1) continue;
    std::string entryCode = entry.substr(0, p);
    for (char& ch : entryCode) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (entryCode == code) return entry.substr(p + 1);
  }
  return {};
}

void Localizer::SetTable(std::map<std::string, std::vector<std::string>> table) {
  m_table = std::move(table);
  // A new table may fill old gaps or have others, so each missing text may be logged afresh.
  m_reportedMissing.clear();
  ++m_revision;
}

const std::vector<std::string>* Localizer::Entries(const std::string& key) const {
  const auto found = m_table.find(key);
  return found == m_table.end() ? nullptr : &found->second;
}

void Localizer::SetLanguage(std::string_view code) {
  const std::string chosen(IsSupported(code) ? code : kEnglish);
  // The comparison follows the fallback, so an unsupported code while English is shown neither
  // raises the revision nor calls the listener.
  if (chosen == m_language) return;
  m_language = chosen;
  ++m_revision;
  if (m_listener) m_listener(m_language);
}

void Localizer::SetListener(std::function<void(const std::string&)> listener) {
  m_listener = std::move(listener);
}

std::string Localizer::Get(const std::string& key) const {
  if (m_language == kEnglish) return key;
  if (const auto* entries = Entries(key)) {
    std::string text = FindEntry(*entries, m_language);
    if (!text.empty()) return text;
  }
  // The insertion succeeds only the first time for a key and language, which keeps labels that ask
  // repeatedly from flooding the log.
  if (m_reportedMissing.emplace(key, m_language).second) {
    Log::Warn("Localization: \"{}\" has no {} text; it is shown in English", key, m_language);
  }
  return key;
}

std::string Localizer::Format(const std::string& key,
                              std::initializer_list<std::string> args) const {
  return Substitute(Get(key), args);
}

int Localizer::PluralForm(std::string_view language, long long count) {
  const long long n = count < 0 ? -count : count;
  if (language == "RU") {
    // 21 gives form 0 and 22 form 1, but 11 and 12 fail the tests on the last two digits and give
    // form 2, as does 111.
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return 1;
    return 2;
  }
  if (language == "FR") return n <= 1 ? 0 : 1;
  if (language == "ZH" || language == "JA" || language == "KO") return 0;
  return n == 1 ? 0 : 1;
}

std::string Localizer::GetPlural(const std::string& key, long long count) const {
  std::string text;
  // Get returns the key unread for English, so an "EN:" entry holding the plural forms has to be
  // looked up here.
  if (m_language == kEnglish) {
    const auto* entries = Entries(key);
    text = entries ? FindEntry(*entries, kEnglish) : std::string();
    if (text.empty()) text = key;
  } else {
    text = Get(key);
  }
  std::vector<std::string_view> forms;
  std::string_view rest = text;
  for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos;) {
    forms.push_back(rest.substr(0, bar));
    rest.remove_prefix(bar + 1);
  }
  // The piece after the last bar, or the whole text without one, is always added, so the list is
  // never empty and size() - 1 below cannot wrap.
  forms.push_back(rest);
  const auto form = static_cast<std::size_t>(PluralForm(m_language, count));
  return std::string(forms[std::min(form, forms.size() - 1)]);
}

std::string Localizer::TrPlural(const std::string& key, long long count) {
  const Localizer* localizer = Platform::Services().localizer;
  if (localizer) return localizer->GetPlural(key, count);
  // A fresh localizer has an empty table and shows English, so the key's own forms are used: "a|b"
  // with count 1 gives "a".
  Localizer english;
  return english.GetPlural(key, count);
}

std::string Localizer::Tr(const std::string& key) {
  const Localizer* localizer = Platform::Services().localizer;
  return localizer ? localizer->Get(key) : key;
}

std::string Localizer::TrFormat(const std::string& key, std::initializer_list<std::string> args) {
  return Substitute(Tr(key), args);
}

std::string Localizer::Substitute(std::string pattern, std::initializer_list<std::string> args) {
  std::size_t index = 0;
  for (const std::string& arg : args) {
    const std::string mark = "{" + std::to_string(index++) + "}";
    // The search resumes after the inserted text, so an argument that contains its own mark is not
    // expanded again without end.
    for (std::size_t at = pattern.find(mark); at != std::string::npos;
         at = pattern.find(mark, at + arg.size())) {
      pattern.replace(at, mark.size(), arg);
    }
  }
  return pattern;
}

}  // namespace zv
