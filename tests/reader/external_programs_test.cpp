// Command templates, program and packet-file lookup, and starting a real
// child program.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <string>

#include "reader/composing/composing_context.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_file.h"
#include "reader/external_programs.h"
#include "reader/reader_state.h"
#include "tests/support/reader_test.h"

namespace {

const std::string kRecordArgs = std::string(VEMBA_TOOLS_DIR) + "/record_args";

class ExternalProgramsTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    const char* path = getenv("PATH");
    had_path_ = path != nullptr;
    if (path) old_path_ = path;
  }
  void TearDown() override {
    if (had_path_) setenv("PATH", old_path_.c_str(), 1);
    else unsetenv("PATH");
    ReaderTest::TearDown();
  }

  void SetPath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

  // A file with the given mode, in a directory of the test's own.
  void MakeFile(const std::string& name, const std::string& bytes, mode_t mode) {
    WriteFile(name, bytes);
    ASSERT_EQ(chmod(name.c_str(), mode), 0) << name;
  }
  void MakeProgram(const std::string& name) { MakeFile(name, "#!/bin/sh\nexit 0\n", 0755); }
  void MakeDir(const std::string& name) { ASSERT_EQ(mkdir(name.c_str(), 0755), 0) << name; }

 private:
  bool had_path_ = false;
  std::string old_path_;
};

TEST(ExpandCommandTest, Placeholders) {
  const std::string v100(100, 'v');
  const std::string x4000(4000, 'x');
  struct Case {
    std::string pattern, first, second, expected;
  } cases[] = {
      {"QEDIT.EXE $1", "C:\\WORK\\EDIT.VMB", "", "QEDIT.EXE C:\\WORK\\EDIT.VMB"},
      {"PKZIP.EXE $1 $2", "A.SU1", "B.PKT", "PKZIP.EXE A.SU1 B.PKT"},
      {"zip -j $1 $2", "/out/A.SU1", "/work/B.PKT", "zip -j /out/A.SU1 /work/B.PKT"},
      {"X $$1", "first", "", "X $1"},            // "$$" is one "$", then a plain "1"
      {"X $$$1", "first", "", "X $first"},
      {"X $3$a", "first", "second", "X "},        // unknown placeholders vanish whole
      {"X $1$", "first", "", "X first"},          // a "$" at the very end vanishes
      {"$1/bin/ed $1 $2 $1", "a", "b", "a/bin/ed a b a"},  // anywhere, any number of times
      {"ED $2", "first", "", "ED "},
      {"NO PLACEHOLDER", "first", "second", "NO PLACEHOLDER"},
      // Nothing is cut: neither the values, nor the template, nor the line.
      {"E $1", v100, "", "E " + v100},
      {"E $2", "", v100, "E " + v100},
      {std::string(78, 't') + "$1", "first", "", std::string(78, 't') + "first"},
      {"$1 $1 $1", x4000, "", x4000 + " " + x4000 + " " + x4000},
      {"", "first", "second", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandCommand(c.pattern, c.first, c.second), c.expected) << c.pattern;
  }
}

TEST_F(ExternalProgramsTest, RunCommandPassesTheArgumentList) {
  // A run of blanks separates two arguments; leading blanks start none.
  const std::string line =
      ExpandCommand(kRecordArgs + "  $1   --flag $2 ", "OUT.TXT", "B.PKT");
  EXPECT_TRUE(RunCommand(line));
  EXPECT_EQ(ReadFile("OUT.TXT"), "OUT.TXT\n--flag\nB.PKT\n");
  EXPECT_EQ(Output(), "");
}

TEST_F(ExternalProgramsTest, RunCommandWithoutArguments) {
  EXPECT_TRUE(RunCommand(kRecordArgs + " "));
  EXPECT_EQ(ReadFile("ARGS.TXT"), "");
  EXPECT_TRUE(FileExists("ARGS.TXT"));
}

TEST_F(ExternalProgramsTest, FailedStartsSayDosError) {
  MakeFile("noexec", "#!/bin/sh\nexit 0\n", 0644);
  MakeFile("plain.sh", "touch RAN.TXT\n", 0755);  // a script without "#!"
  MakeDir("subdir");
  const char* lines[] = {
      "./noexec OUT.TXT",
      "./plain.sh OUT.TXT",
      "./subdir OUT.TXT",
      "./absent OUT.TXT",
      "no-blank-at-all",  // empty program name
      " leading-blank",
  };
  for (const char* line : lines) {
    ClearOutput();
    EXPECT_FALSE(RunCommand(line)) << line;
    EXPECT_EQ(Output(), "Dos error\r\n") << line;
  }
  EXPECT_FALSE(FileExists("RAN.TXT"));
  EXPECT_FALSE(FileExists("OUT.TXT"));
}

