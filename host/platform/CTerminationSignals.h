#pragma once
// SIGTERM, SIGINT and SIGHUP while the application runs: each ends the run as closing the
// window does. The handlers only raise a flag that the presenters' loops read (they never
// wait longer than TERMINATION_LATENCY_MS without reading it).

#include <cstdint>

// The longest a presenter waits before it looks at the flag again.
constexpr int32_t TERMINATION_LATENCY_MS = 100;

class CTerminationSignals {
 public:
  // Handles the signals from now on (the flag lowered); Uninstall restores the handlers that
  // were there.
  static void Install();
  static void Uninstall();
  static bool IsRaised();
  // While set, a signal also kills the child processes of the main thread: a message box that
  // runs in one while the main thread waits for it is gone at once.
  static void KillChildrenOnSignal(bool kill);
};
