#pragma once
// One run at a time on a data folder: the run holds an exclusive lock on the file "lock" in it
// from its start to its end.

#include <cstdint>

// Checks that folder (ending with "/") can be written and takes its lock, which the process
// keeps to its end. RESULT_FAILED, with one line on standard error and no file touched, when
// the folder cannot be written or another run holds it.
int32_t eLockDataFolder(const char* folder);
