#pragma once
// A program's start timed from outside: spawned with a data folder of its own, watched until
// its shot file appears (the first frame is shown) and until it exits.

#include <string>
#include <vector>

// A new temporary folder, removed with all it holds when the object goes.
class CTempFolder {
 public:
  CTempFolder();
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& GetPath() const { return m_path; }
  // The path of name inside the folder.
  std::string PathOf(const char* name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Copies the file at from to to; false when a step fails.
bool eCopyFile(const char* from, const char* to);
// Writes text as the whole file at path.
bool eWriteTextFile(const char* path, const std::string& text);

// Seconds from the spawn to the events of one run.
struct PROCESS_TIMES {
  double m_dShown;   // the shot file was created
  double m_dExited;  // the process ended
  double m_dCpu;     // the processor time it took, all its threads
};

// Runs arguments[0] with arguments, the environment of this process with BRIVANTA_DATA_DIR set
// to folder, and the extra "NAME=value" entries, standard output and error into files of the
// folder. The run is good when the file shot (a path in folder) is created before the process
// exits with status 0; error says otherwise what went wrong. A process that neither shows its
// frame nor exits within a minute is killed.
bool eTimeProcessStart(const std::vector<std::string>& arguments, const CTempFolder& folder,
                       const std::vector<std::string>& extra, const char* shot,
                       PROCESS_TIMES* times, std::string* error);
