#pragma once

#include <string>

namespace zv {

class Scene;

/// The language the interface is shown in: the player's stored choice, else the device's
/// language when the game is translated into it, else English.
namespace GameLanguage {

/// The preference key of the player's choice (a language code; absent: follow the device).
inline constexpr const char* kPrefKey = "language";

/// The language to show at start-up.
std::string Chosen();
/// Stores `code` as the player's choice, shows the interface in it and translates every label
/// of `scene` (hidden ones too) and the texts the windows set themselves.
void Apply(Scene& scene, const std::string& code);
/// The language after `code` in the game's list, wrapping round.
std::string Next(const std::string& code);
/// The shown language's name in that language ("Deutsch"), from the string table.
std::string CurrentName();

}  // namespace GameLanguage
}  // namespace zv
