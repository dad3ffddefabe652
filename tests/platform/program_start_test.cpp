// Starting child programs directly: the DOS error of a failed start, the
// argument list, the current directory and the signals the child gets.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/program_start.h"
#include "tests/support/reader_test.h"

namespace {

class ProgramStartTest : public ReaderTest {
 protected:
  void WriteProgram(const std::string& name, const std::string& text, mode_t mode) {
    WriteFile(name, text);
    chmod(name.c_str(), mode);
  }
};

TEST_F(ProgramStartTest, StartFailuresGiveDosErrors) {
  WriteProgram("noexec.sh", "#!/bin/sh\nexit 0\n", 0644);
  WriteProgram("nohashbang", "echo hello > ran.txt\n", 0755);
  WriteProgram("planted", "#!/bin/sh\necho planted > ran.txt\n", 0755);
  mkdir("adir", 0755);
  struct Case {
    std::string program;
    int expected;
  };
  const Case cases[] = {
      {"/bin/true", 0},
      {"/bin/false", 0},  // the exit status is not examined
      {dir_ + "/noexec.sh", 5},
      {"./nohashbang", 5},
      {"./adir", 5},
      {"./missing", 2},
      {"/nonexistent/dir/prog", 2},
      {"planted", 2},  // a bare name is never taken from the current directory
      {"true", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(StartProgram(c.program, {}), c.expected) << c.program;
  EXPECT_FALSE(FileExists("ran.txt")) << "a script without #! or a bare name must not run";
}

TEST_F(ProgramStartTest, ChildGetsTheArgumentsAndTheCurrentDirectoryAndIsWaitedFor) {
  const std::string tool = std::string(VEMBA_TOOLS_DIR) + "/record_args";
  ASSERT_EQ(StartProgram(tool, {"ARGS.TXT", "EDIT.VMB", "$2 stays", ""}), 0);
  EXPECT_EQ(ReadFile("ARGS.TXT"), "ARGS.TXT\nEDIT.VMB\n$2 stays\n\n");
  WriteProgram("slow.sh", "#!/bin/sh\nsleep 0.2\necho done > done.txt\n", 0755);
  ASSERT_EQ(StartProgram("./slow.sh", {}), 0);
  EXPECT_EQ(ReadFile("done.txt"), "done\n");
}

TEST_F(ProgramStartTest, ChildHasDefaultInterruptWhileTheParentIgnoresIt) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  // The child ends itself with SIGINT; the parent, ignoring it meanwhile,
  // goes on.  A child that inherited the ignoring would write the file.
  WriteProgram("interrupt.sh",
               "#!/bin/sh\nkill -INT $$\necho survived > survived.txt\n", 0755);
  ASSERT_EQ(StartProgram("./interrupt.sh", {}), 0);
  EXPECT_FALSE(FileExists("survived.txt"));
  WriteProgram("parent.sh", "#!/bin/sh\nkill -INT $PPID\necho sent > sent.txt\n", 0755);
  ASSERT_EQ(StartProgram("./parent.sh", {}), 0);
  EXPECT_TRUE(FileExists("sent.txt"));
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(ProgramStartTest, RegularFileAndPath) {
  WriteFile("file", "");
  mkdir("dir", 0755);
  EXPECT_TRUE(IsRegularFile("file"));
  EXPECT_FALSE(IsRegularFile("dir"));
  EXPECT_FALSE(IsRegularFile("missing"));
  std::string saved = PathVariable();
  setenv("PATH", "/x:/y/", 1);
  EXPECT_EQ(PathVariable(), "/x:/y/");
  unsetenv("PATH");
  EXPECT_EQ(PathVariable(), "");
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
