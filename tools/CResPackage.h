#pragma once
// The resource package file: a headerless sequence of entries {u32 data size, u32 name
// length, name, data}, little-endian, read by eGetResPacker.

#include <cstdint>
#include <string>
#include <vector>

struct PACKAGE_ENTRY {
  std::string m_name;
  std::vector<uint8_t> m_data;
};

class CResPackage {
 public:
  // Appends an entry. Refused (RESULT_FAILED) when the name is empty, longer than 259
  // characters, or when an earlier entry's name starts with it, ASCII case ignored: the
  // lookup takes the first entry whose name starts with the one asked for, so such an entry
  // could never be reached.
  int32_t Add(const std::string& name, std::vector<uint8_t> data);

  const std::vector<PACKAGE_ENTRY>& Entries() const { return m_entries; }

  // Writes the package through a temporary file renamed over path, so a failed run leaves no
  // partial package behind.
  int32_t Write(const std::string& path) const;

  // Replaces the entries with those of the package at path; RESULT_FAILED for a file that
  // cannot be read or whose last entry is cut short.
  int32_t Read(const std::string& path);

 private:
  std::vector<PACKAGE_ENTRY> m_entries;
};
