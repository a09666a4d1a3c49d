/*
 * Chooses the interface language at start-up and switches it while the game runs. Apply stores the
 * choice, sets the localizer and then has the labels and windows renew their texts.
 */
#include "ui/GameLanguage.h"

#include "platform/core/Device.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Localizer.h"
#include "progress/Stats.h"
#include "ui/SimpleLocalization.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace zv::GameLanguage {

std::string Chosen() {
  const std::string stored = Stats::Instance().GetParamStr(kPrefKey, "");
  // The stored code counts only while the game supports it; otherwise the device's language
  // decides.
  if (Localizer::IsSupported(stored)) return stored;
  const Device* device = Platform::Services().device;
  return SimpleLocalization::GameLanguageFor(device ? device->language : SystemLanguage::English);
}

void Apply(Scene& scene, const std::string& code) {
  Localizer* localizer = Platform::Services().localizer;
  // An unsupported code changes nothing, not even the stored choice.
  if (!localizer || !Localizer::IsSupported(code)) return;
  Stats::Instance().SetParam(kPrefKey, code);
  // Must come before the labels and windows are told, since they fetch their texts anew.
  localizer->SetLanguage(code);
  for (SimpleLocalization* label : scene.FindObjectsOfType<SimpleLocalization>(true))
    label->Relocalize();
  if (const UIProc* ui = UIProc::Instance()) {
    for (const auto& [name, window] : ui->Windows()) window->OnLanguageChanged();
  }
}

std::string Next(const std::string& code) {
  const auto& all = Localizer::Languages();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The remainder leads from the last language to the first; an unknown code also gets the
    // first.
    if (all[i] == code) return std::string(all[(i + 1) % all.size()]);
  }
  return std::string(all.front());
}

std::string CurrentName() { return Localizer::Tr(Localizer::kLanguageNameKey); }

}  // namespace zv::GameLanguage
