#pragma once
// Thin wrappers around the C standard file functions: same roles, same results; and the safe
// replacement of a whole file.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Seek origins.
constexpr int32_t FILE_SEEK_SET = 0;
constexpr int32_t FILE_SEEK_CUR = 1;
constexpr int32_t FILE_SEEK_END = 2;

FILE* FileOpen(const char* path, const char* mode);
int32_t FileClose(FILE* file);
size_t FileRead(void* buffer, size_t size, size_t count, FILE* file);
size_t FileWrite(const void* data, size_t size, size_t count, FILE* file);
// 64-bit offsets: 0 on success, -1 on failure (fseeko).
int32_t FileSeek(FILE* file, int64_t offset, int32_t origin);
// Current position, -1 on failure (ftello).
int64_t FileTell(FILE* file);
char* FileGets(char* buffer, int32_t size, FILE* file);
int32_t FileFlush(FILE* file);
// Formatted write; the number of characters written, negative on failure (fprintf).
int32_t FilePrint(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Size of an open file, which is left at its start; false when it cannot be told or does not
// fit 32 bits.
bool FileLength(FILE* file, uint32_t* size);

// Replaces the file at path (at most MAX_PATH_LENGTH long) safely: write fills "path.tmp"
// (true when every write succeeded), which is then flushed, synced, closed and renamed over
// path. On any failure the temporary file is removed, path is left as it was and the result is
// RESULT_FAILED.
int32_t FileReplace(const char* path, bool (*write)(FILE* file, const void* context),
                    const void* context);
