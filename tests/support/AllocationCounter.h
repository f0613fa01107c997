#pragma once
// Counts the operator new calls of the process while a span of a test runs. Its source
// replaces the global operator new, so it is linked only into test binaries of their own.

#include <cstddef>
#include <functional>

// Runs span and answers how many operator new calls (every form) it made.
size_t CountAllocations(const std::function<void()>& span);
