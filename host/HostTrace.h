#pragma once
// The trace of the host's application and view classes: one printf-formatted line appended
// to trace_file_path, at most 255 characters (longer output is cut).

void eHostTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
