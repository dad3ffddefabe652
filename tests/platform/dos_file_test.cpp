// File services: case-insensitive names, DOS error numbers, the run-time
// error report and fault injection.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "tests/support/reader_test.h"

namespace {

// Each test lays out small files with the fixture's helpers, drives the file services on them, and
// checks the outcome by other means such as opendir, stat or ReadFile. The Dos calls return 0 or
// an error number, while the Must calls end the program on failure. Must calls therefore run in
// RunCaught for the exit code, inside CaptureStderr for the report. Names are relative and whole
// listings are compared, so the working directory has to start empty apart from .printer. The
// umask, the descriptor limit and the error hook belong to the whole process, so a test that
// changes one puts it back.
class DosFileTest : public ReaderTest {
 protected:
  // The names come back sorted because readdir promises no order, so a test can compare the whole
  // directory with a fixed list. The directory must exist, since the handle is used unchecked.
  std::vector<std::string> Listing(const std::string& dir = ".") {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != ".." && name != ".printer") names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string ReadThrough(const std::string& name) {
    std::string contents;
    EXPECT_EQ(DosReadWholeFile(name, contents), 0) << name;
    return contents;
  }
  // Keeps the permission bits together with set-user-ID, set-group-ID and sticky. A missing file
  // gives 0, which matches none of the modes expected here.
  mode_t Mode(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
  // Runs `body` with standard error sent to a file; returns what it wrote.
  std::string CaptureStderr(const std::function<void()>& body) {
    // Text buffered earlier must go to the real standard error before the descriptor is swapped.
    // The swap is made on the descriptor itself, so raw write() calls in the body are captured as
    // well as stdio output.
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int fd = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    close(fd);
    body();
    fflush(stderr);
    // Reached only when the body returns, so a call that ends the program has to be wrapped in
    // RunCaught within the body.
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text = ReadFile("stderr.txt");
    unlink("stderr.txt");
    return text;
  }
};

TEST_F(DosFileTest, OpenFindsAnEntryOfAnotherCase) {
  mkdir("qwk", 0755);
  WriteFile("control.dat", "lower");
  WriteFile("qwk/messages.dat", "in sub");
  DosFile file;
  ASSERT_EQ(DosOpenRead("CONTROL.DAT", file), 0);
  // The open file carries the name found on disk, not the spelling asked for; the error reports
  // rely on this.
  EXPECT_EQ(file.path, "control.dat");
  char buffer[16];
  size_t got = 0;
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "lower");
  EXPECT_EQ(DosClose(file), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadThrough("qwk/MESSAGES.DAT"), "in sub");
  EXPECT_EQ(ResolveExistingName("qwk/Messages.Dat"), "qwk/messages.dat");
  // A name with no match comes back unchanged.
  EXPECT_EQ(ResolveExistingName("NOSUCH.DAT"), "NOSUCH.DAT");
  EXPECT_TRUE(DosFileExists("Control.Dat"));
  EXPECT_FALSE(DosFileExists("qwk"));
  EXPECT_FALSE(DosFileExists("absent"));
}

TEST_F(DosFileTest, ExactNameIsPreferred) {
  WriteFile("a.txt", "lower");
  // Needs a case-sensitive file system, where both spellings are separate entries. Each also
  // matches the other when case is ignored, so only a preference for the exact name gives the
  // right contents.
  WriteFile("A.TXT", "upper");
  EXPECT_EQ(ReadThrough("a.txt"), "lower");
  EXPECT_EQ(ReadThrough("A.TXT"), "upper");
  EXPECT_EQ(ResolveExistingName("A.TXT"), "A.TXT");
}

TEST_F(DosFileTest, CreateReplacesAnEntryOfAnotherCaseAndKeepsTheExactName) {
  WriteFile("edit.vmb", "old text");
  DosFile file;
  ASSERT_EQ(DosCreate("EDIT.VMB", file), 0);
  ASSERT_EQ(DosWrite(file, "new", 3), 0);
  ASSERT_EQ(DosClose(file), 0);
  // The full listing shows that edit.vmb is gone, not merely joined by a second entry differing in
  // case.
  EXPECT_EQ(Listing(), std::vector<std::string>{"EDIT.VMB"});
  EXPECT_EQ(ReadFile("EDIT.VMB"), "new");
  // Creating an existing file truncates it.
  ASSERT_EQ(DosCreate("EDIT.VMB", file), 0);
  ASSERT_EQ(DosClose(file), 0);
  EXPECT_EQ(ReadFile("EDIT.VMB"), "");
}

TEST_F(DosFileTest, CreateModes) {
  // A fixed mask makes the expected modes independent of the environment. Masking with 022 leaves
  // the read bits alone, so 0600 can only come from the third argument.
  mode_t old_mask = umask(022);
  DosFile file;
  ASSERT_EQ(DosCreate("PUBLIC.TXT", file), 0);
  DosClose(file);
  ASSERT_EQ(DosCreate("SECRET.TXT", file, true), 0);
  DosClose(file);
  WriteFile("was_open.txt", "x");
  // Opening an existing file does not change its mode, so starting from a known 0644 shows that a
  // private create also tightens a file already there.
  chmod("was_open.txt", 0644);
  ASSERT_EQ(DosCreate("was_open.txt", file, true), 0);
  DosClose(file);
  umask(old_mask);
  EXPECT_EQ(Mode("PUBLIC.TXT"), 0644u);
  EXPECT_EQ(Mode("SECRET.TXT"), 0600u);
  EXPECT_EQ(Mode("was_open.txt"), 0600u);
}

TEST_F(DosFileTest, RenameAndDeleteTakeNamesOfAnyCase) {
  WriteFile("reply.dat", "records");
  WriteFile("messindx.$$$", "stale");
  // Both names differ in case from the disk: the source is found as reply.dat, the stale target is
  // replaced, and the result takes the new name exactly as spelled.
  ASSERT_EQ(DosRename("REPLY.DAT", "MESSINDX.$$$"), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"MESSINDX.$$$"});
  EXPECT_EQ(ReadFile("MESSINDX.$$$"), "records");
  ASSERT_EQ(DosDelete("messindx.$$$"), 0);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(DosFileTest, ErrorNumbers) {
  mkdir("sub", 0755);
  WriteFile("plain", "x");
  WriteFile("sub/inner", "x");
  DosFile file;
  struct Case {
    const char* what;
    int got;
    int expected;
  };
  // The calls run in order while the array is filled, before any result is checked, so later rows
  // rely on earlier failures leaving sub and plain in place. Here 2 means the last part is
  // missing, 3 that the directory part is missing or is no directory, and 5 that the operation is
  // refused.
  const Case cases[] = {
      {"open a missing file", DosOpenRead("missing.txt", file), 2},
      {"open in a missing directory", DosOpenRead("nodir/file.txt", file), 3},
      {"open below a plain file", DosOpenRead("plain/x", file), 3},
      {"open a directory", DosOpenRead("sub", file), 5},
      {"open a directory for writing", DosOpenReadWrite("sub", file), 5},
      {"create over a directory", DosCreate("sub", file), 5},
      {"create in a missing directory", DosCreate("nodir/x", file), 3},
      {"delete a missing file", DosDelete("missing.txt"), 2},
      {"delete in a missing directory", DosDelete("nodir/x"), 3},
      {"delete a directory", DosDelete("sub"), 5},
      {"rename a missing file", DosRename("missing.txt", "other"), 2},
      {"rename into a missing directory", DosRename("plain", "nodir/plain"), 3},
      {"rename over a directory that is not empty", DosRename("plain", "sub"), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadFile("plain"), "x");  // the failed rename left it alone
}

TEST_F(DosFileTest, ReadOnlyPlacesAreAccessDenied) {
  DosFile file;
  struct stat st;
  // sysfs refuses every new file, to root as well.
  if (stat("/sys", &st) == 0 && S_ISDIR(st.st_mode)) {
    EXPECT_EQ(DosCreate("/sys/VEMBA.TST", file), 5);
  }
  // Root bypasses permission bits, so the checks below would fail for it; the sysfs check above
  // holds for any user.
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions are not enforced";
  mkdir("ro", 0555);
  WriteFile("locked.txt", "x");
  chmod("locked.txt", 0444);
  EXPECT_EQ(DosCreate("ro/new.txt", file), 5);
  EXPECT_EQ(DosOpenReadWrite("locked.txt", file), 5);
  chmod("ro", 0755);
}

TEST_F(DosFileTest, WritingToAFullDiskIsWriteFailure) {
  DosFile file;
  // This device opens normally but fails every write for lack of space, which separates 101 from
  // the access error 5.
  ASSERT_EQ(DosOpenReadWrite("/dev/full", file), 0);
  EXPECT_EQ(DosWrite(file, "abc", 3), 101);
  EXPECT_EQ(DosClose(file), 0);
}

TEST_F(DosFileTest, WritingToAFileOpenedForReadingIsAccessDenied) {
  WriteFile("r.txt", "abc");
  DosFile file;
  ASSERT_EQ(DosOpenRead("r.txt", file), 0);
  EXPECT_EQ(DosWrite(file, "x", 1), 5);
  DosClose(file);
  EXPECT_EQ(ReadFile("r.txt"), "abc");
}

TEST_F(DosFileTest, TooManyOpenFiles) {
  WriteFile("f.txt", "x");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free descriptor, and the limit is one above the highest allowed. If it
  // returns 3, a limit of 3 permits only 0 to 2, all taken, so the next open must fail.
  int lowest_free = dup(0);
  close(lowest_free);
  struct rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  DosFile file;
  int result = DosOpenRead("f.txt", file);
  // Only the soft limit was lowered, so it can be raised again without privilege. This comes
  // before the check so that a failure can be reported normally.
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(result, 4);
}

TEST_F(DosFileTest, ReadSeekAndSize) {
  WriteFile("data.bin", "0123456789");
  DosFile file;
  ASSERT_EQ(DosOpenReadWrite("DATA.BIN", file), 0);
  uint64_t size = 0;
  EXPECT_EQ(DosFileSize(file, size), 0);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(DosSeek(file, 7), 0);
  char buffer[8];
  // Starts at a wrong value so that a read which never sets the count is noticed. From offset 7 of
  // 10 bytes, a request for 8 yields 3 and still succeeds; the next yields 0, also without error.
  size_t got = 99;
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "789");
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(DosSeek(file, 2), 0);
  EXPECT_EQ(DosWrite(file, "AB", 2), 0);
  EXPECT_EQ(DosCommit(file), 0);
  EXPECT_EQ(DosClose(file), 0);
  EXPECT_EQ(DosClose(file), 0);  // closing twice is harmless
  EXPECT_EQ(ReadFile("data.bin"), "01AB456789");
}

// The report names the file, as the name resolved on disk.
TEST_F(DosFileTest, MustCallsEndWithTheRunTimeErrorReport) {
  WriteFile("short.bin", "abc");
  int code = 0;
  std::string report = CaptureStderr([&] {
    code = RunCaught([] {
      DosFile file;
      MustOpenRead("SHORT.BIN", file);
      char buffer[8];
      // Asking for 8 bytes of a 3-byte file is error 100 here, though DosRead treats a short read
      // as success.
      MustReadExact(file, buffer, 8);
    });
  });
  EXPECT_EQ(code, 100);
  EXPECT_EQ(report, "Runtime error 100: read failure: short.bin\n");

  report = CaptureStderr([&] {
    code = RunCaught([] {
      DosFile file;
      MustCreate("nodir/OUT.TXT", file);
    });
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(report, "Runtime error 3: path not found: nodir/OUT.TXT\n");

  report = CaptureStderr([&] { code = RunCaught([] { MustDelete("gone.txt"); }); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(report, "Runtime error 2: file not found: gone.txt\n");

  // A rename names both its names.
  report = CaptureStderr([&] { code = RunCaught([] { MustRename("short.bin", "nodir/x.bin"); }); });
  EXPECT_EQ(report, "Runtime error 3: path not found: short.bin to nodir/x.bin\n");
}

// Writes straight to the descriptor, so its line stands in the capture in the order the calls were
// made.
void HookWritesFirst(int dos_error) {
  std::string text = "hook " + std::to_string(dos_error) + "\n";
  if (write(STDERR_FILENO, text.data(), text.size()) < 0) perror("write");
}

TEST_F(DosFileTest, RunTimeErrorHookRunsBeforeTheReport) {
  SetRunTimeErrorHook(HookWritesFirst);
  int code = 0;
  std::string report = CaptureStderr([&] {
    code = RunCaught([] {
      DosFile file;
      MustOpenReadWrite("/dev/full", file);
      MustWrite(file, std::string("x"));
    });
  });
  // The hook outlives the test, so it is removed before another test can produce a report.
  SetRunTimeErrorHook(nullptr);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(report, "hook 101\nRuntime error 101: write failure: /dev/full\n");
}

TEST_F(DosFileTest, InjectedWriteFaultFailsTheNthWriteOnlyAndWritesNothing) {
  DosFile file;
  ASSERT_EQ(DosCreate("OUT.TXT", file), 0);
  // The count starts at the injection: the first write passes, the second returns 101 without
  // storing a byte, and the third passes, leaving "onethree".
  InjectFault(FaultKind::kWrite, 2, 101);
  EXPECT_EQ(DosWrite(file, "one", 3), 0);
  EXPECT_EQ(DosWrite(file, "two", 3), 101);
  EXPECT_EQ(DosWrite(file, "three", 5), 0);
  DosClose(file);
  EXPECT_EQ(ReadFile("OUT.TXT"), "onethree");
}

TEST_F(DosFileTest, InjectedFaultsOfEachKindLeaveTheFilesAlone) {
  WriteFile("keep.txt", "kept");
  DosFile file;
  char buffer[8];
  size_t got = 0;
  InjectFault(FaultKind::kCreate, 1, 5);
  EXPECT_EQ(DosCreate("NEW.TXT", file), 5);
  EXPECT_FALSE(FileExists("NEW.TXT"));
  InjectFault(FaultKind::kOpen, 1, 4);
  EXPECT_EQ(DosOpenRead("keep.txt", file), 4);
  EXPECT_FALSE(file.IsOpen());
  InjectFault(FaultKind::kRename, 1, 5);
  EXPECT_EQ(DosRename("keep.txt", "moved.txt"), 5);
  InjectFault(FaultKind::kDelete, 1, 5);
  EXPECT_EQ(DosDelete("keep.txt"), 5);
  EXPECT_EQ(ReadFile("keep.txt"), "kept");
  EXPECT_FALSE(FileExists("moved.txt"));
  ASSERT_EQ(DosOpenRead("keep.txt", file), 0);
  // The failed read must not move the file position either, since the following read still gets
  // "kept" from the start.
  InjectFault(FaultKind::kRead, 1, 100);
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, got), 100);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, got), 0);  // the fault fired once
  EXPECT_EQ(std::string(buffer, got), "kept");
  DosClose(file);
}

TEST_F(DosFileTest, FaultInjectionCanBeTurnedOff) {
  InjectFault(FaultKind::kCreate, 1, 5);
  // A count of 0 disarms the fault set just above for the same kind.
  InjectFault(FaultKind::kCreate, 0, 5);
  DosFile file;
  EXPECT_EQ(DosCreate("A.TXT", file), 0);
  DosClose(file);
  InjectFault(FaultKind::kDelete, 1, 5);
  InjectFault(FaultKind::kRename, 2, 5);
  // Drops the faults of both kinds at once; otherwise the armed delete fault would make the
  // DosDelete below return 5.
  ClearFaults();
  EXPECT_EQ(DosRename("A.TXT", "B.TXT"), 0);
  EXPECT_EQ(DosDelete("B.TXT"), 0);
}

}  // namespace
