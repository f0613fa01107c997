#pragma once
// Runs the built program as a child process in a data folder of its own and reads back what
// it left: exit status, standard output and error, the log, the files and its shots.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

struct ProgramResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// An 8-bit RGB picture read back from a PNG file.
struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(uint32_t x, uint32_t y) const;  // 0xRRGGBB
};

// Run in the child just before the program starts (limits, mounts); false stops the child with
// CHILD_SETUP_FAILED.
using ChildSetup = std::function<bool()>;
constexpr int CHILD_SETUP_FAILED = 125;

// How long a run may take before it counts as hung.
constexpr int DEFAULT_PATIENCE_SECONDS = 120;

class ProgramRun {
 public:
  ProgramRun();

  // Copies the package the build writes into the data folder.
  void InstallPackage() const;
  // The same package with the entry named entry hidden, so that the game cannot load.
  void InstallPackageWithout(const std::string& entry) const;
  // Writes the script into the data folder's parent and runs the program headless on it (see
  // Run).
  ProgramResult RunScript(const std::string& script, const std::vector<std::string>& extra = {},
                          const std::vector<std::string>& environment = {},
                          const ChildSetup& setup = nullptr);
  // Runs the program with the arguments given, in the environment of the data folder (and
  // extra environment entries: "NAME=value" sets, "NAME" removes).
  ProgramResult Run(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {},
                    const ChildSetup& setup = nullptr) const;
  // The same without waiting: the child's process id, or -1.
  pid_t Start(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment = {},
              const ChildSetup& setup = nullptr) const;
  // The exit status of a started child; -1 when it did not exit normally. A child still
  // running after patience is killed.
  int Wait(pid_t child, int patienceSeconds = DEFAULT_PATIENCE_SECONDS) const;
  // Standard output and error of the last child.
  std::string Out() const;
  std::string Err() const;

  std::string DataFile(const std::string& name) const { return m_data + "/" + name; }
  std::string WorkFile(const std::string& name) const { return m_dir.File(name); }
  std::string Log() const;
  std::vector<std::string> LogLines() const;

  const std::string& DataFolder() const { return m_data; }

 private:
  TempDir m_dir;
  std::string m_data;
};

// False when the file is not an 8-bit RGB PNG.
bool ReadPicture(const std::string& path, Picture* picture);
