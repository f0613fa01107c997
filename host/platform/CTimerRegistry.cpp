/*
 * Keeps the timers in a list and addresses them by position. A timer's first interval starts when
 * FireIfDue or GetNextDue first sees it, not when it is added. A spent one-shot timer keeps its
 * place until ReleaseAll, so the other indices do not shift.
 */
#include "host/platform/CTimerRegistry.h"

#include <cmath>
#include <limits>

#include "host/platform/CTimer.h"

CTimerRegistry& CTimerRegistry::Instance() {
  static CTimerRegistry registry;
  return registry;
}

CTimer* CTimerRegistry::Add(std::unique_ptr<CTimer> timer) {
  if (!timer) return nullptr;
  CTimer* const added = timer.get();
  m_entries.push_back(ENTRY{std::move(timer), std::numeric_limits<double>::quiet_NaN(), false});
  return added;
}

bool CTimerRegistry::Fire(size_t index) {
  if (index >= m_entries.size() || m_entries[index].m_bSpent) return false;
  FireTarget(index);
  return true;
}

bool CTimerRegistry::FireIfDue(size_t index, double now) {
  if (index >= m_entries.size()) return false;
  ENTRY& entry = m_entries[index];
  StartIfNew(entry, now);
  if (entry.m_bSpent || now < entry.m_dDue) return false;
  // Stored before the call, because OnTimer may grow the vector and leave entry dangling.
  entry.m_dDue = NextDueAfter(entry, now);
  FireTarget(index);
  return true;
}

double CTimerRegistry::GetNextDue(double now) {
  double next = std::numeric_limits<double>::infinity();
  for (ENTRY& entry : m_entries) {
    StartIfNew(entry, now);
    if (!entry.m_bSpent && entry.m_dDue < next) next = entry.m_dDue;
  }
  return next;
}

void CTimerRegistry::ReleaseAll() { m_entries.clear(); }

void CTimerRegistry::StartIfNew(ENTRY& entry, double now) {
  if (std::isnan(entry.m_dDue)) entry.m_dDue = now + entry.m_timer->GetInterval();
}

double CTimerRegistry::NextDueAfter(const ENTRY& entry, double now) {
  // With interval 0.5 and due 10.0, firing at 10.2 gives 10.5 and keeps the rhythm; firing at 11.0
  // finds 10.5 already past and gives 11.5.
  const double next = entry.m_dDue + entry.m_timer->GetInterval();
  // A timer that fell behind skips the ticks it missed.
  return next > now ? next : now + entry.m_timer->GetInterval();
}

void CTimerRegistry::FireTarget(size_t index) {
  ENTRY& entry = m_entries[index];
  // Marked before the call, so that a nested Fire cannot run a one-shot timer twice.
  entry.m_bSpent = !entry.m_timer->Repeats();
  // The target may schedule timers, which moves the entries: none is used after the call.
  CTimerTarget* const target = entry.m_timer->GetTarget();
  target->OnTimer();
}
