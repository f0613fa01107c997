#include "host/StandardErrorToLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "host/HostPaths.h"

CStandardErrorToLog::CStandardErrorToLog() : m_iSaved(-1) {
  const int log = open(trace_file_path, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (log < 0) return;
  fflush(stderr);
  m_iSaved = dup(STDERR_FILENO);
  if (m_iSaved >= 0 && dup2(log, STDERR_FILENO) < 0) {
    close(m_iSaved);
    m_iSaved = -1;
  }
  close(log);
}

CStandardErrorToLog::~CStandardErrorToLog() {
  if (m_iSaved < 0) return;
  fflush(stderr);
  dup2(m_iSaved, STDERR_FILENO);
  close(m_iSaved);
}
