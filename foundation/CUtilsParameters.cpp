/*
 * Answers parameter requests without any storage behind them. Numeric and boolean reads hand back
 * the caller's default, while writes and string reads report RESULT_FAILED. The name arguments are
 * ignored, so a value passed to a write is never returned by a later read.
 */
#include "foundation/CUtilsParameters.h"

#include "foundation/Types.h"

// The default doubles as the result, so a caller cannot tell from it that no value was found.
bool CUtilsParameters::ReadBool(const char*, const char*, bool defaultValue) {
  return defaultValue;
}

int32_t CUtilsParameters::WriteBool(const char*, const char*, bool) { return RESULT_FAILED; }

uint8_t CUtilsParameters::ReadByte(const char*, const char*, uint8_t defaultValue) {
  return defaultValue;
}

int32_t CUtilsParameters::WriteByte(const char*, const char*, uint8_t) { return RESULT_FAILED; }

uint16_t CUtilsParameters::ReadShort(const char*, const char*, uint16_t defaultValue) {
  return defaultValue;
}

int32_t CUtilsParameters::WriteShort(const char*, const char*, uint16_t) {
  return RESULT_FAILED;
}

uint32_t CUtilsParameters::ReadLong(const char*, const char*, uint32_t defaultValue) {
  return defaultValue;
}

int32_t CUtilsParameters::WriteLong(const char*, const char*, uint32_t) { return RESULT_FAILED; }

float CUtilsParameters::ReadFloat(const char*, const char*, float defaultValue) {
  return defaultValue;
}

int32_t CUtilsParameters::WriteFloat(const char*, const char*, float) { return RESULT_FAILED; }

double CUtilsParameters::ReadDouble(const char*, const char*, double defaultValue) {
  return defaultValue;
}

int32_t CUtilsParameters::WriteDouble(const char*, const char*, double) {
  return RESULT_FAILED;
}

// Unlike the numeric reads, this does not deliver a default: the output buffer is left untouched,
// so the caller must check the result before using it.
int32_t CUtilsParameters::ReadString(const char*, const char*, const char*, char*, size_t) {
  return RESULT_FAILED;
}

int32_t CUtilsParameters::ReadStringEx(const char*, const char*, const char*, char*, size_t,
                                       const char*) {
  return RESULT_FAILED;
}

int32_t CUtilsParameters::WriteString(const char*, const char*, const char*) {
  return RESULT_FAILED;
}
