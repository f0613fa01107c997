#pragma once
// Ends a fuzz run where a property of its target fails, naming the target and the property.

#include <cstdio>

inline void FuzzCheck(const char* target, bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "%s: %s\n", target, what);
  __builtin_trap();
}
