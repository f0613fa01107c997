/*
 * Writes formatted messages to a text file that is reopened for each call, so the functions share
 * no handle; eINIT_eTRACE comes first when the log has to start empty.
 */
#include "foundation/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/Files.h"

void eINIT_eTRACE(const char* path) {
  if (path == nullptr) return;
  FILE* const file = FileOpenRegular(path, "w");
  if (file != nullptr) fclose(file);
}

void eTRACE(const char* path, uint8_t level, const char* format, ...) {
  if (path == nullptr || level == 0 || format == nullptr) return;
  FILE* const file = FileOpenRegular(path, "a");
  if (file == nullptr) return;

  char buffer[TRACE_BUFFER_LENGTH];
  va_list args;
  va_start(args, format);
  const int length = vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);

  if (length >= 0) {
    // A cut message keeps the line feed its format ends with.
    const size_t formatLength = strlen(format);
    // vsnprintf returns the length of the uncut text, so 1024 or more means it was cut; index 1022
    // then holds the last kept character and 1023 the terminator.
    if (static_cast<size_t>(length) >= sizeof(buffer) && formatLength > 0 &&
        format[formatLength - 1] == '\n') {
      buffer[sizeof(buffer) - 2] = '\n';
    }
    fputs(buffer, file);
  }
  fflush(file);
  fclose(file);
}
