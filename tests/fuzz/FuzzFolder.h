#pragma once
// A folder of the fuzz process for the files its target reads, in memory when /dev/shm is
// there (a file's fsync then costs nothing), removed when the process ends.

#include <string>

// The folder's path; made at the first call.
const std::string& FuzzFolder();
