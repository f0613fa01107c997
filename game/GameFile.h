#pragma once
// Reading and replacing the game's small files in the data folder.

#include <cstddef>
#include <cstdint>

// Reads at most capacity bytes of the file at path into buffer and their count into size.
// RESULT_FAILED when the file cannot be opened or read. *unreadable is always set: true when
// the file is there (or could not be told missing) but cannot be opened or read, false when it
// was read or is missing.
int32_t ReadGameFile(const char* path, uint8_t* buffer, size_t capacity, size_t* size,
                     bool* unreadable);

// Replaces the file at path with size bytes of data: they are written to a new temporary in
// the same folder, flushed to the disk and closed, every step checked, then renamed over
// path. On any failure the temporary file is removed, the old file stays as it was and the
// result is RESULT_FAILED.
int32_t ReplaceGameFile(const char* path, const uint8_t* data, size_t size);
