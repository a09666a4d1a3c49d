#include "services/Vibro.h"

#include <limits>

#include "platform/core/Platform.h"
#include "platform/core/Time.h"
#include "services/VibroProc.h"

namespace zv {

namespace {
constexpr double kNever = -std::numeric_limits<double>::infinity();
}

std::array<double, 3> Vibro::_time{kNever, kNever, kNever};

void Vibro::Mute(bool mute) {
  if (Haptics* haptics = Platform::Services().haptics) haptics->SetEnabled(!mute);
}

void Vibro::ResetClock() { _time.fill(kNever); }

void Vibro::Pulse(HapticStrength strength) {
  if (const VibroProc* proc = VibroProc::Instance) {
    double& last = _time[static_cast<std::size_t>(strength)];
    const double now = proc->time().time;
    // A clock that went back belongs to a new scene: the old pulse no longer counts.
    if (now >= last && now - last < _interval - GameTime::kSlack) return;
    last = now;
  }
  if (Haptics* haptics = Platform::Services().haptics) haptics->Impact(strength);
}

}  // namespace zv
