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
constexpr char PACKAGE_FILE_NAME[] = "Brivanta.res.pak";  // the longest name in the folder
static_assert(sizeof(TRACE_FILE_NAME) < sizeof(PACKAGE_FILE_NAME) &&
                  sizeof(HACK_FILE_NAME) < sizeof(PACKAGE_FILE_NAME),
              "the package has the longest name");

// The folders made for the data folder, its parents too (the XDG base directory rules' mode):
// their user's alone.
constexpr mode_t NEW_FOLDER_MODE = 0700;

// A data folder's longest path, its final "/" included: the path of each file in it fits.
constexpr size_t MAX_DATA_FOLDER_LENGTH = MAX_PATH_LENGTH - sizeof(PACKAGE_FILE_NAME);

// Copies path, which the data folder's limit lets fit, into out; out.
const char* Copy(char (&out)[MAX_PATH_LENGTH], const std::string& path) {
  snprintf(out, sizeof(out), "%s", path.c_str());
  return out;
}

// mkdir -p of a folder path ending with "/"; the folders made are private, those there keep
// their mode.
bool MakeFolders(const char* folder) {
  char partial[MAX_PATH_LENGTH];
  for (size_t i = 1; folder[i] != '\0'; i++) {
    if (folder[i] != '/') continue;
    memcpy(partial, folder, i);
    partial[i] = '\0';
    if (mkdir(partial, NEW_FOLDER_MODE) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  if (stat(folder, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

// The folder of the running executable, with its final "/".
bool ApplicationFolder(char (&folder)[MAX_PATH_LENGTH]) {
  // readlink adds no final zero; one byte is kept free for it.
  const ssize_t length = readlink("/proc/self/exe", folder, sizeof(folder) - 1);
  if (length <= 0) return false;
  folder[length] = '\0';
  char* const slash = strrchr(folder, '/');
  if (!slash) return false;
  slash[1] = '\0';
  return true;
}

}  // namespace

std::string eChooseDataFolder() {
  if (const char* own = NonEmptyEnv("BRIVANTA_DATA_DIR")) {
    const std::string folder = own;
    return folder.back() == '/' ? folder : folder + "/";
  }
  // A relative XDG_DATA_HOME is invalid: it is ignored.
  const char* const xdg = NonEmptyEnv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + DATA_FOLDER_NAME;
  const char* const home = NonEmptyEnv("HOME");
  return home ? std::string(home) + "/.local/share/" + DATA_FOLDER_NAME : std::string();
}

std::string eDataFolderTooLong(const std::string& folder) {
  if (folder.size() <= MAX_DATA_FOLDER_LENGTH) return std::string();
  return "the path of the data folder " + folder +
         " is too long: " + std::to_string(folder.size()) + " bytes, at most " +
         std::to_string(MAX_DATA_FOLDER_LENGTH);
}

int32_t eResolveHostPaths(HOST_PATHS* paths) {
  const std::string chosen = eChooseDataFolder();
  if (chosen.empty()) {
    fprintf(stderr, "brivanta: no data folder: set BRIVANTA_DATA_DIR or HOME\n");
    return RESULT_FAILED;
  }
  const std::string tooLong = eDataFolderTooLong(chosen);
  if (!tooLong.empty()) {
    fprintf(stderr, "brivanta: %s\n", tooLong.c_str());
    return RESULT_FAILED;
  }
  const char* const data = Copy(paths->m_szDataFolder, chosen);
  if (!MakeFolders(data)) {
    fprintf(stderr, "brivanta: the data folder %s cannot be created: %s\n", data, strerror(errno));
    return RESULT_FAILED;
  }
  Copy(trace_file_path, chosen + TRACE_FILE_NAME);
  Copy(hack_file_path, chosen + HACK_FILE_NAME);
  Copy(paths->m_szPackage, chosen + PACKAGE_FILE_NAME);
  if (!ApplicationFolder(paths->m_szApplicationFolder)) {
    fprintf(stderr, "brivanta: the folder of the program cannot be found\n");
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

bool eDataFolderIsGone(const char* folder) {
  // The folder's path ends with "/": a file in its place is ENOTDIR too.
  struct stat info;
  return stat(folder, &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}
