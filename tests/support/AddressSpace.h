#pragma once
// The address space of the process, for tests that limit how far it may grow.

#include <unistd.h>

#include <cstddef>
#include <cstdio>

// Address space in use, in bytes.
inline size_t AddressSpaceInUse() {
  FILE* const statm = fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm) {
    if (fscanf(statm, "%lu", &pages) != 1) pages = 0;
    fclose(statm);
  }
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
