/*
 * Judges from the gaps between successive swap times whether swaps wait.
 */
#include "platform/render/VsyncProbe.h"

namespace zv {

VsyncProbe::VsyncProbe(double period) : m_period(period > 0.0 ? period : kDefaultPeriod) {}

bool VsyncProbe::Swapped(double at) {
  if (done()) return m_waits;
  if (!m_started) {  // the first swap has nothing before it
    m_started = true;
    m_last = at;
    return m_waits;
  }
  if (at - m_last < kQuickShare * m_period) ++m_quick;
  m_last = at;
  ++m_intervals;
  // More than three quarters must be quick: 46 of 60 decides, 45 does not.
  if (m_intervals >= kSwaps && m_quick * 4 > kSwaps * 3) m_waits = false;
  return m_waits;
}

}  // namespace zv
