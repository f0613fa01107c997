#pragma once
// Settings reader over a text held in memory. The text is neither copied nor owned and must
// outlive the reader; every read scans it from the start. Writes are refused (the base
// versions).

#include <cstddef>
#include <cstdint>

#include "foundation/CUtilsParameters.h"

class CUtilsParametersStatic : public CUtilsParameters {
 public:
  // length: bytes of text, a terminating NUL not counted.
  CUtilsParametersStatic(const void* text, uint32_t length);
  ~CUtilsParametersStatic() override = default;

  bool ReadBool(const char* section, const char* key, bool defaultValue) override;
  uint8_t ReadByte(const char* section, const char* key, uint8_t defaultValue) override;
  uint16_t ReadShort(const char* section, const char* key, uint16_t defaultValue) override;
  uint32_t ReadLong(const char* section, const char* key, uint32_t defaultValue) override;
  float ReadFloat(const char* section, const char* key, float defaultValue) override;
  double ReadDouble(const char* section, const char* key, double defaultValue) override;
  int32_t ReadString(const char* section, const char* key, const char* defaultValue, char* out,
                     size_t outSize) override;
  int32_t ReadStringEx(const char* section, const char* key, const char* defaultValue,
                       char* out, size_t outSize, const char* prefix) override;

 private:
  // Finds the key and copies its value text into value (SETTINGS_VALUE_SIZE bytes).
  bool FindValue(const char* section, const char* key, char* value) const;
  // convert(value text) when the key is found, else the default.
  template <typename T, typename Convert>
  T ReadConverted(const char* section, const char* key, T defaultValue, Convert convert) const;

  const void* m_pText;
  uint32_t m_dwLength;
};
