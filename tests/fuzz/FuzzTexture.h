#pragma once
// Runs one fuzzed image through a texture's memory reader and, as a package entry with another
// entry behind it, through its package reader.

#include <cstddef>
#include <cstdint>

void FuzzImage(const uint8_t* data, size_t size, const char* name);
