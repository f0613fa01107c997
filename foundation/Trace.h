#pragma once
// The trace log: a text file appended one line at a time, opened and closed per line.

#include <cstdint>

// The level every trace line of the system is written at.
constexpr uint8_t TRACE_LEVEL = 1;

// Size of the formatting buffer of one trace message, terminator included.
constexpr uint32_t TRACE_BUFFER_LENGTH = 1024;

// Creates the log at path or truncates it to empty. Does nothing for a null path.
void eINIT_eTRACE(const char* path);

// Appends the printf-formatted message to the log at path. Nothing is added to the message:
// callers give their own leading "# " and final "\n". A message longer than the buffer is
// cut, but keeps its final line feed. Does nothing for a null path, a level of 0 or a log
// that cannot be opened.
void eTRACE(const char* path, uint8_t level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