TEST_F(ExternalProgramsTest, ReplyFileIsReopenedAfterTheChild) {
  g_user.zone = 2;
  g_user.net = 250;
  g_user.node = 107;
  OpenReplyFile();
  const std::string store = ReplyFileName();
  ASSERT_EQ(ReplyCount(), 0);
  // The editor puts a store of three records in place of the open one; the
  // reader sees it only when it reopened the file after the run.
  MakeFile("swap", "#!/bin/sh\nhead -c 576 /dev/zero > NEW.TMP && mv NEW.TMP " + store + "\n",
           0755);
  g_settings.editor = "./swap $1";
  EXPECT_TRUE(RunEditorOnPreparedMessage(CurrentComposingContext()));
  EXPECT_TRUE(ReplyFileIsOpen());
  EXPECT_EQ(ReplyCount(), 2);
  // A failed start leaves it open as well.
  g_settings.editor = "./absent $1";
  EXPECT_FALSE(RunEditorOnPreparedMessage(CurrentComposingContext()));
  EXPECT_TRUE(ReplyFileIsOpen());
  ShutReplyFile();
}

TEST_F(ExternalProgramsTest, LocateProgramSearchesPathOnly) {
  MakeDir("empty");
  MakeDir("bin");
  MakeDir("other");
  MakeDir("empty/tool");  // a directory of that name is no program
  MakeProgram("bin/tool");
  MakeProgram("other/tool");
  MakeProgram("tool");  // planted in the current directory: never taken
  SetPath(dir_ + "/empty::" + dir_ + "/bin/:" + dir_ + "/other");

  std::string name = "tool";
  bool missing = false;
  LocateProgram(name, missing);
  EXPECT_EQ(name, dir_ + "/bin/tool");  // no "//" after an entry ending in "/"
  EXPECT_FALSE(missing);

  SetPath(dir_ + "/other");
  name = "tool";
  LocateProgram(name, missing);
  EXPECT_EQ(name, dir_ + "/other/tool");

  // Only in the current directory: not found.
  SetPath(dir_ + "/empty");
  name = "tool";
  LocateProgram(name, missing);
  EXPECT_EQ(name, "tool");
  EXPECT_TRUE(missing);
  EXPECT_EQ(Output(), "File: tool needed.\r\n");

  // Empty PATH entries do not stand for the current directory.
  SetPath(":");
  name = "tool";
  missing = false;
  LocateProgram(name, missing);
  EXPECT_TRUE(missing);
}

TEST_F(ExternalProgramsTest, LocateProgramTakesANameWithDirectoryAsItStands) {
  MakeDir("bin");
  MakeProgram("bin/tool");
  SetPath(dir_ + "/bin");
  struct Case {
    std::string name;
    bool found;
  } cases[] = {
      {"./bin/tool", true},
      {"bin/tool", true},
      {dir_ + "/bin/tool", true},
      {"./tool", false},   // not looked up along PATH
      {"bin/", false},
      {"./bin", false},
  };
  for (const Case& c : cases) {
    ClearOutput();
    std::string name = c.name;
    bool missing = false;
    LocateProgram(name, missing);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(missing, !c.found) << c.name;
    EXPECT_EQ(Output(), c.found ? "" : "File: " + c.name + " needed.\r\n");
  }
  // A set flag is never cleared.
  std::string name = "./bin/tool";
  bool missing = true;
  LocateProgram(name, missing);
  EXPECT_TRUE(missing);
}

// Linux paths are often longer than the DOS limits: a program in a PATH
// folder of 73 or 76 characters, or far more, is found, and the checked
// template runs it with its whole argument.
TEST_F(ExternalProgramsTest, ProgramsInLongPathFoldersAreFoundAndRunWhole) {
  for (size_t length : {73u, 76u, 300u}) {
    SCOPED_TRACE(length);
    ASSERT_GT(length, dir_.size() + 1);
    // Folders of at most 100 characters each, down to the length wanted.
    std::string deep = dir_;
    while (deep.size() < length) {
      deep += "/" + std::string(std::min<size_t>(100, length - deep.size() - 1), 'x');
      if (deep.back() == '/') deep += "x";
      mkdir(deep.c_str(), 0755);
    }
    ASSERT_EQ(deep.size(), length);
    ASSERT_EQ(symlink(kRecordArgs.c_str(), (deep + "/ed0").c_str()), 0);
    MakeProgram("pack");
    SetPath(deep);
    g_settings.editor = "ed0 $1";
    g_settings.packer = "./pack $1 $2";
    ClearOutput();
    ASSERT_EQ(RunCaught([] { CheckEditorAndPacker(); }), -1) << Output();
    EXPECT_EQ(g_settings.editor, deep + "/ed0 $1");
    const std::string prepared = deep + "/EDIT.VMB";
    EXPECT_TRUE(RunCommand(ExpandCommand(g_settings.editor, prepared, "")));
    EXPECT_EQ(ReadFile(prepared), prepared + "\n");
  }
}

TEST_F(ExternalProgramsTest, CheckWithTheDefaultTemplates) {
  MakeDir("empty");
  MakeProgram("QEDIT.EXE");  // the current directory is not searched
  SetPath(dir_ + "/empty");
  EXPECT_EQ(RunCaught([] { CheckEditorAndPacker(); }), 0);
  EXPECT_EQ(Output(),
            "File: PKZIP.EXE needed.\r\n"
            "File: QEDIT.EXE needed.\r\n"
            "Can't find editor and/or packer. Check DEFAULTS.VMB\r\n");
}

