#pragma once
// Settings reader interface: typed reads and writes of key-value settings grouped in
// sections. The base versions read every key as its default and refuse every write.

#include <cstddef>
#include <cstdint>

class CUtilsParameters {
 public:
  CUtilsParameters() = default;
  virtual ~CUtilsParameters() = default;

  virtual bool ReadBool(const char* section, const char* key, bool defaultValue);
  virtual int32_t WriteBool(const char* section, const char* key, bool value);
  virtual uint8_t ReadByte(const char* section, const char* key, uint8_t defaultValue);
  virtual int32_t WriteByte(const char* section, const char* key, uint8_t value);
  virtual uint16_t ReadShort(const char* section, const char* key, uint16_t defaultValue);
  virtual int32_t WriteShort(const char* section, const char* key, uint16_t value);
  virtual uint32_t ReadLong(const char* section, const char* key, uint32_t defaultValue);
  virtual int32_t WriteLong(const char* section, const char* key, uint32_t value);
  virtual float ReadFloat(const char* section, const char* key, float defaultValue);
  virtual int32_t WriteFloat(const char* section, const char* key, float value);
  virtual double ReadDouble(const char* section, const char* key, double defaultValue);
  virtual int32_t WriteDouble(const char* section, const char* key, double value);
  // Copies the value (or, when the key is missing, the default) into out, at most
  // outSize - 1 characters and terminated. RESULT_OK when the key was found.
  virtual int32_t ReadString(const char* section, const char* key, const char* defaultValue,
                             char* out, size_t outSize);
  // As ReadString, with a non-null prefix put in front of the copied text.
  virtual int32_t ReadStringEx(const char* section, const char* key, const char* defaultValue,
                               char* out, size_t outSize, const char* prefix);
  virtual int32_t WriteString(const char* section, const char* key, const char* value);
};
