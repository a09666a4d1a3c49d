#include "platform/services/TrustedClock.h"

#include <charconv>
#include <chrono>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/WebStorage.h"

namespace zv {
namespace {

/// Ticks of 9999-12-31 24:00:00, the end of the calendar a date-time can name.
constexpr std::int64_t kMaxTicks = 3'155'378'976'000'000'000;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// A stored tick count under `key`, or ticks 0 when there is none or it cannot be read.
DateTime ReadMark(const PrefStore* store, const char* key) {
  if (store == nullptr || !store->HasKey(key)) return {};
  const std::string text = store->GetString(key);
  std::int64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
  if (text.empty() || text[0] == '-' || ec != std::errc{} || ptr != end || ticks > kMaxTicks) {
    Log::Warn("TrustedClock: stored '{}' holds '{}', not a tick count; ignoring it", key,
              text.substr(0, 32));
    return {};
  }
  return DateTime{ticks};
}

}  // namespace

TrustedClock::TrustedClock(PrefStore* store, MonotonicSource monotonic,
                           std::function<DateTime()> systemNow)
    : m_store(store),
      m_monotonic(monotonic ? std::move(monotonic) : MonotonicSource(&SteadySeconds)),
      m_systemNow(systemNow ? std::move(systemNow)
                            : std::function<DateTime()>(&DateTime::SystemNowLocal)) {
  const DateTime system = m_systemNow();
  const DateTime mark = ReadMark(m_store, kMarkKey);
  const DateTime latest = ReadMark(m_store, kLatestKey);
  m_latestBefore = latest < mark ? mark : latest;
  m_latestSaved = latest;
  // In the browser the last visit's latest time is also kept where a closed page cannot lose it.
  if (const DateTime seen{WebStorage::LastSeen()}; m_latestBefore < seen) m_latestBefore = seen;
  const DateTime ceiling = system.AddSeconds(kMaxLeadSeconds);
  if (ceiling < mark) {
    // Only a device clock set back (or a mark from before marks were bounded) gets here: the
    // device clock is followed, no more than the lead ahead of it.
    Log::Warn("TrustedClock: the device clock is {:.0f} s behind the stored mark; following it",
              mark.SecondsSince(system));
    m_base = ceiling;
  } else {
    m_base = system < mark ? mark : system;
  }
  m_baseMonotonic = m_monotonic();
  m_maxReported = m_base;
  SaveMarkAt(m_base);
}

DateTime TrustedClock::Now() const {
  const DateTime now = m_base.AddSeconds(m_monotonic() - m_baseMonotonic + m_offsetSeconds);
  if (m_maxReported < now) m_maxReported = now;
  if (m_maxReported.SecondsSince(m_savedAt) >= kMarkStepSeconds) {
    SaveMarkAt(m_maxReported);
  } else if (m_maxReported.SecondsSince(m_notedAt) >= kNoteStepSeconds) {
    m_notedAt = m_maxReported;
    WebStorage::NoteLastSeen(MarkOf(m_maxReported).ticks);
  }
  return m_maxReported;
}

void TrustedClock::AddOffset(double seconds) {
  // A deliberate move shifts the floor with it, so a move back is seen at once.
  m_offsetSeconds += seconds;
  m_maxReported = m_maxReported.AddSeconds(seconds);
  SaveMarkAt(m_maxReported);
}

void TrustedClock::SaveMark() { SaveMarkAt(Now()); }

DateTime TrustedClock::MarkOf(DateTime reported) const {
  // The offset belongs to this launch: the next one starts from the time without it.
  const DateTime unshifted = reported.AddSeconds(-m_offsetSeconds);
  const DateTime ceiling = m_systemNow().AddSeconds(kMaxLeadSeconds);
  return ceiling < unshifted ? ceiling : unshifted;
}

void TrustedClock::SaveMarkAt(DateTime reported) const {
  m_savedAt = reported;
  m_notedAt = reported;
  const DateTime mark = MarkOf(reported);
  WebStorage::NoteLastSeen(mark.ticks);
  if (m_store == nullptr) return;
  const std::string text = std::to_string(mark.ticks);
  const bool higher = m_latestSaved < mark;
  if (!higher && m_store->HasKey(kMarkKey) && m_store->GetString(kMarkKey) == text) return;
  m_store->SetString(kMarkKey, text);
  if (higher) {
    m_latestSaved = mark;
    m_store->SetString(kLatestKey, text);
  }
  m_store->Save();
}

}  // namespace zv
