#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Device.h"

namespace zv {

/// The translations of one text label. Before its first frame it replaces the label's authored
/// (English) text with the translation for the game's language, if it has one, and does so
/// again whenever the player picks another language.
class SimpleLocalization : public Component {
 public:
  /// Entries "CODE:text", for example "RU:Настройки". The code is compared upper-cased; an
  /// entry with nothing after the colon never matches.
  std::vector<std::string> m_locs;

  /// The code this component looks for on a device of `language` ("EN" for languages it does
  /// not know).
  static std::string Get2LetterISOCode(SystemLanguage language);
  /// The language the game shows on a device of `language`: its code when the game is
  /// translated into it (every Chinese variant reads the Chinese table), else English.
  static std::string GameLanguageFor(SystemLanguage language);

  /// The first entry's text whose upper-cased code equals `loc` exactly, or the empty text.
  std::string FindTranslate(const std::string& loc) const;
  /// Puts the translation for `loc` on the label of this object; without one the text stays.
  void SetLocal(const std::string& loc);
  /// Shows the label in the game's current language: the translation, or the authored text
  /// when there is none. A text the game has since put on the label itself is left alone.
  void Relocalize();
  /// Takes `text` as the label's authored text, the one its translations stand for. Given when
  /// the translations are attached, so that a text the game puts on the label afterwards (also
  /// before its first frame) is the game's own and stays; otherwise the label's text at its
  /// first frame counts as authored.
  void SetAuthored(const std::string& text);

  void Start() override;

 private:
  bool m_started = false;
  std::string m_authored;
  std::string m_shown;
};

}  // namespace zv
