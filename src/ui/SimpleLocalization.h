#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Device.h"

namespace zv {

/// The translations of one text label. Before its first frame it replaces the label's authored
/// (English) text with the translation for the device's system language, if it has one.
class SimpleLocalization : public Component {
 public:
  /// Entries "CODE:text", for example "RU:Настройки". The code is compared upper-cased; an
  /// entry with nothing after the colon never matches.
  std::vector<std::string> m_locs;

  /// The code this component looks for on a device of `language` ("EN" for languages it does
  /// not know).
  static std::string Get2LetterISOCode(SystemLanguage language);

  /// The first entry's text whose upper-cased code equals `loc` exactly, or the empty text.
  std::string FindTranslate(const std::string& loc) const;
  /// Puts the translation for `loc` on the label of this object; without one the text stays.
  void SetLocal(const std::string& loc);

  void Start() override;
};

}  // namespace zv
