// libFuzzer target: the settings parser and both settings readers over a fuzzed text. The input
// is "SECTION\0KEY\0PREFIX\0" and the text (a part left out is empty); the text is copied into a
// buffer of its exact length, so that a read past its end is reported.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CUtilsParametersStatic.h"
#include "foundation/SettingsParser.h"
#include "foundation/Types.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Output buffer sizes of the string reads: none, the smallest, short and longer than a value.
constexpr size_t OUT_SIZES[] = {0, 1, 9, SETTINGS_VALUE_SIZE + 40};

constexpr char TARGET[] = "settings";

// The next NUL-terminated part of the input at *at; what is left when no NUL follows.
std::string TakePart(const uint8_t* data, size_t size, size_t* at) {
  const uint8_t* const begin = data + *at;
  const void* const nul = memchr(begin, 0, size - *at);
  const size_t length = nul ? static_cast<const uint8_t*>(nul) - begin : size - *at;
  *at += nul ? length + 1 : length;
  return std::string(reinterpret_cast<const char*>(begin), length);
}

// The string reads: terminated within their buffer (an exact heap block), the prefixed one the
// prefix and the value cut to fit; found exactly when the key is.
void CheckStrings(CUtilsParameters* reader, const std::string& section, const std::string& key,
                  const std::string& prefix, bool found, const std::string& value) {
  for (size_t outSize : OUT_SIZES) {
    const std::unique_ptr<char[]> out(new char[outSize + 1]);
    out[outSize] = '\x7F';
    const int32_t plain =
        reader->ReadString(section.c_str(), key.c_str(), "default", out.get(), outSize);
    FuzzCheck(TARGET, (plain >= 0) == found, "ReadString found a different key");
    FuzzCheck(TARGET, out[outSize] == '\x7F', "ReadString wrote past its buffer");
    if (outSize == 0) continue;
    FuzzCheck(TARGET, strnlen(out.get(), outSize) < outSize, "ReadString left no terminator");
    reader->ReadStringEx(section.c_str(), key.c_str(), "default", out.get(), outSize,
                         prefix.c_str());
    const std::string expected = (prefix + (found ? value : "default")).substr(0, outSize - 1);
    FuzzCheck(TARGET, out.get() == expected, "ReadStringEx is not the prefix and the value");
  }
}

// The typed reads: the defaults when the key is missing, else one value whatever the default,
// all of them read from the same number.
void CheckNumbers(CUtilsParameters* reader, const char* section, const char* key, bool found) {
  const uint32_t number = reader->ReadLong(section, key, 0x12345678u);
  const uint32_t again = reader->ReadLong(section, key, 0x9ABCDEF0u);
  FuzzCheck(TARGET, found ? number == again : number == 0x12345678u && again == 0x9ABCDEF0u,
            "ReadLong");
  const bool on = reader->ReadBool(section, key, true);
  const bool off = reader->ReadBool(section, key, false);
  FuzzCheck(TARGET, found ? on == off && on == (number != 0) : on && !off, "ReadBool");
  const uint8_t byte = reader->ReadByte(section, key, 7);
  FuzzCheck(TARGET, found ? byte == static_cast<uint8_t>(number) : byte == 7, "ReadByte");
  const uint16_t word = reader->ReadShort(section, key, 7000);
  FuzzCheck(TARGET, found ? word == static_cast<uint16_t>(number) : word == 7000, "ReadShort");
  const double real = reader->ReadDouble(section, key, 0.5);
  const float single = reader->ReadFloat(section, key, 0.25f);
  if (!found) {
    FuzzCheck(TARGET, real == 0.5 && single == 0.25f, "ReadDouble or ReadFloat without the key");
  } else if (!std::isnan(real)) {
    FuzzCheck(TARGET, single == static_cast<float>(real), "ReadFloat and ReadDouble differ");
  }
}

// The line parser over the whole text: every line terminated in its buffer, every key line's
// "=" inside it.
void CheckLines(const char* text, uint32_t length, const std::string& section,
                const std::string& key) {
  const char* cursor = text;
  char line[SETTINGS_LINE_SIZE + 1];
  line[SETTINGS_LINE_SIZE] = '\x7F';
  while (READ_BUFFER(text, length, &cursor, line)) {
    FuzzCheck(TARGET, line[SETTINGS_LINE_SIZE] == '\x7F', "READ_BUFFER wrote past its line");
    const uint32_t n = static_cast<uint32_t>(strnlen(line, SETTINGS_LINE_SIZE));
    FuzzCheck(TARGET, n < SETTINGS_LINE_SIZE, "READ_BUFFER left no terminator");
    CompareSectionString(section.c_str(), line, n);
    uint32_t equals = 0;
    if (CompareKeyString(key.c_str(), line, n, &equals)) {
      FuzzCheck(TARGET, equals < n && line[equals] == '=', "CompareKeyString put the = elsewhere");
      char value[SETTINGS_VALUE_SIZE];
      GetStringValueFromLine(line, equals, value);
    }
  }
  FuzzCheck(TARGET, cursor == text + length, "READ_BUFFER stopped before the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  const std::string section = TakePart(data, size, &at);
  const std::string key = TakePart(data, size, &at);
  const std::string prefix = TakePart(data, size, &at);
  const std::vector<char> text(data + at, data + size);
  const uint32_t length = static_cast<uint32_t>(text.size());

  CheckLines(text.data(), length, section, key);
  CUtilsParametersStatic reader(text.data(), length);
  char value[SETTINGS_VALUE_SIZE + 1];
  const bool found = reader.ReadString(section.c_str(), key.c_str(), "", value, sizeof(value)) >= 0;
  FuzzCheck(TARGET, !found || strlen(value) < SETTINGS_VALUE_SIZE,
            "a value longer than its buffer");
  CheckStrings(&reader, section, key, prefix, found, value);
  CheckNumbers(&reader, section.c_str(), key.c_str(), found);

  // The base reader finds nothing.
  CUtilsParameters none;
  FuzzCheck(TARGET,
            none.ReadString(section.c_str(), key.c_str(), "", value, sizeof(value)) < 0 &&
                none.ReadStringEx(section.c_str(), key.c_str(), "", value, sizeof(value),
                                  prefix.c_str()) < 0,
            "the base reader found a key");
  CheckNumbers(&none, section.c_str(), key.c_str(), false);
  return 0;
}