TEST_F(ExternalProgramsTest, CheckRewritesTheProgramNames) {
  MakeDir("bin");
  MakeProgram("bin/ed");
  MakeProgram("pack");
  SetPath(dir_ + "/bin");
  g_settings.editor = "ed  -n $1";
  g_settings.packer = "./pack $1 $2";
  EXPECT_EQ(RunCaught([] { CheckEditorAndPacker(); }), -1);
  EXPECT_EQ(g_settings.editor, dir_ + "/bin/ed  -n $1");
  EXPECT_EQ(g_settings.packer, "./pack $1 $2");
  EXPECT_EQ(Output(), "");

  // The rewritten template is kept whole, however long.
  g_settings.editor = "ed " + std::string(300, 'a');
  EXPECT_EQ(RunCaught([] { CheckEditorAndPacker(); }), -1);
  EXPECT_EQ(g_settings.editor, dir_ + "/bin/ed " + std::string(300, 'a'));
}

TEST_F(ExternalProgramsTest, CheckLooksUpTheNameAsSpelled) {
  MakeDir("bin");
  MakeProgram("bin/ed");
  MakeProgram("bin/pack");
  SetPath(dir_ + "/bin");
  struct Case {
    std::string editor, packer, output;
  } cases[] = {
      // A template without a blank has an empty program name.
      {"ed", "pack $1 $2", "File:  needed.\r\n"},
      {"ed $1", "pack", "File:  needed.\r\n"},
      // Placeholders in the program name are not expanded for the check.
      {"$1 $1", "pack $1 $2", "File: $1 needed.\r\n"},
      {"ed $1", "zip $1 $2", "File: zip needed.\r\n"},
  };
  for (const Case& c : cases) {
    ClearOutput();
    g_settings.editor = c.editor;
    g_settings.packer = c.packer;
    EXPECT_EQ(RunCaught([] { CheckEditorAndPacker(); }), 0) << c.editor << " / " << c.packer;
    EXPECT_EQ(Output(), c.output + "Can't find editor and/or packer. Check DEFAULTS.VMB\r\n");
  }
}

TEST_F(ExternalProgramsTest, CheckedEditorRuns) {
  SetPath(VEMBA_TOOLS_DIR);
  MakeProgram("pack");
  g_settings.editor = "record_args $1";
  g_settings.packer = "./pack $1 $2";
  ASSERT_EQ(RunCaught([] { CheckEditorAndPacker(); }), -1);
  EXPECT_EQ(g_settings.editor, kRecordArgs + " $1");
  EXPECT_TRUE(RunCommand(ExpandCommand(g_settings.editor, "EDIT.VMB", "")));
  EXPECT_EQ(ReadFile("EDIT.VMB"), "EDIT.VMB\n");
}

TEST_F(ExternalProgramsTest, LocatePacketFile) {
  WriteFile("USERQ.KOB", "u");
  WriteFile("AREASQ.KOB", "a");
  MakeDir("pkt");
  WriteFile("pkt/areasb.kob", "a");
  MakeDir("BATQMAIL.KOB");  // directories never match

  std::string name = "USER?.KOB";
  bool missing = false;
  LocatePacketFile(name, missing, true);
  EXPECT_EQ(name, "USERQ.KOB");
  EXPECT_FALSE(missing);

  g_settings.drive = "pkt/";
  name = "AREAS?.KOB";
  LocatePacketFile(name, missing, true);
  EXPECT_EQ(name, "areasb.kob");  // as stored on disk, without the directory
  EXPECT_FALSE(missing);
  EXPECT_EQ(Output(), "");

  name = "BAT?MAIL.KOB";
  LocatePacketFile(name, missing, true);
  EXPECT_EQ(name, "BAT?MAIL.KOB");
  EXPECT_TRUE(missing);
  EXPECT_EQ(Output(), "File: pkt/BAT?MAIL.KOB needed.\r\n");

  // Found later: the flag stays set.
  name = "AREAS?.KOB";
  LocatePacketFile(name, missing, true);
  EXPECT_TRUE(missing);

  // Without the report flag: no line, flag set.
  ClearOutput();
  missing = false;
  name = "ACCESS?.KOB";
  LocatePacketFile(name, missing, false);
  EXPECT_TRUE(missing);
  EXPECT_EQ(Output(), "");

  // DRIVE without its separator runs into the name.
  g_settings.drive = "pkt";
  missing = false;
  name = "AREAS?.KOB";
  LocatePacketFile(name, missing, true);
  EXPECT_TRUE(missing);
  EXPECT_EQ(Output(), "File: pktAREAS?.KOB needed.\r\n");

  // A name holding its own directory is searched without DRIVE.
  ClearOutput();
  missing = false;
  name = "pkt/AREAS?.KOB";
  LocatePacketFile(name, missing, true);
  EXPECT_EQ(name, "areasb.kob");
  EXPECT_FALSE(missing);
}

}  // namespace
