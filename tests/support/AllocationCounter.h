#pragma once
// Counts allocations while a span of a test runs: every operator new of the process, and every
// call of the C allocator (malloc, calloc, realloc, reallocarray, the aligned forms, strdup,
// strndup) made by the binary's own code, from any thread. Its source replaces the global
// operator new and its library wraps those functions at link time, so it is linked only into
// test binaries of their own. Calls made inside shared libraries (Mesa, libpng) are not seen.

#include <cstddef>
#include <functional>

// Runs span and answers how many allocations it made.
size_t CountAllocations(const std::function<void()>& span);
