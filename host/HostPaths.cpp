#include "host/HostPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/platform/NonEmptyEnv.h"

char trace_file_path[MAX_PATH_LENGTH];
char hack_file_path[MAX_PATH_LENGTH];

namespace {

constexpr char DATA_FOLDER_NAME[] = "Brivanta.data/";
constexpr char TRACE_FILE_NAME[] = "log.txt";
constexpr char HACK_FILE_NAME[] = "reserved";
constexpr char PACKAGE_FILE_NAME[] = "Brivanta.res.pak";

// printf into out; false when it does not fit.
template <typename... Args>
bool Format(char (&out)[MAX_PATH_LENGTH], const char* format, Args... args) {
  const int length = snprintf(out, sizeof(out), format, args...);
  return length > 0 && static_cast<size_t>(length) < sizeof(out);
}

// mkdir -p of a folder path ending with "/".
bool MakeFolders(const char* folder) {
  char partial[MAX_PATH_LENGTH];
  for (size_t i = 1; folder[i] != '\0'; i++) {
    if (folder[i] != '/') continue;
    memcpy(partial, folder, i);
    partial[i] = '\0';
    if (mkdir(partial, 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  if (stat(folder, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

// The folder of the running executable, with its final "/".
bool ApplicationFolder(char (&folder)[MAX_PATH_LENGTH]) {
  const ssize_t length = readlink("/proc/self/exe", folder, sizeof(folder) - 1);
  if (length <= 0) return false;
  folder[length] = '\0';
  char* const slash = strrchr(folder, '/');
  if (!slash) return false;
  slash[1] = '\0';
  return true;
}

}  // namespace

bool eChooseDataFolder(char (&folder)[MAX_PATH_LENGTH]) {
  if (const char* own = NonEmptyEnv("BRIVANTA_DATA_DIR")) {
    const size_t length = strlen(own);
    return Format(folder, "%s%s", own, own[length - 1] == '/' ? "" : "/");
  }
  // A relative XDG_DATA_HOME is invalid: it is ignored.
  const char* const xdg = NonEmptyEnv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return Format(folder, "%s/%s", xdg, DATA_FOLDER_NAME);
  const char* const home = NonEmptyEnv("HOME");
  return home && Format(folder, "%s/.local/share/%s", home, DATA_FOLDER_NAME);
}

int32_t eResolveHostPaths(HOST_PATHS* paths) {
  char(&data)[MAX_PATH_LENGTH] = paths->m_szDataFolder;
  if (!eChooseDataFolder(data)) {
    fprintf(stderr, "brivanta: no data folder: set BRIVANTA_DATA_DIR or HOME\n");
    return RESULT_FAILED;
  }
  if (!MakeFolders(data)) {
    fprintf(stderr, "brivanta: the data folder %s cannot be created: %s\n", data, strerror(errno));
    return RESULT_FAILED;
  }
  if (!Format(trace_file_path, "%s%s", data, TRACE_FILE_NAME) ||
      !Format(hack_file_path, "%s%s", data, HACK_FILE_NAME) ||
      !Format(paths->m_szPackage, "%s%s", data, PACKAGE_FILE_NAME)) {
    fprintf(stderr, "brivanta: the path of the data folder %s is too long\n", data);
    return RESULT_FAILED;
  }
  if (!ApplicationFolder(paths->m_szApplicationFolder)) {
    fprintf(stderr, "brivanta: the folder of the program cannot be found\n");
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
