#pragma once
// The hand-over file "reserved": the entry table's address as decimal digits, written by
// main and read back by the application and its view. The number read is only compared with
// the address of the process's own table; it is never used as a pointer.

#include <cstdint>

// Writes value in decimal, zero-padded to at least eight digits, every digit, no line end, into a
// file readable and writable by its user alone (mode 0600). Nothing when the file cannot be
// written.
void iphone_set_hack(const char* path, uintptr_t value);
// The same; whether the file was opened, written and closed.
bool eWriteHandOver(const char* path, uintptr_t value);

// The number the file holds: digits only over its whole length (at most 20, no sign, no
// blank, no line end). 0 when the file is missing, empty, holds anything else or overflows.
uintptr_t iphone_get_hack(const char* path);
