#pragma once
// Fixed-width integer types and the engine's result codes.

#include <cstddef>
#include <cstdint>

// Every fallible operation returns 0 on success and RESULT_FAILED on failure; callers test < 0.
constexpr int32_t RESULT_OK = 0;
constexpr int32_t RESULT_FAILED = static_cast<int32_t>(0x80000001u);

// Buffer size of names and paths throughout the engine (259 characters and a terminator).
constexpr size_t MAX_PATH_LENGTH = 260;
