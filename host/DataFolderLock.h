#pragma once
// One run at a time on a data folder: the run holds an exclusive lock on the file "lock" in it
// from its start to its end.

#include <cstdint>

// Checks that folder (ending with "/") can be written and takes its lock, which the process
// keeps to its end. RESULT_FAILED, with one line on standard error and no file touched, when
// the folder cannot be written, another run holds it, or the lock file cannot be used (the line
// names it, and what stands in its place when that is no regular file).
int32_t eLockDataFolder(const char* folder);
