/*
 * Builds the failure line and prints it with the log's path; the fixed status lets callers return
 * the call directly.
 */
#include "host/StartFailure.h"

#include <cstdio>

#include "host/HostPaths.h"

int eReportStartFailure(const char* what, const char* detail) {
  eReportStartFailureLine(std::string("brivanta: ") + what + detail);
  return START_FAILED;
}

void eReportStartFailureLine(const std::string& message) {
  fprintf(stderr, "%s; see the log %s\n", message.c_str(), trace_file_path);
}
