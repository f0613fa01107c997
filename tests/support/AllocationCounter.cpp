/*
 * Puts malloc and free behind the global new and delete, and counts allocations while a flag is
 * up, which CountAllocations raises only around its span.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

bool g_bCounting = false;
size_t g_allocations = 0;

}  // namespace

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  if (g_bCounting) g_allocations++;
  // malloc(0) may answer null, which would make a zero-size new throw; asking for 1 byte avoids
  // that.
  if (void* const p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Leaves the counting to the form it calls, so one new[] adds 1, not 2.
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (g_bCounting) g_allocations++;
  return malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

#pragma GCC diagnostic pop

size_t CountAllocations(const std::function<void()>& span) {
  // Spans of 3 and then 2 allocations answer 3 and 2, not 3 and 5.
  g_allocations = 0;
  g_bCounting = true;
  span();
  g_bCounting = false;
  return g_allocations;
}
