/*
 * Starts the program in a forked child with its output sent to files, then reads those files back.
 * RunScript hands its script to Run, which chains Start and Wait before it collects the text. In
 * the child, Start goes on to RunChild, which ends in execve or _exit and never returns into the
 * test. Every child of one ProgramRun writes the same two output files, so a new start replaces
 * what the last one left. After a direct Start, call Wait before relying on Out or Err, or the
 * text may be partial.
 */
#include "tests/host/ProgramRun.h"

#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace {

// The two go together: 100 steps of 10000 microseconds make the one second that Wait counts in.
constexpr int PATIENCE_STEPS_PER_SECOND = 100;
constexpr useconds_t PATIENCE_STEP_MICROS = 10000;

// The name of an environment entry, "=" included when it has one.
std::string EntryName(const std::string& entry) {
  // "HOME" and "HOME=/root" both become "HOME=" and so match each other, while "HOMEPAGE=x" does
  // not.
  const size_t equals = entry.find('=');
  return equals == std::string::npos ? entry + "=" : entry.substr(0, equals + 1);
}

// Sets up the child's standard streams and environment, then runs the program.
[[noreturn]] void RunChild(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::string& out,
                           const std::string& err, const ChildSetup& setup) {
  freopen("/dev/null", "r", stdin);
  freopen(out.c_str(), "w", stdout);
  freopen(err.c_str(), "w", stderr);
  // The streams are redirected by now, so what setup prints is captured too. _exit skips the exit
  // handlers copied from the test process.
  if (setup && !setup()) _exit(CHILD_SETUP_FAILED);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The entries given that set a value (the first of a name), then the inherited ones they do
  // not name.
  std::vector<std::string> env;
  const auto names = [](const std::vector<std::string>& entries, const std::string& entry) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return EntryName(e) == EntryName(entry); });
  };
  // A bare "NAME" is not passed on. As the first entry of a name wins, a caller's
  // BRIVANTA_DATA_DIR=/x beats the default that Start appends.
  for (const std::string& given : environment) {
    if (given.find('=') != std::string::npos && !names(env, given)) env.push_back(given);
  }
  for (char** e = environ; *e; ++e) {
    // Checked against environment, not env, so that a bare "NAME" also keeps the inherited entry
    // out.
    if (!names(environment, *e)) env.push_back(*e);
  }
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // Returns only on failure; 127 is what a shell reports for a command it cannot find.
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

}  // namespace

uint32_t Picture::At(uint32_t x, uint32_t y) const {
  // Rows are packed, three bytes a pixel: with width 4, pixel (1, 2) starts at (2 * 4 + 1) * 3 =
  // 27. x and y must lie inside the picture.
  const size_t i = (static_cast<size_t>(y) * width + x) * 3;
  return static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
}

ProgramRun::ProgramRun() : m_data(m_dir.File("data")) { mkdir(m_data.c_str(), 0755); }

void ProgramRun::InstallPackage() const {
  WriteFileBytes(DataFile("Brivanta.res.pak"), ReadFileBytes(BRIVANTA_PACKAGE_PATH));
}

void ProgramRun::InstallPackageWithout(const std::string& entry) const {
  std::vector<uint8_t> bytes = ReadFileBytes(BRIVANTA_PACKAGE_PATH);
  // Changes one byte of the first match, so the size and all offsets stay as they were. A name
  // that is not found leaves the copy whole.
  const auto at = std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end());
  if (at != bytes.end()) *at = '~';
  WriteFileBytes(DataFile("Brivanta.res.pak"), bytes);
}

ProgramResult ProgramRun::RunScript(const std::string& script,
                                    const std::vector<std::string>& extra,
                                    const std::vector<std::string>& environment,
                                    const ChildSetup& setup) {
  const std::string path = m_dir.File("session.script");
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // child opens it.
  std::ofstream(path) << script;
  std::vector<std::string> arguments = {"--headless", "--script", path};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return Run(arguments, environment, setup);
}

ProgramResult ProgramRun::Run(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment,
                              const ChildSetup& setup) const {
  ProgramResult result;
  result.status = Wait(Start(arguments, environment, setup));
  result.out = Out();
  result.err = Err();
  return result;
}

std::string ProgramRun::Out() const { return ReadFileText(m_dir.File("stdout.txt")); }

std::string ProgramRun::Err() const { return ReadFileText(m_dir.File("stderr.txt")); }

pid_t ProgramRun::Start(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment,
                        const ChildSetup& setup) const {
  std::vector<std::string> all = {BRIVANTA_PROGRAM_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // The entries given come first: they may name another data folder.
  std::vector<std::string> env = environment;
  env.push_back("BRIVANTA_DATA_DIR=" + m_data);
  // Text still buffered at the fork would exist in both processes and be written twice.
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) RunChild(all, env, m_dir.File("stdout.txt"), m_dir.File("stderr.txt"), setup);
  return child;
}

int ProgramRun::Wait(pid_t child, int patienceSeconds) const {
  // A failed fork gives -1, which waitpid would take as any child and kill as every process it may
  // signal.
  if (child <= 0) return -1;
  int status = 0;
  for (int i = 0; i < patienceSeconds * PATIENCE_STEPS_PER_SECOND; i++) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    // A child ended by a signal has no exit status and gives -1.
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    usleep(PATIENCE_STEP_MICROS);
  }
  kill(child, SIGKILL);
  // Blocks until the killed child is reaped, so that no zombie remains.
  waitpid(child, &status, 0);
  return -1;
}

std::string ProgramRun::Log() const { return ReadFileText(DataFile("log.txt")); }

std::vector<std::string> ProgramRun::LogLines() const {
  std::vector<std::string> lines;
  std::istringstream in(Log());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ReadPicture(const std::string& path, Picture* picture) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Keeping the file's own format means libpng converts nothing; grey or alpha pictures are
  // refused here.
  if (image.format != PNG_FORMAT_RGB) {
    png_image_free(&image);
    return false;
  }
  picture->width = image.width;
  picture->height = image.height;
  picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows without padding, which Picture::At counts on.
  const bool read = png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}
