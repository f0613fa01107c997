#pragma once
// The framework's timers: it owns every scheduled timer until ReleaseAll, and fires them
// either all at once (a headless tick) or as their intervals of real time pass.

#include <cstddef>
#include <memory>
#include <vector>

class CTimer;

class CTimerRegistry {
 public:
  static CTimerRegistry& Instance();

  // Takes timer and answers it; null when timer is null.
  CTimer* Add(std::unique_ptr<CTimer> timer);
  size_t GetCount() const { return m_entries.size(); }
  // Fires timer index, except a one-shot timer that has fired already; whether it fired.
  bool Fire(size_t index);
  // Fires timer index when its interval has passed since it was first seen or last fired
  // (times in seconds); whether it fired.
  bool FireIfDue(size_t index, double now);
  // The earliest time a timer falls due; +infinity when none will.
  double GetNextDue(double now);
  // Deletes every timer.
  void ReleaseAll();

 private:
  struct ENTRY {
    std::unique_ptr<CTimer> m_timer;
    double m_dDue;  // NaN until first seen
    bool m_bSpent;  // a one-shot timer that has fired
  };

  static void StartIfNew(ENTRY& entry, double now);
  // The time entry falls due next after firing at now.
  static double NextDueAfter(const ENTRY& entry, double now);
  // Marks timer index fired, then calls its target.
  void FireTarget(size_t index);

  std::vector<ENTRY> m_entries;
};
