/*
 * Answers typed setting reads by searching the text again on every call. The boolean and numeric
 * reads go through ReadConverted and the string reads through ReadStringEx; both rely on
 * FindValue, which locates the line and extracts its value into a buffer on the caller's stack.
 * Nothing is cached, so reads need no particular order. A missing key yields the caller's default,
 * and only the string reads also report that it was missing.
 */
#include "foundation/CUtilsParametersStatic.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/SettingsParser.h"
#include "foundation/Types.h"

namespace {

// Copies prefix and text into out, at most outSize - 1 characters and terminated; with an
// outSize of 0 nothing is written. A null prefix or text counts as "".
void CopyText(char* out, size_t outSize, const char* prefix, const char* text) {
  if (outSize == 0) return;
  // The prefix takes its space first and the text is cut to what remains: with outSize 8, "data/"
  // and "level" give "data/le".
  std::snprintf(out, outSize, "%s%s", prefix != nullptr ? prefix : "",
                text != nullptr ? text : "");
}

// C atol with the system's 32-bit long: the leading number, saturated to its range.
int32_t ToLong32(const char* value) {
  // Parsing in 64 bits lets the range tests see numbers too big for 32 bits: "3000000000" becomes
  // 2147483647. Text without a leading number gives 0.
  const long long number = std::strtoll(value, nullptr, 10);
  if (number > INT32_MAX) return INT32_MAX;
  if (number < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(number);
}

}  // namespace

CUtilsParametersStatic::CUtilsParametersStatic(const void* text, uint32_t length)
    : m_pText(text), m_dwLength(length) {}

bool CUtilsParametersStatic::FindValue(const char* section, const char* key,
                                       char* value) const {
  char line[SETTINGS_LINE_SIZE];
  uint32_t equalsPosition = 0xFFFFFFFF;
  // The order matters: ParseFromLine fills line and equalsPosition, which GetStringValueFromLine
  // then reads, so the second call runs only after the first succeeds.
  return ParseFromLine(m_pText, m_dwLength, section, key, equalsPosition, line) &&
         GetStringValueFromLine(line, equalsPosition, value);
}

template <typename T, typename Convert>
T CUtilsParametersStatic::ReadConverted(const char* section, const char* key, T defaultValue,
                                        Convert convert) const {
  char value[SETTINGS_VALUE_SIZE];
  // The buffer is uninitialised when the key is missing, so convert runs only on success. A key
  // that is present but not numeric converts to 0 and does not fall back to the default.
  return FindValue(section, key, value) ? convert(value) : defaultValue;
}

// The C conversions read the leading number and ignore what follows (a trailing comment).
bool CUtilsParametersStatic::ReadBool(const char* section, const char* key,
                                      bool defaultValue) {
  // Only a nonzero leading number is true: "2" reads as true, while the word "true" has no number
  // and reads as false.
  return ReadConverted(section, key, defaultValue,
                       [](const char* value) { return ToLong32(value) != 0; });
}

uint8_t CUtilsParametersStatic::ReadByte(const char* section, const char* key,
                                         uint8_t defaultValue) {
  // The cast keeps the low 8 bits instead of clamping: "300" reads as 44 and "-1" as 255.
  return ReadConverted(section, key, defaultValue,
                       [](const char* value) { return static_cast<uint8_t>(ToLong32(value)); });
}

uint16_t CUtilsParametersStatic::ReadShort(const char* section, const char* key,
                                           uint16_t defaultValue) {
  return ReadConverted(section, key, defaultValue, [](const char* value) {
    return static_cast<uint16_t>(ToLong32(value));
  });
}

uint32_t CUtilsParametersStatic::ReadLong(const char* section, const char* key,
                                          uint32_t defaultValue) {
  return ReadConverted(section, key, defaultValue, [](const char* value) {
    // Negative text wraps around: "-1" reads as 4294967295.
    return static_cast<uint32_t>(ToLong32(value));
  });
}

float CUtilsParametersStatic::ReadFloat(const char* section, const char* key,
                                        float defaultValue) {
  return ReadConverted(section, key, defaultValue,
                       [](const char* value) { return static_cast<float>(std::atof(value)); });
}

double CUtilsParametersStatic::ReadDouble(const char* section, const char* key,
                                          double defaultValue) {
  return ReadConverted(section, key, defaultValue,
                       [](const char* value) { return std::atof(value); });
}

int32_t CUtilsParametersStatic::ReadString(const char* section, const char* key,
                                           const char* defaultValue, char* out,
                                           size_t outSize) {
  return ReadStringEx(section, key, defaultValue, out, outSize, nullptr);
}

int32_t CUtilsParametersStatic::ReadStringEx(const char* section, const char* key,
                                             const char* defaultValue, char* out,
                                             size_t outSize, const char* prefix) {
  char value[SETTINGS_VALUE_SIZE];
  const bool found = FindValue(section, key, value);
  // The default gets the prefix too, so out is filled even when the result is RESULT_FAILED.
  CopyText(out, outSize, prefix, found ? value : defaultValue);
  return found ? RESULT_OK : RESULT_FAILED;
}
