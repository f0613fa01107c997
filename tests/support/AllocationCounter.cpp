#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bCounting(false);
std::atomic<size_t> g_allocations(0);

void CountOne() {
  if (g_bCounting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

// The linker sends the binary's calls of each allocating function to its __wrap_ twin here,
// and __real_ reaches the allocator in place (the C library's, or the sanitizer's).
#define BRIVANTA_COUNTED(result, name, params, args) \
  result __real_##name params;                       \
  result __wrap_##name params {                      \
    CountOne();                                      \
    return __real_##name args;                       \
  }

extern "C" {

BRIVANTA_COUNTED(void*, malloc, (size_t size), (size))
BRIVANTA_COUNTED(void*, calloc, (size_t count, size_t size), (count, size))
BRIVANTA_COUNTED(void*, realloc, (void* p, size_t size), (p, size))
BRIVANTA_COUNTED(void*, reallocarray, (void* p, size_t count, size_t size), (p, count, size))
BRIVANTA_COUNTED(int, posix_memalign, (void** p, size_t alignment, size_t size),
                 (p, alignment, size))
BRIVANTA_COUNTED(void*, aligned_alloc, (size_t alignment, size_t size), (alignment, size))
BRIVANTA_COUNTED(void*, memalign, (size_t alignment, size_t size), (alignment, size))
BRIVANTA_COUNTED(void*, valloc, (size_t size), (size))
BRIVANTA_COUNTED(char*, strdup, (const char* text), (text))
BRIVANTA_COUNTED(char*, strndup, (const char* text, size_t size), (text, size))

}  // extern "C"

#undef BRIVANTA_COUNTED

// Every operator new of the process, whichever library calls it, allocates with the counted
// malloc above. The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  if (void* const p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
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
