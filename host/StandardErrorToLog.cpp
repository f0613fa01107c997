/*
 * Points the standard error descriptor itself at the log, so output written below stdio is caught
 * too, and restores it on destruction.
 */
#include "host/StandardErrorToLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "foundation/Files.h"
#include "host/HostPaths.h"

CStandardErrorToLog::CStandardErrorToLog() : m_iSaved(-1) {
  FILE* const logFile = FileOpenRegular(trace_file_path, "a");
  if (!logFile) return;
  const int log = fileno(logFile);
  fflush(stderr);
  m_iSaved = dup(STDERR_FILENO);
  // If the redirection fails, -1 tells the destructor there is nothing to restore.
  if (m_iSaved >= 0 && dup2(log, STDERR_FILENO) < 0) {
    close(m_iSaved);
    m_iSaved = -1;
  }
  // The duplicated descriptor keeps the log open after this close.
  FileClose(logFile);
}

CStandardErrorToLog::~CStandardErrorToLog() {
  if (m_iSaved < 0) return;
  fflush(stderr);
  dup2(m_iSaved, STDERR_FILENO);
  close(m_iSaved);
}
