/*
 * Looks the variable up with getenv and returns its storage, which callers must not free.
 */
#include "host/platform/NonEmptyEnv.h"

#include <cstdlib>

const char* NonEmptyEnv(const char* name) {
  const char* const value = getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}
