// The installer with stubs on PATH for apt-get (which records what it is asked), apt-config
// (which puts apt's lock files in the test's folder), dpkg-query (every package missing) and
// sudo.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

namespace {

const std::string LOCK_TIMEOUT = "-o DPkg::Lock::Timeout=";

class InstallDepsScript : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"stubs", "lists", "archives", "dpkg"})
      ASSERT_EQ(mkdir(m_dir.File(folder).c_str(), 0755), 0) << folder;
    for (const char* lock : {"lists/lock", "archives/lock", "dpkg/lock-frontend", "dpkg/lock"})
      std::ofstream(m_dir.File(lock)).flush();
    Stub("dpkg-query", "exit 1\n");
    Stub("apt-config", "echo \"lists='" + m_dir.File("lists/") + "'\"\necho \"archives='" +
                           m_dir.File("archives/") + "'\"\necho \"status='" +
                           m_dir.File("dpkg/status") + "'\"\n");
    Stub("apt-get", "echo \"$*\" >> " + m_dir.File("calls") + "\n");
    Stub("sudo", "exec \"$@\"\n");
  }

  // Runs the installer; its standard output and error together.
  FILE* Start() const {
    const std::string command = "PATH=" + m_dir.File("stubs") + ":$PATH bash " +
                                BRIVANTA_SOURCE_DIR "/scripts/install-deps.sh 2>&1";
    return popen(command.c_str(), "r");
  }

  // The argument lines apt-get was called with.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::istringstream in(ReadFileText(m_dir.File("calls")));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }

  std::string File(const std::string& name) const { return m_dir.File(name); }

 private:
  void Stub(const std::string& name, const std::string& body) const {
    const std::string path = m_dir.File("stubs/" + name);
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
  }

  TempDir m_dir;
};

// Lines of output up to the first that begins with "Waiting", or to the end.
std::string ReadUntilWaiting(FILE* out, std::string* waiting) {
  std::string text;
  char line[4096];
  while (fgets(line, sizeof(line), out)) {
    text += line;
    if (std::string(line).rfind("Waiting", 0) == 0) {
      *waiting = line;
      break;
    }
  }
  return text;
}

TEST_F(InstallDepsScript, BothCallsOfAptGetWaitForDpkgsLock) {
  FILE* const out = Start();
  ASSERT_NE(out, nullptr);
  std::string waiting;
  const std::string text = ReadUntilWaiting(out, &waiting);
  EXPECT_EQ(pclose(out), 0) << text;
  EXPECT_EQ(waiting, "") << "no lock is held";
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 2u) << text;
  EXPECT_EQ(calls[0].rfind(LOCK_TIMEOUT, 0), 0u) << calls[0];
  EXPECT_NE(calls[0].find(" update"), std::string::npos) << calls[0];
  EXPECT_EQ(calls[1].rfind(LOCK_TIMEOUT, 0), 0u) << calls[1];
  EXPECT_NE(calls[1].find(" install "), std::string::npos) << calls[1];
}

// A lock held by another process: the call that needs it waits, saying so, until it is released.
TEST_F(InstallDepsScript, ALockHeldIsWaitedForAndSaidSo) {
  const struct {
    const char* lock;
    size_t callsBefore;  // those made before the wait: update needs the lists' lock alone
  } cases[] = {
      {"lists/lock", 0},
      {"dpkg/lock-frontend", 1},
      {"dpkg/lock", 1},
      {"archives/lock", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lock);
    const std::string lock = File(c.lock);
    remove(File("calls").c_str());
    const int held = open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_SETLK, &range), 0);
    FILE* const out = Start();
    std::string waiting;
    std::string text = out ? ReadUntilWaiting(out, &waiting) : std::string();
    const size_t callsBefore = Calls().size();
    close(held);
    if (out) text += ReadUntilWaiting(out, &waiting);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pclose(out), 0) << text;
    EXPECT_NE(waiting.find(lock), std::string::npos) << text;
    EXPECT_EQ(callsBefore, c.callsBefore) << text;
    EXPECT_EQ(Calls().size(), 2u) << text;
  }
}

}  // namespace
