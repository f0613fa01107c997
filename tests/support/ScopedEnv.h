#pragma once
// Sets or clears one environment variable for the life of the object.

#include <cstdlib>
#include <string>

class ScopedEnv {
 public:
  // value: null clears the variable.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* const old = getenv(name);
    m_bHad = old != nullptr;
    if (old) m_old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_bHad) {
      setenv(m_name, m_old.c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::string m_old;
  bool m_bHad;
};
