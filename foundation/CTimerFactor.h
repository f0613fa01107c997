#pragma once
// The frame timer: publishes each frame's duration in units of 1/30 s (m_dTimeFactor)
// and the frame rate (m_dFPS) in the shared record.

#include <cstdint>

struct SHARED_INFOS;

class CTimerFactor {
 public:
  CTimerFactor();
  virtual ~CTimerFactor() = default;

  // Keeps the record and starts counting time from now. Returns 0.
  int32_t Load(SHARED_INFOS* infos);
  // Measures the frame since the previous step (or since Load). Fails before Load.
  int32_t OneStep();
  int32_t Unload();

 private:
  SHARED_INFOS* m_pSharedInfos;
  double m_dTicksPerSecond;
  double m_dLastTime;
  uint32_t m_dwStartSeconds;
  double m_dRate;
};
