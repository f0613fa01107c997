/*
 * Builds, saves and loads a list of named byte blocks. Add grows the list under the prefix rule,
 * Write puts the entries out in list order, and Read parses a whole file in memory before it
 * touches the list. Both directions use the little-endian helpers, so the byte order does not
 * depend on the machine.
 */
#include "tools/CResPackage.h"

#include <cstdio>
#include <strings.h>

#include "foundation/LittleEndian.h"
#include "foundation/ResPacker.h"
#include "foundation/Types.h"

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  LeWriteU32(bytes, value);
  out.insert(out.end(), bytes, bytes + sizeof(bytes));
}

// fread returns 0 both at the end of the file and on an error, so ferror decides between them.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t block[65536];
  size_t got = 0;
  while ((got = fread(block, 1, sizeof(block), file)) > 0) {
    bytes.insert(bytes.end(), block, block + got);
  }
  const bool ok = ferror(file) == 0;
  fclose(file);
  return ok;
}

}  // namespace

int32_t CResPackage::Add(const std::string& name, std::vector<uint8_t> data) {
  if (name.empty() || name.size() > RES_PACKER_MAX_NAME) return RESULT_FAILED;
  for (const PACKAGE_ENTRY& entry : m_entries) {
    // Only the new name's length is compared: after "abc.png", "ABC" is refused, while "abc.png2"
    // is accepted because the earlier name ends first.
    if (strncasecmp(entry.m_name.c_str(), name.c_str(), name.size()) == 0) return RESULT_FAILED;
  }
  m_entries.push_back(PACKAGE_ENTRY{name, std::move(data)});
  return RESULT_OK;
}

int32_t CResPackage::Write(const std::string& path) const {
  const std::string temporary = path + ".part";
  FILE* file = fopen(temporary.c_str(), "wb");
  if (file == nullptr) return RESULT_FAILED;
  bool ok = true;
  for (const PACKAGE_ENTRY& entry : m_entries) {
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(entry.m_data.size()));
    PutU32(header, static_cast<uint32_t>(entry.m_name.size()));
    ok = ok && fwrite(header.data(), 1, header.size(), file) == header.size();
    ok = ok && fwrite(entry.m_name.data(), 1, entry.m_name.size(), file) == entry.m_name.size();
    ok = ok && fwrite(entry.m_data.data(), 1, entry.m_data.size(), file) == entry.m_data.size();
  }
  // fclose stands first so that the file is closed even after a failed write; it also reports
  // errors from flushing buffered data.
  ok = fclose(file) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) remove(temporary.c_str());
  return ok ? RESULT_OK : RESULT_FAILED;
}

int32_t CResPackage::Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(path, bytes)) return RESULT_FAILED;
  std::vector<PACKAGE_ENTRY> entries;
  size_t at = 0;
  while (at < bytes.size()) {
    // at never exceeds bytes.size() here, so the subtraction cannot wrap below zero.
    if (bytes.size() - at < 8) return RESULT_FAILED;
    const uint32_t size = LeReadU32(&bytes[at]);
    const uint32_t length = LeReadU32(&bytes[at + 4]);
    at += 8;
    if (length > RES_PACKER_MAX_NAME || bytes.size() - at < length) return RESULT_FAILED;
    const auto name = bytes.begin() + at;
    const auto data = name + length;
    at += length;
    if (bytes.size() - at < size) return RESULT_FAILED;
    entries.push_back(
        PACKAGE_ENTRY{std::string(name, data), std::vector<uint8_t>(data, data + size)});
    at += size;
  }
  // Reached only when the whole file has parsed, so a failure keeps the old entries; an empty file
  // gives an empty list.
  m_entries.swap(entries);
  return RESULT_OK;
}
