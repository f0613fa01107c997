#pragma once
// Thin wrappers around the C standard file functions: same roles, same results; the opening of
// files that come from outside the program; and the safe replacement of a whole file.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Seek origins.
constexpr int32_t FILE_SEEK_SET = 0;
constexpr int32_t FILE_SEEK_CUR = 1;
constexpr int32_t FILE_SEEK_END = 2;

FILE* FileOpen(const char* path, const char* mode);
// Opens a file the program does not own (the data folder's files, the log, the package) as
// FileOpen does with mode "r", "w" or "a" (each with or without "b"), but only a regular file
// (a link is followed), and never waits on a pipe or a device. nullptr on failure, errno then
// ENOENT when there is no such file, another value (EINVAL for a pipe, a device or a folder)
// when it exists but is refused or cannot be opened.
FILE* FileOpenRegular(const char* path, const char* mode);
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
// Bytes an open file really holds: its size on disk (0 for a pipe or a device, whatever they
// deliver), or the end of a stream in memory; -1 when it cannot be told. The position is kept.
int64_t FileRealSize(FILE* file);

// Replaces the file at path (at most MAX_PATH_LENGTH long) safely. A link is kept: the file at
// the end of its chain is replaced, when it is a regular file or missing. write fills a new
// temporary file beside that file (named after it, ".tmp." and six unique letters or digits;
// true when every write succeeded), which takes the old file's permissions (a new file's under
// the process's mask, left as it is, when there is none) and is then flushed, synced, closed
// and renamed over it. The temporary stays locked (flock) until then; before it is made and
// after the rename, the temporaries that replacements of the same file left when they were cut
// short are removed, never one still locked by its writer. On any failure the temporary file is
// removed, the file is left as it was and the result is RESULT_FAILED.
int32_t FileReplace(const char* path, bool (*write)(FILE* file, const void* context),
                    const void* context);
