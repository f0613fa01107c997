/*
 * Turns clock readings into a frame time factor and a frame rate in the shared record. Load must
 * come first, as it stores the record and the starting time that OneStep measures from.
 */
#include "foundation/CTimerFactor.h"

#include "foundation/Clock.h"
#include "foundation/SharedInfos.h"
#include "foundation/Types.h"

CTimerFactor::CTimerFactor()
    : m_pSharedInfos(nullptr),
      m_dTicksPerSecond(0.0),
      m_dLastTime(0.0),
      m_dwStartSeconds(0),
      m_dRate(30.0) {}

int32_t CTimerFactor::Load(SHARED_INFOS* infos) {
  if (infos == nullptr) return RESULT_FAILED;
  m_pSharedInfos = infos;
  const CLOCK_TIME now = eClockNow();
  m_dTicksPerSecond = 1000000.0;
  m_dwStartSeconds = now.m_dwSeconds;
  m_dLastTime = now.m_dwMicroseconds / m_dTicksPerSecond;
  return RESULT_OK;
}

int32_t CTimerFactor::OneStep() {
  if (m_pSharedInfos == nullptr) return RESULT_FAILED;
  const CLOCK_TIME clock = eClockNow();
  // Counting from the start second keeps the value small and matches Load, which stored only the
  // fraction of that second.
  const int32_t seconds = static_cast<int32_t>(clock.m_dwSeconds - m_dwStartSeconds);
  const double now = seconds + clock.m_dwMicroseconds / m_dTicksPerSecond;

  double& factor = m_pSharedInfos->m_dTimeFactor;
  // The two tick factors cancel, leaving elapsed seconds * 30: a frame of 1/60 s gives 0.5 and 60
  // frames per second.
  factor = (now - m_dLastTime) / (m_dTicksPerSecond / m_dRate);
  factor *= m_dTicksPerSecond;
  // Two equal clock readings give 0, and the previous rate is then kept.
  if (factor != 0.0) m_pSharedInfos->m_dFPS = m_dRate / factor;
  m_dLastTime = now;
  return RESULT_OK;
}

int32_t CTimerFactor::Unload() { return RESULT_OK; }
