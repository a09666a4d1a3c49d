/*
 * Turns impacts into SDL rumble on one device, picked at construction and kept until destruction
 * or the first failed rumble. A null m_device means that impacts are only logged, and Impact and
 * SetEnabled check for it before touching SDL.
 */
#include "platform/services/SdlHaptics.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace zv {
namespace {

SDL_Haptic* Device(void* device) { return static_cast<SDL_Haptic*>(device); }

}  // namespace

SdlHaptics::SdlHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info("Haptics: no haptic support ({}); impacts are only logged", SDL_GetError());
    // m_subsystem stays false here, so the destructor does not quit a subsystem that failed to
    // start.
    return;
  }
  m_subsystem = true;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (!device) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      m_device = device;
      const char* name = SDL_HapticName(i);
      Log::Info("Haptics: rumble on \"{}\"", name ? name : "unnamed device");
      return;
    }
    // A device without usable rumble is closed before the next one is tried.
    SDL_HapticClose(device);
  }
  Log::Info("Haptics: no rumble device; impacts are only logged");
}

SdlHaptics::~SdlHaptics() {
  if (m_device) {
    SDL_HapticRumbleStop(Device(m_device));
    SDL_HapticClose(Device(m_device));
  }
  if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

SdlHaptics::Rumble SdlHaptics::RumbleFor(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light:
      return {0.3f, 20};
    case HapticStrength::Medium:
      return {0.6f, 40};
    case HapticStrength::Heavy:
      return {1.0f, 70};
  }
  // Reached only by a value outside the enum, which gets the Light rumble.
  return {0.3f, 20};
}

void SdlHaptics::Impact(HapticStrength strength) {
  // Tested before the log line, so impacts leave no trace while switched off.
  if (!m_enabled) return;
  spdlog::debug("haptics: {} impact", HapticStrengthName(strength));
  if (!m_device) return;
  const Rumble rumble = RumbleFor(strength);
  if (SDL_HapticRumblePlay(Device(m_device), rumble.strength, rumble.milliseconds) != 0) {
    // A device that went away stays closed rather than failing on every impact.
    Log::Warn("Haptics: rumble failed ({}); impacts are only logged from now on", SDL_GetError());
    SDL_HapticClose(Device(m_device));
    m_device = nullptr;
  }
}

void SdlHaptics::SetEnabled(bool enabled) {
  m_enabled = enabled;
  // The device stays open, so switching on again needs no new search.
  if (!enabled && m_device) SDL_HapticRumbleStop(Device(m_device));
}

}  // namespace zv
