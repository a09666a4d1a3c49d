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
    if (p == std::string::npos || p >= entry.size() - 1) continue;
    std::string entryCode = entry.substr(0, p);
    for (char& ch : entryCode) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (entryCode == code) return entry.substr(p + 1);
  }
  return {};
}

void Localizer::SetTable(std::map<std::string, std::vector<std::string>> table) {
  m_table = std::move(table);
  m_reportedMissing.clear();
  ++m_revision;
}

const std::vector<std::string>* Localizer::Entries(const std::string& key) const {
  const auto found = m_table.find(key);
  return found == m_table.end() ? nullptr : &found->second;
}

void Localizer::SetLanguage(std::string_view code) {
  const std::string chosen(IsSupported(code) ? code : kEnglish);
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
  if (m_reportedMissing.emplace(key, m_language).second) {
    Log::Warn("Localization: \"{}\" has no {} text; it is shown in English", key, m_language);
  }
  return key;
}

std::string Localizer::Format(const std::string& key,
                              std::initializer_list<std::string> args) const {
  return Substitute(Get(key), args);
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
    for (std::size_t at = pattern.find(mark); at != std::string::npos;
         at = pattern.find(mark, at + arg.size())) {
      pattern.replace(at, mark.size(), arg);
    }
  }
  return pattern;
}

}  // namespace zv
