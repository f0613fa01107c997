#pragma once
// Line-by-line parser of settings texts: "[SECTION]" headers and "KEY = value" lines.
// Blanks and tabs before the "=" (or around a header's name) are ignored; a ';' or '/'
// before the "=" makes a line a comment. A line ends at a NUL, a line feed or a carriage
// return.

#include <cstdint>

// Bytes of the line buffer and of the value buffer.
constexpr uint32_t SETTINGS_LINE_SIZE = 260;
constexpr uint32_t SETTINGS_VALUE_SIZE = 260;

// Copies the line at *cursor into outLine (SETTINGS_LINE_SIZE bytes) with its terminator
// byte, NUL-terminated, and moves the cursor past it. Of a longer line only the first
// SETTINGS_LINE_SIZE - 1 bytes are kept and the rest of it is skipped. False when the text
// ends before a terminator: a last line without one is not delivered.
bool READ_BUFFER(const char* text, uint32_t length, const char** cursor, char* outLine);

// True when line (of lineLength characters) is the header of section.
bool CompareSectionString(const char* section, const char* line, uint32_t lineLength);

// True when line (of lineLength characters) sets key; the index of its "=" is then stored in
// *equalsPosition when that is not null.
bool CompareKeyString(const char* key, const char* line, uint32_t lineLength,
                      uint32_t* equalsPosition);

// Finds the first line setting key after the first header of section and leaves it in
// outLine (SETTINGS_LINE_SIZE bytes), with the index of its "=" in equalsPosition.
bool ParseFromLine(const void* text, uint32_t length, const char* section, const char* key,
                   uint32_t& equalsPosition, char* outLine);

// Copies the value after the "=" at equalsPosition, leading blanks and tabs removed, into
// outValue (SETTINGS_VALUE_SIZE bytes). Always true.
bool GetStringValueFromLine(const char* line, uint32_t equalsPosition, char* outValue);
