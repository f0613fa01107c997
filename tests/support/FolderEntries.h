#pragma once
// The names a folder holds, and the temporary files replacements of a file leave beside it.

#include <filesystem>
#include <set>
#include <string>

inline std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Whether a temporary file of a replacement of the file at path lies beside it.
inline bool HoldsTemporaryOf(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string prefix = file.filename().string() + ".tmp";
  for (const std::string& name : FolderEntries(file.parent_path().string())) {
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}
