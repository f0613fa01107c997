#include "host/platform/CTerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t SIGNAL_COUNT = sizeof(TERMINATION_SIGNALS) / sizeof(TERMINATION_SIGNALS[0]);
constexpr size_t CHILDREN_PATH_LENGTH = 64;
constexpr size_t CHILDREN_BUFFER = 512;

volatile sig_atomic_t g_raised = 0;
volatile sig_atomic_t g_killChildren = 0;
struct sigaction g_previous[SIGNAL_COUNT];
// "/proc/self/task/<main thread>/children": the processes the main thread started.
char g_childrenPath[CHILDREN_PATH_LENGTH];

// Kills every process listed in the main thread's children file; only calls that are safe in a
// signal handler.
void KillChildren() {
  const int file = open(g_childrenPath, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char text[CHILDREN_BUFFER];
  const ssize_t length = read(file, text, sizeof(text));
  close(file);
  pid_t child = 0;
  for (ssize_t i = 0; i < length; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      child = child * 10 + (text[i] - '0');
    } else {
      if (child > 0) kill(child, SIGKILL);
      child = 0;
    }
  }
}

void OnSignal(int) {
  g_raised = 1;
  if (g_killChildren) KillChildren();
}

// A child forked after a signal was raised (its handler could not see it yet): it ends at once.
void EndChildWhenRaised() {
  if (g_raised && g_killChildren) _exit(1);
}

}  // namespace

void CTerminationSignals::Install() {
  static pthread_once_t once = PTHREAD_ONCE_INIT;
  pthread_once(&once, [] { pthread_atfork(nullptr, nullptr, EndChildWhenRaised); });
  snprintf(g_childrenPath, sizeof(g_childrenPath), "/proc/self/task/%d/children",
           static_cast<int>(getpid()));
  g_raised = 0;
  g_killChildren = 0;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < SIGNAL_COUNT; ++i)
    sigaction(TERMINATION_SIGNALS[i], &action, &g_previous[i]);
}

void CTerminationSignals::Uninstall() {
  for (size_t i = 0; i < SIGNAL_COUNT; ++i)
    sigaction(TERMINATION_SIGNALS[i], &g_previous[i], nullptr);
  g_killChildren = 0;
}

bool CTerminationSignals::IsRaised() { return g_raised != 0; }

void CTerminationSignals::KillChildrenOnSignal(bool kill) { g_killChildren = kill ? 1 : 0; }
