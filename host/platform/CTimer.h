#pragma once
// A repeating timer of the framework's run loop: the headless runner fires it once per
// "tick", the window once every interval of real time.

#include <cstdint>

class CTimerTarget {
 public:
  virtual ~CTimerTarget() = default;
  virtual void OnTimer() = 0;
};

class CTimer {
 public:
  // Schedules target's OnTimer every interval seconds (repeating) or once; the timer lives
  // until the application ends. Null when it cannot be made.
  static CTimer* ScheduledTimer(double interval, CTimerTarget* target, bool repeats);

  double GetInterval() const { return m_dInterval; }
  bool Repeats() const { return m_bRepeats; }
  CTimerTarget* GetTarget() const { return m_pTarget; }

 private:
  CTimer(double interval, CTimerTarget* target, bool repeats);

  double m_dInterval;
  CTimerTarget* m_pTarget;
  bool m_bRepeats;
};
