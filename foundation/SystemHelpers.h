#pragma once
// Memory, clock, byte-size, string and path helpers.

#include <cstddef>
#include <cstdint>

// Buffer size GetSizeOctets and GetSizeOctetsEx need for their output.
constexpr size_t SIZE_OCTETS_LENGTH = 32;

extern "C" {

// Sets n bytes from p to 0.
void ZeroMemory(void* p, size_t n);

// 1 when p is not null, else 0.
uint32_t SizeMemory(const void* p);

// The calendar time in whole seconds (the calendar clock of Clock.h); seeds the random
// generator.
uint32_t GetTimerCount(void);

// Writes *value as a human-readable size into out (SIZE_OCTETS_LENGTH bytes): "1023 o",
// "4.9 Ko", "146 Ko" with unit 1024. Beyond "To", or with a unit of 1 or less, the full
// value in octets ("%llu o").
void GetSizeOctetsEx(const uint64_t* value, char* out, double unit);
void GetSizeOctets(uint32_t value, char* out, double unit);

// Cuts s at the last occurrence of c and returns that position; null when c does not occur.
char* RemoveLastChar(char* s, char c);

// Removes one final "/" or "\\" from s when s is longer than 1 character; returns the
// length s had before.
uint32_t RemoveLastFileSeparator(char* s);

// The part of path after the last "\\", else after the last "/", else the whole path;
// null for null. Points into path.
const char* GetFileFromPath(const char* path);

// Convert the ASCII letters of s in place; return the length of s.
uint32_t ConvertToLower(char* s);
uint32_t ConvertToUpper(char* s);

}  // extern "C"
