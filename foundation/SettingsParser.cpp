/*
 * Finds a key's value in a settings text held in memory. ParseFromLine copies out one line at a
 * time, first looking for the section header and then for the key, and leaves the matching line
 * and the position of its "=" with the caller. GetStringValueFromLine takes the value from those
 * two, so it must follow a successful search.
 */
#include "foundation/SettingsParser.h"

#include <cstring>

namespace {

bool IsLineEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Index of the last character of a line of n characters that comes before its terminator;
// -1 when nothing does.
int64_t LastCharIndex(const char* line, uint32_t n) {
  // Accepts n as the length or as the last index. For "A=1" and a newline, n = 4 starts on the NUL
  // and the result is 2.
  int64_t last = n;
  if (line[last] == '\0') --last;
  if (last >= 0 && line[last] == '\n') --last;
  if (last >= 0 && line[last] == '\r') --last;
  return last;
}

}  // namespace

bool READ_BUFFER(const char* text, uint32_t length, const char** cursor, char* outLine) {
  if (cursor == nullptr || *cursor == nullptr) return false;
  const char* const end = text + length;
  uint32_t kept = 0;
  while (*cursor < end) {
    const char c = *(*cursor)++;
    // Characters beyond the buffer are dropped but still consumed, so the next call starts on a
    // new line and not in the rest of this one.
    if (kept < SETTINGS_LINE_SIZE - 1) {
      outLine[kept++] = c;
    }
    if (IsLineEnd(c)) {
      outLine[kept] = '\0';
      return true;
    }
  }
  return false;
}

bool CompareSectionString(const char* section, const char* line, uint32_t lineLength) {
  const size_t nameLength = std::strlen(section);
  if (lineLength < nameLength || lineLength <= 2 || nameLength == 0) return false;
  const int64_t last = LastCharIndex(line, lineLength);
  size_t matched = 0;
  bool open = false;
  for (int64_t i = 0; i <= last; ++i) {
    const char c = line[i];
    if (IsBlank(c)) continue;
    if (c == '[') {
      open = true;
    } else if (c == ']') {
      // Blanks were skipped, so "[ WORLD ]" matches WORLD; text after the bracket is ignored. In
      // "[WORLDS]" the S meets the name's NUL and fails below.
      return matched == nameLength;
    } else if (!open || c != section[matched]) {
      return false;
    } else {
      ++matched;
    }
  }
  return false;
}

bool CompareKeyString(const char* key, const char* line, uint32_t lineLength,
                      uint32_t* equalsPosition) {
  const size_t keyLength = std::strlen(key);
  if (lineLength < keyLength || lineLength <= 1 || keyLength == 0) return false;
  const int64_t last = LastCharIndex(line, lineLength);
  size_t matched = 0;
  for (int64_t i = 0; i <= last; ++i) {
    const char c = line[i];
    if (IsBlank(c)) continue;
    if (c == '=') {
      // Stored before the key is known to match, so the position means something only when the
      // result is true.
      if (equalsPosition != nullptr) *equalsPosition = static_cast<uint32_t>(i);
      return matched == keyLength;
    }
    if (c == ';' || c == '/' || c != key[matched]) return false;
    ++matched;
  }
  return false;
}

bool ParseFromLine(const void* text, uint32_t length, const char* section, const char* key,
                   uint32_t& equalsPosition, char* outLine) {
  const char* const begin = static_cast<const char*>(text);
  const char* cursor = begin;
  bool inSection = false;
  while (READ_BUFFER(begin, length, &cursor, outLine)) {
    // A CR LF pair ends two lines, the second holding just the LF; it is skipped here.
    if (outLine[0] == '\n' || outLine[0] == '\r') continue;
    const uint32_t n = static_cast<uint32_t>(std::strlen(outLine));
    if (!inSection) {
      inSection = CompareSectionString(section, outLine, n);
    } else if (CompareKeyString(key, outLine, n, &equalsPosition)) {
      return true;
    }
  }
  return false;
}

bool GetStringValueFromLine(const char* line, uint32_t equalsPosition, char* outValue) {
  const char* source = line + equalsPosition + 1;
  while (IsBlank(*source)) ++source;
  // Blanks before the value are gone, those after it are kept. outValue has no bound here: it must
  // hold the rest of the line and a NUL.
  uint32_t copied = 0;
  while (!IsLineEnd(*source)) outValue[copied++] = *source++;
  outValue[copied] = '\0';
  return true;
}
