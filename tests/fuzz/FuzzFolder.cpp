/*
 * Creates one temporary folder on the first call, in /dev/shm if that is a directory, and removes
 * it with its contents at normal exit.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace {

class CFolder {
 public:
  CFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "brivanta-fuzz-XXXXXX").string();
    // On failure the path stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~CFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  std::string m_path;
};

}  // namespace

const std::string& FuzzFolder() {
  static const CFolder folder;
  return folder.m_path;
}
