/*
 * Runs a program once in a temporary folder and measures when its shot file appears, when it exits
 * and how much CPU time it uses. eTimeProcessStart sets up an inotify watch, spawns the child with
 * its output sent to files in the folder, and lets Watch wait on the folder and the child's pidfd
 * together. It then reaps the child and turns the outcome into success or an error text. The
 * folder must outlive the call; its destructor deletes the files left there.
 */
#include "bench/ProcessStart.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/BenchClock.h"

extern char** environ;

namespace {

// In seconds; the error text in eTimeProcessStart says "a minute" and must change with it.
constexpr double TIME_LIMIT = 60.0;
constexpr size_t EVENT_BUFFER = 4096;
constexpr size_t ERROR_EXCERPT = 300;

// The start of the file at path, for an error message.
std::string Excerpt(const std::string& path) {
  // Sized to the maximum first, then cut to the bytes really read; a file that cannot be opened
  // gives an empty text.
  std::string text(ERROR_EXCERPT, '\0');
  FILE* const file = fopen(path.c_str(), "rb");
  text.resize(file ? fread(&text[0], 1, text.size(), file) : 0);
  if (file) fclose(file);
  return text;
}

// Cuts at the first '=', so "A=1=2" gives "A"; an entry without one is returned whole.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with every entry of extra in place of the one of its name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; entry++) {
    bool replaced = false;
    for (const std::string& own : extra) replaced = replaced || NameOf(own) == NameOf(*entry);
    if (!replaced) environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// The pointers lead into the strings themselves, so texts must stay alive and unchanged while they
// are used. The closing null marks the end of the list for posix_spawn.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

// Whether the inotify events waiting on watch name the creation of shot.
bool ShotCreated(int watch, const std::string& shot) {
  // Aligned because the bytes are read in place as inotify_event records.
  alignas(inotify_event) char buffer[EVENT_BUFFER];
  bool created = false;
  for (;;) {
    const ssize_t length = read(watch, buffer, sizeof(buffer));
    // The descriptor does not block, so a read fails once the queue is empty. Draining it fully
    // matters: events left behind would make the next poll return at once.
    if (length <= 0) return created;
    for (ssize_t at = 0; at < length;) {
      const inotify_event* const event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events without a name have len 0. Other files created in the folder, such as stdout.txt,
      // fail the comparison.
      created = created || (event->len > 0 && shot == event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Watches the run of a process (its pidfd) until it exits or the time is up.
bool Watch(int process, int watch, const std::string& shot, double spawned,
           PROCESS_TIMES* times) {
  // Negative means the shot has not been seen; the caller tests for this after the exit.
  times->m_dShown = -1.0;
  bool exited = false;
  while (!exited && eBenchSeconds() - spawned < TIME_LIMIT) {
    pollfd watched[2] = {{watch, POLLIN, 0}, {process, POLLIN, 0}};
    // Wakes at least once a second so that the time limit is checked even when nothing happens.
    if (poll(watched, 2, 1000) < 0) break;
    const double now = eBenchSeconds();
    // Checked before the exit, so a shot created just before the process ended still counts when
    // both show up in one wake-up. The time is that of the file's creation, not of its completion.
    if (times->m_dShown < 0.0 && ShotCreated(watch, shot)) times->m_dShown = now - spawned;
    exited = (watched[1].revents & POLLIN) != 0;
    if (exited) times->m_dExited = now - spawned;
  }
  return exited;
}

}  // namespace

CTempFolder::CTempFolder() {
  char path[] = "/tmp/brivanta-start-XXXXXX";
  // On failure m_path stays empty, and the destructor then does nothing.
  if (mkdtemp(path)) m_path = path;
}

CTempFolder::~CTempFolder() {
  if (m_path.empty()) return;
  if (DIR* const folder = opendir(m_path.c_str())) {
    // Expects a flat folder: unlink removes no directories, and rmdir needs the folder empty.
    while (const dirent* const entry = readdir(folder)) {
      if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        unlink(PathOf(entry->d_name).c_str());
    }
    closedir(folder);
  }
  rmdir(m_path.c_str());
}

bool eCopyFile(const char* from, const char* to) {
  FILE* const in = fopen(from, "rb");
  // The target is opened only once the source is, so a missing source does not truncate an
  // existing target.
  FILE* const out = in ? fopen(to, "wb") : nullptr;
  bool copied = out != nullptr;
  char buffer[1 << 16];
  for (size_t length; copied && (length = fread(buffer, 1, sizeof(buffer), in)) > 0;)
    copied = fwrite(buffer, 1, length, out) == length;
  // A read of 0 bytes ends the loop at the end of the file and on an error alike; ferror tells
  // them apart.
  copied = copied && !ferror(in);
  // Closing flushes the last buffered bytes, so its result counts too; fclose stands first so that
  // it runs even after a failed copy.
  if (out) copied = fclose(out) == 0 && copied;
  if (in) fclose(in);
  return copied;
}

bool eWriteTextFile(const char* path, const std::string& text) {
  FILE* const file = fopen(path, "wb");
  if (!file) return false;
  const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  return fclose(file) == 0 && written;
}

bool eTimeProcessStart(const std::vector<std::string>& arguments, const CTempFolder& folder,
                       const std::vector<std::string>& extra, const char* shot,
                       PROCESS_TIMES* times, std::string* error) {
  const std::string shotPath = shot;
  // inotify reports names relative to the folder, so "a/b.png" becomes "b.png". Without a slash,
  // npos + 1 wraps to 0 and the whole name stays.
  const std::string shotName = shotPath.substr(shotPath.rfind('/') + 1);
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // The watch must exist before the spawn, or an early shot could go unnoticed.
  if (watch < 0 || inotify_add_watch(watch, folder.GetPath().c_str(), IN_CREATE) < 0) {
    if (watch >= 0) close(watch);
    *error = "the data folder cannot be watched";
    return false;
  }
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> own = extra;
  own.push_back("BRIVANTA_DATA_DIR=" + folder.GetPath());
  std::vector<std::string> environment = EnvironmentWith(own);
  std::vector<char*> argv = PointersTo(argumentTexts);
  std::vector<char*> envp = PointersTo(environment);
  const std::string errors = folder.PathOf("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, folder.PathOf("stdout.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // Taken before the spawn, so the cost of creating the process is part of both times.
  const double spawned = eBenchSeconds();
  const bool running = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  const int process = running ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1;
  const bool exited = process >= 0 && Watch(process, watch, shotName, spawned, times);
  close(watch);
  if (!running) {
    *error = "cannot run " + arguments[0];
    return false;
  }
  if (process >= 0) close(process);
  // Also reached when no pidfd could be opened. Without the kill, wait4 could block for as long as
  // the child runs.
  if (!exited) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  // Reaps the child and fetches its resource usage; until then its pid cannot be reused, so the
  // kill above hits the right process.
  wait4(pid, &status, 0, &usage);
  // User plus system time in seconds: 250000 and 50000 microseconds give 0.3.
  times->m_dCpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1.0e-6;
  // The order matters: m_dShown is set only if Watch ran, and a child killed for running too long
  // would otherwise be reported as failed by its exit status.
  if (process < 0) {
    *error = arguments[0] + " cannot be watched";
  } else if (!exited) {
    *error = arguments[0] + " did not end within a minute";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = arguments[0] + " failed: " + Excerpt(errors);
  } else if (times->m_dShown < 0.0) {
    *error = arguments[0] + " ended without its shot";
  } else {
    return true;
  }
  return false;
}
