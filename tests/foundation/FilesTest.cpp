/*
 * Exercises opening, measuring and replacing files on a real file system, with the files under
 * test in temporary folders. Replacements run through Replace, which gives FileReplace the writer
 * WriteReplacement and a REPLACEMENT as its context. The writer puts down the text, notes which
 * temporary file it was given and can report failure. The tests then compare contents, links,
 * modes and folder entries with what the replacement should have left. Two tests add a second
 * process or thread, to show what others see while a replacement runs.
 */
#include "foundation/Files.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Types.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/NoFreeDescriptor.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Runs each mode on the file by its own name and through a symbolic link, rewriting it to "old"
// before each case so that no case sees another's output.
TEST(FileOpenRegular, OpensARegularFileAsFopenWould) {
  TempDir dir;
  const std::string path = dir.File("options");
  const std::string link = dir.File("link");
  ASSERT_EQ(symlink("options", link.c_str()), 0);
  struct Case {
    const char* mode;
    const char* written;  // nullptr: the file is read
    // Contents after the close: "w" truncates, so writing nothing leaves "", while "a" keeps "old"
    // and the "+" makes it "old+".
    const char* after;
  };
  const Case cases[] = {
      {"r", nullptr, "old"},
      {"rb", nullptr, "old"},
      {"w", "new", "new"},
      {"wb", "", ""},
      {"a", "+", "old+"},
      {"ab", "+", "old+"},
  };
  for (const std::string& opened : {path, link}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(opened + " " + c.mode);
      WriteFileBytes(path, Bytes("old"));
      FILE* const file = FileOpenRegular(opened.c_str(), c.mode);
      ASSERT_NE(file, nullptr) << strerror(errno);
      // O_NONBLOCK helps an open that must not wait, but a stream that kept it could later fail
      // reads or writes with EAGAIN.
      EXPECT_EQ(fcntl(fileno(file), F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
      if (c.written) {
        EXPECT_EQ(FileWrite(c.written, 1, strlen(c.written), file), strlen(c.written));
      } else {
        // Longer than the file and zero-filled: the read must stop at 3 of the 8 bytes asked for,
        // and the text stays terminated for the comparison.
        char text[8] = {};
        EXPECT_EQ(FileRead(text, 1, sizeof(text), file), 3u);
        EXPECT_STREQ(text, "old");
      }
      EXPECT_EQ(FileClose(file), 0);
      EXPECT_EQ(ReadFileText(path), c.after);
    }
  }
  // Writing creates a missing file, as fopen does.
  const std::string created = dir.File("created");
  FILE* const file = FileOpenRegular(created.c_str(), "w");
  ASSERT_NE(file, nullptr);
  FileClose(file);
  EXPECT_EQ(ReadFileText(created), "");
}

// A plain fopen of a named pipe waits for its other end, so a call that hangs fails this test as
// surely as one that returns a stream.
TEST(FileOpenRegular, RefusesAllButARegularFileWithoutWaiting) {
  ForEachNonRegularFile("options", [](const auto&, const TempDir&, const std::string& path) {
    for (const char* mode : {"r", "rb", "w", "wb", "a", "ab"}) {
      // Cleared for each mode, or an error left by an earlier call would satisfy the check that
      // errno was set.
      errno = 0;
      EXPECT_EQ(FileOpenRegular(path.c_str(), mode), nullptr) << mode;
      EXPECT_NE(errno, 0) << mode;
      // ENOENT would tell a caller that nothing is there, although the path is taken.
      EXPECT_NE(errno, ENOENT) << mode << ": refused as missing";
    }
    // The writing modes must not have put a regular file in its place.
    EXPECT_TRUE(IsStillNonRegular(path));
  });
  const TempDir dir;
  struct Missing {
    const char* what;
    std::string path;
    const char* mode;
    int error;
  };
  // The path is absent in every row, so EINVAL for "r+", "rw" and "" shows that a bad mode is
  // reported ahead of the missing file.
  const Missing missing[] = {
      {"no such file", dir.File("none"), "r", ENOENT},
      {"no such folder", dir.File("none/options"), "w", ENOENT},
      {"no such folder", dir.File("none/log.txt"), "a", ENOENT},
      {"a mode that is not asked for", dir.File("none"), "r+", EINVAL},
      {"a mode that is not asked for", dir.File("none"), "rw", EINVAL},
      {"no mode", dir.File("none"), "", EINVAL},
  };
  for (const Missing& c : missing) {
    errno = 0;
    EXPECT_EQ(FileOpenRegular(c.path.c_str(), c.mode), nullptr) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
  EXPECT_EQ(FileOpenRegular(nullptr, "r"), nullptr);
  EXPECT_EQ(FileOpenRegular(dir.File("none").c_str(), nullptr), nullptr);
}

TEST(FileRealSize, TellsWhatTheFileHoldsAndKeepsThePosition) {
  TempDir dir;
  const std::string path = dir.File("package");
  WriteFileBytes(path, Bytes("twelve bytes"));
  FILE* const regular = fopen(path.c_str(), "rb");
  char memory[] = "seven b";
  // The length 7 leaves out the array's terminating zero, so the stream holds just the seven
  // characters.
  FILE* const inMemory = fmemopen(memory, 7, "rb");
  // Reading this device never reaches an end, so a size found by reading up to it would never
  // return; 0 is expected.
  FILE* const device = fopen("/dev/zero", "rb");
  ASSERT_TRUE(regular && inMemory && device);
  const struct {
    const char* what;
    FILE* file;
    int64_t size;
  } cases[] = {{"a regular file", regular, 12},
               {"a stream in memory", inMemory, 7},
               {"an endless device", device, 0}};
  for (const auto& c : cases) {
    // Moves the position to 1, so that a measurement which rewinds to 0 or stays at the end is
    // noticed below.
    fgetc(c.file);
    EXPECT_EQ(FileRealSize(c.file), c.size) << c.what;
    if (c.size > 0) {
      EXPECT_EQ(FileTell(c.file), 1) << c.what;
    }
    fclose(c.file);
  }
}

// What a replacement writes, and where its temporary file was while it was written.
struct REPLACEMENT {
  const char* m_pszText;
  bool m_bFails;
  // Filled in by the writer; it stays empty when the replacement fails before calling it.
  std::string m_temporary;
};

// readlink adds no terminating zero, so the string is built from the returned length. An error,
// such as a path that is not a link, gives "".
std::string LinkText(const std::string& path) {
  char text[4096];
  const ssize_t length = readlink(path.c_str(), text, sizeof(text));
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : "";
}

bool WriteReplacement(FILE* file, const void* context) {
  // The context arrives as const, but Replace passes the address of a non-const REPLACEMENT, so
  // writing through the cast is allowed.
  REPLACEMENT& replacement = *static_cast<REPLACEMENT*>(const_cast<void*>(context));
  // On Linux this entry is a link to the path of the open file: descriptor 7 is looked up as
  // /proc/self/fd/7. It has to be read here, while the file still has its temporary name.
  replacement.m_temporary = LinkText("/proc/self/fd/" + std::to_string(fileno(file)));
  const size_t size = strlen(replacement.m_pszText);
  // The text is written even when m_bFails is set, so the failure comes with a temporary file that
  // already has contents.
  return FileWrite(replacement.m_pszText, 1, size, file) == size && !replacement.m_bFails;
}

int32_t Replace(const std::string& path, REPLACEMENT* replacement) {
  return FileReplace(path.c_str(), WriteReplacement, replacement);
}

// Whether path is a temporary file beside target named after it.
bool IsTemporaryOf(const std::string& path, const std::string& target) {
  // For a target named savegame the prefix "savegame.tmp." has 13 characters, so the whole name
  // must have 19. Which six characters follow is not checked.
  const std::string prefix = target + ".tmp.";
  return path.size() == prefix.size() + 6 && path.compare(0, prefix.size(), prefix) == 0;
}

TEST(FileReplace, LeavesTheNeighboursAndRemovesItsOwnStaleTemporaries) {
  TempDir dir;
  const std::string path = dir.File("savegame");
  WriteFileBytes(path, Bytes("old"));
  struct Neighbour {
    const char* name;
    bool stale;  // a temporary an earlier replacement of savegame left
  };
  // A stale name is the target's prefix plus exactly six letters or digits. A1b2C is one short,
  // A1b2C3d one over and A1b2-3 has a hyphen; options and xsavegame are other targets. Writer fits
  // the pattern but is kept because of its lock.
  const Neighbour neighbours[] = {
      {"savegame.tmp", false},         {"savegame.tmp.A1b2C3", true},
      {"savegame.tmp.zzzzzz", true},   {"savegame.tmp.A1b2C", false},
      {"savegame.tmp.A1b2C3d", false}, {"savegame.tmp.A1b2-3", false},
      {"options.tmp.A1b2C3", false},   {"xsavegame.tmp.A1b2C3", false},
      {"savegame.tmp.Writer", false},
  };
  // Each file holds its own name, so one read later shows both that it is still there and that it
  // was not overwritten.
  for (const Neighbour& n : neighbours) WriteFileBytes(dir.File(n.name), Bytes(n.name));
  // "Folder" is six letters and so fits the pattern of a temporary, yet a folder must survive the
  // clean-up.
  const std::string folder = dir.File("savegame.tmp.Folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The temporary of a replacement still being written, which holds its lock.
  const int writing = open(dir.File("savegame.tmp.Writer").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writing, 0);
  // A flock lock belongs to the open file, not to the process, so it also stands against another
  // open of the same file in this process. It must be held until Replace returns, hence the close
  // after it.
  ASSERT_EQ(flock(writing, LOCK_EX | LOCK_NB), 0);

  REPLACEMENT replacement = {"new", false, ""};
  ASSERT_EQ(Replace(path, &replacement), RESULT_OK);
  close(writing);
  EXPECT_EQ(ReadFileText(path), "new");
  EXPECT_TRUE(IsTemporaryOf(replacement.m_temporary, path)) << replacement.m_temporary;
  for (const Neighbour& n : neighbours) {
    EXPECT_EQ(ReadFileText(dir.File(n.name)), n.stale ? "" : n.name) << n.name;
  }
  EXPECT_TRUE(IsStillNonRegular(folder));
}

TEST(FileReplace, ReplacesTheFileAtTheEndOfALinkChain) {
  struct LINK {
    const char* path;
    std::string text;
  };
  struct Case {
    const char* what;
    std::vector<LINK> links;  // made in order, the first one replaced
    const char* target;
  };
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("real").c_str(), 0700), 0);
  // A relative link is resolved from the folder that holds it: real/next containing ../real/game
  // leads to real/game. In the last row the target does not exist, and the replacement has to
  // create it at the far end of the link.
  const Case cases[] = {
      {"a relative link", {{"savegame", "real/game"}}, "real/game"},
      {"an absolute link", {{"savegame", dir.File("real/game")}}, "real/game"},
      {"a chain", {{"savegame", "real/next"}, {"real/next", "../real/game"}}, "real/game"},
      {"a link to no file yet", {{"savegame", "real/new"}}, "real/new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = dir.File(c.target);
    WriteFileBytes(dir.File("real/game"), Bytes("old"));
    for (const LINK& link : c.links) {
      ASSERT_EQ(symlink(link.text.c_str(), dir.File(link.path).c_str()), 0);
    }
    REPLACEMENT replacement = {"new", false, ""};
    ASSERT_EQ(Replace(dir.File(c.links[0].path), &replacement), RESULT_OK);
    EXPECT_EQ(ReadFileText(target), "new");
    // The temporary must be beside the final target, not beside the link, since a rename cannot
    // cross from one file system to another.
    EXPECT_TRUE(IsTemporaryOf(replacement.m_temporary, target)) << replacement.m_temporary;
    for (const LINK& link : c.links) {
      // Had the replacement renamed over the link itself, a regular file would be here and
      // LinkText would give "".
      EXPECT_EQ(LinkText(dir.File(link.path)), link.text) << link.path;
      // symlink fails on a name already in use, and the next case makes savegame again.
      remove(dir.File(link.path).c_str());
    }
    remove(target.c_str());
  }
}

TEST(FileReplace, KeepsTheFilesPermissions) {
  TempDir dir;
  const std::string path = dir.File("options");
  // Fixes the mask, so that the mode expected for a new file, 0666 & ~022 = 0644, does not depend
  // on the environment of the test run.
  const mode_t mask = umask(022);
  struct Case {
    const char* what;
    mode_t before;  // 0: no file yet
    mode_t after;
  };
  // The read-only file can be replaced too, because a rename needs write permission on the folder
  // and not on the file.
  const Case cases[] = {
      {"private", 0600, 0600},
      {"group readable", 0640, 0640},
      {"read only", 0444, 0444},
      {"new", 0, 0644},
  };
  for (const Case& c : cases) {
    remove(path.c_str());
    if (c.before != 0) {
      WriteFileBytes(path, Bytes("old"));
      // chmod is not filtered by the mask, unlike the mode given when a file is created.
      ASSERT_EQ(chmod(path.c_str(), c.before), 0);
    }
    REPLACEMENT replacement = {"new", false, ""};
    ASSERT_EQ(Replace(path, &replacement), RESULT_OK) << c.what;
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // Keeps the permission, set-id and sticky bits and drops the file type, which st_mode also
    // carries.
    EXPECT_EQ(status.st_mode & 07777, c.after) << c.what;
  }
  umask(mask);
}

TEST(FileReplace, AFailedReplacementLeavesEverythingAsItWas) {
  TempDir dir;
  const std::string path = dir.File("savegame");
  const std::string stale = dir.File("savegame.tmp.A1b2C3");
  const std::string loop = dir.File("loop");
  ASSERT_EQ(symlink("loop", loop.c_str()), 0);
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string toPipe = dir.File("to-pipe");
  ASSERT_EQ(symlink("pipe", toPipe.c_str()), 0);
  const std::string folder = dir.File("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::string path;
    bool fails;         // the writer fails
    bool noDescriptor;  // no file can be opened
  };
  // The first two rows fail on an ordinary file, one after the text is written and one before a
  // temporary exists. The others fail because of the path, and their writer would have succeeded.
  const Case cases[] = {
      {"the writer fails", path, true, false},
      {"no temporary file can be made", path, false, true},
      {"a link to itself", loop, false, false},
      {"a named pipe", pipe, false, false},
      {"a link to a named pipe", toPipe, false, false},
      {"a folder", folder, false, false},
      {"a path too long", dir.File(std::string(MAX_PATH_LENGTH, 'n')), false, false},
      {"no such folder", dir.File("none/savegame"), false, false},
      {"no path", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written anew for each case, since an earlier case may have removed the stale
    // one.
    WriteFileBytes(path, Bytes("old"));
    WriteFileBytes(stale, Bytes("stale"));
    const std::set<std::string> before = FolderEntries(dir.Path());
    REPLACEMENT replacement = {"new", c.fails, ""};
    int32_t result = RESULT_OK;
    if (c.noDescriptor) {
      // Limited to this block, so that files can be opened again for the checks below.
      const NoFreeDescriptor none;
      result = Replace(c.path, &replacement);
    } else {
      result = Replace(c.path, &replacement);
    }
    EXPECT_EQ(result, RESULT_FAILED);
    EXPECT_EQ(ReadFileText(path), "old");
    // The stale temporary may go with any replacement; nothing else comes or goes.
    std::set<std::string> after = FolderEntries(dir.Path());
    // Inserting a name already in the set changes nothing, so the comparison holds whether the
    // stale file went or stayed. A temporary left by this replacement would still show as an extra
    // entry.
    after.insert("savegame.tmp.A1b2C3");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(IsStillNonRegular(pipe));
    EXPECT_TRUE(IsStillNonRegular(folder));
  }
  // Without a writer there is nothing to put in the file, so the call has to fail.
  EXPECT_EQ(FileReplace(path.c_str(), nullptr, nullptr), RESULT_FAILED);
}

constexpr int32_t CONCURRENT_REPLACEMENTS = 300;
// Long enough for the writes of two processes to overlap.
constexpr size_t CONCURRENT_SIZE = 1 << 16;

// Replacements of one file by one of two processes, and reads of it that were neither
// process's whole contents.
struct WRITER_REPORT {
  int32_t m_failed;
  int32_t m_torn;
};

// Once start closes, replaces path with contents[own] over and over, reading it back after
// each time; the counts go to report.
[[noreturn]] void ReplaceOverAndOver(const std::string& path, const std::string (&contents)[2],
                                     int own, int start, int report) {
  char byte = 0;
  // read returns 0 only when every copy of the pipe's writing end is closed, which is the start
  // signal. Data or an error ends the child with status 1.
  if (read(start, &byte, 1) != 0) _exit(1);
  WRITER_REPORT counts = {0, 0};
  for (int32_t i = 0; i < CONCURRENT_REPLACEMENTS; i++) {
    REPLACEMENT replacement = {contents[own].c_str(), false, ""};
    counts.m_failed += Replace(path, &replacement) != RESULT_OK;
    const std::string text = ReadFileText(path);
    // Contents that are cut short, mixed or empty equal neither string and count as torn.
    counts.m_torn += text != contents[0] && text != contents[1];
  }
  // The report is far smaller than PIPE_BUF, so the reports of the two children cannot mix in the
  // pipe they share. _exit skips the destructors and exit handlers copied from the parent, so a
  // child neither destroys its copy of dir nor goes on with the tests.
  _exit(write(report, &counts, sizeof(counts)) == sizeof(counts) ? 0 : 1);
}

TEST(FileReplace, TwoProcessesReplacingOneFileBothSucceed) {
  TempDir dir;
  const std::string path = dir.File("shot.png");
  const std::string contents[2] = {std::string(CONCURRENT_SIZE, 'a'),
                                   std::string(CONCURRENT_SIZE, 'b')};
  int start[2];
  int report[2];
  ASSERT_EQ(pipe(start), 0);
  ASSERT_EQ(pipe(report), 0);
  pid_t writers[2];
  for (int own = 0; own < 2; own++) {
    writers[own] = fork();
    ASSERT_GE(writers[own], 0);
    if (writers[own] == 0) {
      // A child that kept its own copy of the writing end would wait for ever, as its read could
      // not reach the end of the pipe.
      close(start[1]);
      ReplaceOverAndOver(path, contents, own, start[0], report[1]);
    }
  }
  close(start[0]);
  // With the parent's copy closed, the reads below return 0 instead of hanging if a child dies
  // without a report.
  close(report[1]);
  // Both start at once.
  close(start[1]);
  for (int own = 0; own < 2; own++) {
    // Starts at -1, so that a report which never came cannot pass for one without failures.
    // Reports are taken in order of arrival, not by child.
    WRITER_REPORT counts = {-1, -1};
    EXPECT_EQ(read(report[0], &counts, sizeof(counts)), static_cast<ssize_t>(sizeof(counts)));
    EXPECT_EQ(counts.m_failed, 0) << "of " << CONCURRENT_REPLACEMENTS;
    EXPECT_EQ(counts.m_torn, 0) << "of " << CONCURRENT_REPLACEMENTS;
  }
  close(report[0]);
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = ReadFileText(path);
  // Either process may have made the last replacement, so both contents are right.
  EXPECT_TRUE(text == contents[0] || text == contents[1]);
  // No temporary of either process may be left beside the file.
  EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{"shot.png"});
}

constexpr int32_t MASKED_REPLACEMENTS = 20000;
constexpr mode_t MASK = 022;

// Makes a file in folder over and over while replacing holds; the modes it got go to modes.
void CreateFiles(const TempDir* folder, const std::atomic<bool>* replacing,
                 std::set<mode_t>* modes) {
  const std::string path = folder->File("created");
  // The body runs before the flag is tested, so at least one creation is tried even if the
  // replacements are already over.
  do {
    // O_EXCL ensures that the mode belongs to a file made just now. It shows the mask of that
    // moment: 0644 under 022, but 0666 if the mask were briefly 0.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    struct stat status;
    if (descriptor >= 0 && fstat(descriptor, &status) == 0) modes->insert(status.st_mode & 07777);
    if (descriptor >= 0) close(descriptor);
    remove(path.c_str());
  } while (*replacing);
}

TEST(FileReplace, LeavesTheMaskOfTheProcessAlone) {
  TempDir dir;
  const mode_t saved = umask(MASK);
  std::atomic<bool> replacing{true};
  // A thread making files meanwhile, in a folder of its own.
  const TempDir folder;
  std::set<mode_t> modes;
  std::thread creator(CreateFiles, &folder, &replacing, &modes);
  // Replacements of a file not there yet, cut short by their writer so that they are quick.
  const std::string path = dir.File("new");
  for (int32_t i = 0; i < MASKED_REPLACEMENTS; i++) {
    // The failing writer keeps the target from ever appearing, so each round takes the path for a
    // new file, where the mask matters.
    REPLACEMENT replacement = {"new", true, ""};
    Replace(path, &replacement);
  }
  replacing = false;
  // The flag has to be cleared before the join, or the thread would not end. modes may be read,
  // and the mask put back, only once the thread is done.
  creator.join();
  umask(saved);
  EXPECT_EQ(modes, std::set<mode_t>{0666 & ~MASK});
}

}  // namespace
