#pragma once
// The folders and files of the program: the data folder (resolved once at start-up and
// created when missing), the application folder (the executable's), and the files the
// program keeps in the data folder.

#include <cstdint>
#include <string>

#include "foundation/Types.h"

// The trace log and the hand-over file of the entry table, in the data folder.
extern char trace_file_path[MAX_PATH_LENGTH];
extern char hack_file_path[MAX_PATH_LENGTH];

struct HOST_PATHS {
  char m_szDataFolder[MAX_PATH_LENGTH];         // ends with "/"
  char m_szApplicationFolder[MAX_PATH_LENGTH];  // ends with "/"
  char m_szPackage[MAX_PATH_LENGTH];
};

// The data folder: $BRIVANTA_DATA_DIR if set and not empty, else $XDG_DATA_HOME/Brivanta.data/
// when that is an absolute path, else $HOME/.local/share/Brivanta.data/, with a final "/", of any
// length; empty when none can be named.
std::string eChooseDataFolder();
// "the path of the data folder <folder> is too long: <n> bytes, at most <limit>" when folder is
// longer than a data folder may be (243 bytes, so that the path of each file in it fits
// MAX_PATH_LENGTH); empty when it is not.
std::string eDataFolderTooLong(const std::string& folder);

// The data folder, created with its parents when missing (mode 0700; a folder there keeps its
// own). Fills paths, trace_file_path and
// hack_file_path. RESULT_FAILED, with a line on standard error, when no folder can be named, its
// path is too long or it cannot be made.
int32_t eResolveHostPaths(HOST_PATHS* paths);

// Whether the data folder is no longer there: removed, or moved away, since the start.
bool eDataFolderIsGone(const char* folder);
