/*
 * Checks a timer's arguments, then hands the timer to the registry, which owns it.
 */
#include "host/platform/CTimer.h"

#include <cmath>
#include <memory>
#include <new>

#include "host/platform/CTimerRegistry.h"

CTimer* CTimer::ScheduledTimer(double interval, CTimerTarget* target, bool repeats) {
  // NaN would pass the comparison with 0.0, so isfinite has to reject it.
  if (target == nullptr || !std::isfinite(interval) || interval <= 0.0) return nullptr;
  return CTimerRegistry::Instance().Add(
      std::unique_ptr<CTimer>(new (std::nothrow) CTimer(interval, target, repeats)));
}

CTimer::CTimer(double interval, CTimerTarget* target, bool repeats)
    : m_dInterval(interval), m_pTarget(target), m_bRepeats(repeats) {}
