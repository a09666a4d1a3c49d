#include "platform/TrustedClock.h"

#include <charconv>
#include <chrono>
#include <string>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace zv {
namespace {

/// Ticks of 9999-12-31 24:00:00, the end of the calendar a date-time can name.
constexpr std::int64_t kMaxTicks = 3'155'378'976'000'000'000;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// The stored high-water mark, or ticks 0 when there is none or it cannot be read.
DateTime ReadMark(const PrefStore* store) {
  if (store == nullptr || !store->HasKey(TrustedClock::kMarkKey)) return {};
  const std::string text = store->GetString(TrustedClock::kMarkKey);
  std::int64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
  if (text.empty() || text[0] == '-' || ec != std::errc{} || ptr != end || ticks > kMaxTicks) {
    Log::Warn("TrustedClock: stored mark '{}' is not a tick count; ignoring it",
              text.substr(0, 32));
    return {};
  }
  return DateTime{ticks};
}

}  // namespace

TrustedClock::TrustedClock(PrefStore* store, MonotonicSource monotonic,
                           std::function<DateTime()> systemNow)
    : m_store(store),
      m_monotonic(monotonic ? std::move(monotonic) : MonotonicSource(&SteadySeconds)) {
  const DateTime system = systemNow ? systemNow() : DateTime::SystemNowLocal();
  const DateTime mark = ReadMark(m_store);
  m_base = system < mark ? mark : system;
  m_baseMonotonic = m_monotonic();
  m_maxReported = m_base;
}

DateTime TrustedClock::Now() const {
  const DateTime now = m_base.AddSeconds(m_monotonic() - m_baseMonotonic + m_offsetSeconds);
  if (m_maxReported < now) m_maxReported = now;
  return m_maxReported;
}

void TrustedClock::AddOffset(double seconds) {
  // A deliberate move shifts the floor with it, so a move back is seen at once.
  m_offsetSeconds += seconds;
  m_maxReported = m_maxReported.AddSeconds(seconds);
}

void TrustedClock::SaveMark() {
  if (m_store == nullptr) return;
  m_store->SetString(kMarkKey, std::to_string(Now().ticks));
  m_store->Save();
}

}  // namespace zv
