#pragma once
// While it lives the process can open no more files (every open fails with EMFILE), whatever
// its privileges: a way to make a file operation fail for root too.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

class NoFreeDescriptor {
 public:
  NoFreeDescriptor() {
    getrlimit(RLIMIT_NOFILE, &m_saved);
    // The lowest free descriptor: every new one would be at least this.
    const int lowest = open("/dev/null", O_RDONLY);
    if (lowest >= 0) close(lowest);
    rlimit none = m_saved;
    none.rlim_cur = lowest >= 0 ? static_cast<rlim_t>(lowest) : 0;
    setrlimit(RLIMIT_NOFILE, &none);
  }
  ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &m_saved); }
  NoFreeDescriptor(const NoFreeDescriptor&) = delete;
  NoFreeDescriptor& operator=(const NoFreeDescriptor&) = delete;

 private:
  rlimit m_saved;
};
