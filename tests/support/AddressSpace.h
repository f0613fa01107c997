#pragma once
// The address space of the process, for tests that limit how far it may grow. A limit cannot be
// lifted again, so the limited span runs in a child (a death test); binaries that limit it link
// brivanta_asan_may_return_null, so that ASan's allocator answers null instead of ending the
// process.

#include <sys/resource.h>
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

// Lets the address space of this process grow by at most room bytes from now on.
inline void LimitAddressSpace(size_t room) {
  const rlim_t limit = AddressSpaceInUse() + room;
  const rlimit space = {limit, limit};
  setrlimit(RLIMIT_AS, &space);
}
