/*
 * Opens, appends to and closes the log on each call, so no handle stays open; when the log cannot
 * be opened, the text is dropped.
 */
#include "host/HostTrace.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/Files.h"
#include "host/HostPaths.h"

namespace {

constexpr size_t HOST_TRACE_LENGTH = 256;

}  // namespace

void eHostTrace(const char* format, ...) {
  FILE* const file = FileOpenRegular(trace_file_path, "a");
  if (!file) return;
  char buffer[HOST_TRACE_LENGTH];
  va_list args;
  va_start(args, format);
  // A cut line also loses its newline, which comes from the format.
  vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  fputs(buffer, file);
  fflush(file);
  fclose(file);
}
