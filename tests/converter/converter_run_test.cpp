// The converter's frame: settings, tidying, the exit texts of run-time
// errors, and that a failed run never leaves a packet that looks good.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/packet_commit.h"
#include "platform/dos_file.h"
#include "tests/converter/qwk_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                                    "QWKNUMQ.KOB", "BULLETQ.KOB"};

// The names in a directory, sorted.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::set<std::string> PacketNamesIn(const std::string& prefix = "") {
  std::set<std::string> names;
  for (const char* name : kPacketNames) names.insert(prefix + name);
  return names;
}

class ConverterRunTest : public ConverterTest {
 protected:
  // A good QWK packet in `dir` ("" = the current directory).
  void WriteInput(const std::string& dir = "") {
    if (!dir.empty()) fs::create_directories(dir);
    WriteFile(dir + "CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}}));
    QwkMessage m;
    m.text = "Hello\xe3";
    WriteFile(dir + "MESSAGES.DAT", MessagesDat({m, m}));
  }
  void WriteSettings(const std::string& text) { WriteFile("DEFAULTS.VMB", text); }
  std::string LastLine() {
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
  // Runs with standard error captured into `report_`.
  int RunCapturingReport() {
    testing::internal::CaptureStderr();
    const int code = Run();
    report_ = testing::internal::GetCapturedStderr();
    return code;
  }
  std::string report_;
};

TEST_F(ConverterRunTest, WithoutSettingsTheCurrentDirectoryServesBothSidesAndNothingIsDeleted) {
  WriteInput();
  WriteFile("000.NDX", "x");
  WriteFile("DOOR.ID", "x");
  WriteFile("AREAS1.KOB", "other packet");
  ASSERT_EQ(Run(), 0);
  std::set<std::string> expected = PacketNamesIn();
  expected.insert({"CONTROL.DAT", "MESSAGES.DAT", "000.NDX", "DOOR.ID", "AREAS1.KOB"});
  EXPECT_EQ(Names("."), expected);
}

TEST_F(ConverterRunTest, DriveAndQwkinArePrefixes) {
  WriteInput("in/");
  fs::create_directories("out");
  WriteSettings("DRIVE\r\nout/\r\nQWKIN\r\nin/\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Names("out"), PacketNamesIn());
  EXPECT_EQ(ReadFile("out/AREASQ.KOB"), "Main|Main|||Chat|Chat|");
}

TEST_F(ConverterRunTest, SettingsLinesFollowTheSharedSyntax) {
  struct Case {
    const char* what;
    const char* settings;
    const char* areas_file;  // where the area list is written
  } cases[] = {
      {"lower-case keyword sets nothing", "drive\r\nout/\r\n", "AREASQ.KOB"},
      {"keyword with a trailing blank sets nothing", "DRIVE \r\nout/\r\n", "AREASQ.KOB"},
      {"no trailing separator", "DRIVE\r\nout\r\n", "outAREASQ.KOB"},
      {"last occurrence wins", "DRIVE\r\nnowhere/\r\nDRIVE\r\nout/\r\n", "out/AREASQ.KOB"},
      {"LF line ends", "DRIVE\nout/\n", "out/AREASQ.KOB"},
      {"other keywords passed over", "EDITOR\r\nvi $1\r\nSCREEN\r\n24\r\nDRIVE\r\nout/\r\n", "out/AREASQ.KOB"},
  };
  WriteInput();
  for (const Case& c : cases) {
    fs::remove_all("out");
    fs::create_directories("out");
    for (const char* name : kPacketNames) fs::remove(name);
    fs::remove("outAREASQ.KOB");
    WriteSettings(c.settings);
    ASSERT_EQ(Run(), 0) << c.what << "\n" << console_;
    EXPECT_TRUE(FileExists(c.areas_file)) << c.what;
  }
}

// A directory prefix is never cut to a DOS length (which named another
// directory); one longer than the system takes is refused before anything
// is written.
TEST_F(ConverterRunTest, PrefixIsKeptWholeOrRefused) {
  const std::string dir(79, 'd');
  fs::create_directories(dir);
  WriteInput();
  WriteSettings("DRIVE\r\n" + dir + "/\r\n");  // 80 characters
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Names(dir), PacketNamesIn());
  EXPECT_FALSE(FileExists(dir + "AREASQ.KOB"));

  fs::remove_all(dir);
  console_.clear();
  WriteSettings("DRIVE\r\n" + std::string(4096, 'd') + "\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_NE(console_.find("DEFAULTS.VMB: the DRIVE value is longer than 4095 characters"),
            std::string::npos)
      << console_;
  for (const std::string& name : PacketNamesIn()) EXPECT_FALSE(FileExists(name)) << name;
}

TEST_F(ConverterRunTest, QwkTidyDeletesOldPacketsAndTheQwkInput) {
  WriteInput("in/");
  WriteFile("in/000.NDX", "x");
  WriteFile("in/4001.NDX", "x");
  WriteFile("in/door.id", "x");
  WriteFile("in/headers.dat", "[80]\r\n");  // read by the run, so tidied too
  WriteFile("in/HELLO", "kept");
  fs::create_directories("out");
  for (const char* old : {"AREAS1.KOB", "USERA.KOB", "MAILQIDX.KOB", "X.KOB"}) WriteFile(std::string("out/") + old, "old");
  WriteFile("out/NOTES.TXT", "kept");
  WriteSettings("QWKTIDY\r\nDRIVE\r\nout/\r\nQWKIN\r\nin/\r\n");
  ASSERT_EQ(Run(), 0);
  std::set<std::string> expected = PacketNamesIn();
  expected.insert("NOTES.TXT");
  EXPECT_EQ(Names("out"), expected);
  EXPECT_EQ(Names("in"), std::set<std::string>{"HELLO"});
  EXPECT_EQ(console_.find("File"), std::string::npos) << console_;
}

TEST_F(ConverterRunTest, QwkTidyWithoutIndexFilesOrDoorIdSaysNothing) {
  WriteInput();
  WriteSettings("QWKTIDY\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Names("."), [] {
    std::set<std::string> names = PacketNamesIn();
    names.insert("DEFAULTS.VMB");
    return names;
  }());
  EXPECT_EQ(LastLine().substr(0, 5), "    2");  // the last summary line, no message after it
}

TEST_F(ConverterRunTest, QwkTidyKeepsTheInputWhenTheConversionFails) {
  WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}}));
  QwkMessage m;
  m.blocks = "9";
  WriteFile("MESSAGES.DAT", MessagesDat({m}));
  WriteFile("000.NDX", "x");
  WriteSettings("QWKTIDY\r\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LastLine(), "Premature end of file when reading QWK message body");
  EXPECT_EQ(Names("."), (std::set<std::string>{"CONTROL.DAT", "MESSAGES.DAT", "000.NDX", "DEFAULTS.VMB"}));
}

// The files flushed to disk (DosCommit) during a run.
std::vector<std::string> g_committed;
void LogCommit(FaultKind kind, const std::string& path) {
  if (kind == FaultKind::kCommit) g_committed.push_back(path);
}

// Without QWKTIDY the input stays, so nothing is flushed to disk: a power
// cut is mended by running the converter again.
TEST_F(ConverterRunTest, OutputsAreNotFlushedToDiskWithoutQwkTidy) {
  WriteInput();
  g_committed.clear();
  SetFileCallHook(LogCommit);
  ASSERT_EQ(Run(), 0);
  SetFileCallHook(nullptr);
  EXPECT_TRUE(g_committed.empty()) << g_committed.front();
  for (const char* name : kPacketNames) EXPECT_TRUE(FileExists(name)) << name;
}

// With QWKTIDY the input is deleted after the run, so the six outputs are
// flushed to disk under their temporary names, and then the commit's mark,
// before they are put in place.
TEST_F(ConverterRunTest, OutputsAreFlushedToDiskWithQwkTidy) {
  WriteInput();
  WriteSettings("QWKTIDY\r\n");
  g_committed.clear();
  SetFileCallHook(LogCommit);
  ASSERT_EQ(Run(), 0);
  SetFileCallHook(nullptr);
  ASSERT_FALSE(g_committed.empty());
  EXPECT_EQ(g_committed.back(), "COMMITQ.$$$");
  std::vector<std::string> committed = g_committed;
  std::sort(committed.begin(), committed.end());
  EXPECT_EQ(committed, (std::vector<std::string>{"AREASQ.$$$", "BATQMAIL.$$$", "BULLETQ.$$$", "COMMITQ.$$$",
                                                 "MAILQIDX.$$$", "QWKNUMQ.$$$", "SUMMARYQ.$$$", "USERQ.$$$"}));
}

// A flush that fails ends the run with its error and leaves no new packet.
TEST_F(ConverterRunTest, AFailedFlushWithQwkTidyIsAWriteFault) {
  WriteInput();
  WriteSettings("QWKTIDY\r\n");
  InjectFault(FaultKind::kCommit, 1, 29);
  EXPECT_EQ(RunCapturingReport(), 29);
  for (const char* name : kPacketNames) EXPECT_FALSE(FileExists(name)) << name;
  EXPECT_TRUE(FileExists("MESSAGES.DAT"));
}

// The other packet is deleted once the new one is in place (the first
// delete is the commit's mark): refused, it ends the run with error 5 and
// the new packet whole, the QWK input kept.
TEST_F(ConverterRunTest, UndeletableMatchIsAccessDenied) {
  WriteInput();
  WriteFile("AREAS1.KOB", "old");
  WriteSettings("QWKTIDY\r\n");
  InjectFault(FaultKind::kDelete, 2, 5);
  EXPECT_EQ(RunCapturingReport(), 5);
  EXPECT_EQ(LastLine(), "File access denied.");
  EXPECT_EQ(report_, "Runtime error 5: access denied: AREAS1.KOB\n");
  for (const char* name : kPacketNames) EXPECT_TRUE(FileExists(name)) << name;
  EXPECT_TRUE(FileExists("AREAS1.KOB"));
  EXPECT_FALSE(FileExists("COMMITQ.$$$"));
  EXPECT_TRUE(FileExists("MESSAGES.DAT"));
}

TEST_F(ConverterRunTest, MissingOutputDirectoryIsPathNotFound) {
  WriteInput();
  WriteSettings("DRIVE\r\nnodir/\r\n");
  EXPECT_EQ(RunCapturingReport(), 3);
  EXPECT_EQ(LastLine(), "Path not found.");
  EXPECT_NE(report_.find("3"), std::string::npos);
  EXPECT_FALSE(fs::exists("nodir"));
}

TEST_F(ConverterRunTest, ExitTextsForRunTimeErrors) {
  struct Case {
    int error;
    const char* text;  // "" = no line of its own
  } cases[] = {
      {2, "File not found."},    {3, "Path not found."},   {4, "Too many open files."},
      {5, "File access denied."}, {100, "Disk read error"}, {101, "Disk write error"},
      {150, "Critical DOS error"}, {162, "Critical DOS error"}, {8, ""}, {149, ""}, {163, ""},
  };
  WriteInput();
  for (const Case& c : cases) {
    console_.clear();
    InjectFault(FaultKind::kCreate, 1, c.error);
    EXPECT_EQ(RunCapturingReport(), c.error);
    ClearFaults();
    // The last console line is the user line of the control file unless a
    // text of its own followed it.
    EXPECT_EQ(LastLine(), *c.text ? c.text : "User    :  JOHN SMITH") << c.error;
    EXPECT_NE(report_.find(std::to_string(c.error)), std::string::npos) << c.error;
  }
}

// A write, create or rename failing at any point of the run ends it with
// the run-time error.  Before the commit is marked it leaves neither the
// packet nor temporary files; after, the mark, which the next start
// finishes into the whole packet.
TEST_F(ConverterRunTest, FailureAtAnyOutputStepLeavesNoPacket) {
  struct Kind {
    FaultKind kind;
    int error;
  } kinds[] = {{FaultKind::kWrite, 101}, {FaultKind::kCreate, 5}, {FaultKind::kRename, 5}};
  WriteInput();
  // Enough text that the batch file is written in several pieces.
  QwkMessage big;
  big.text = std::string(3000, 'x') + "\xe3";
  WriteFile("MESSAGES.DAT", MessagesDat({big, big, big, big}));
  const std::set<std::string> input = {"CONTROL.DAT", "MESSAGES.DAT"};
  for (const Kind& k : kinds) {
    int failures = 0;
    for (int nth = 1; nth < 50; ++nth) {
      InjectFault(k.kind, nth, k.error);
      const int code = RunCapturingReport();
      ClearFaults();
      if (code == 0) break;  // the run got past its last call of this kind
      ++failures;
      EXPECT_EQ(code, k.error) << nth;
      if (FinishPacketCommit("")) {
        EXPECT_EQ(k.kind, FaultKind::kRename) << "only the renames come after the mark";
        std::set<std::string> names = input;
        for (const std::string& n : PacketNamesIn()) names.insert(n);
        EXPECT_EQ(Names("."), names) << "call " << nth << " of kind " << static_cast<int>(k.kind);
        for (const char* name : kPacketNames) fs::remove(name);
      }
      EXPECT_EQ(Names("."), input) << "call " << nth << " of kind " << static_cast<int>(k.kind);
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(Names("."), [&] {
      std::set<std::string> names = input;
      for (const std::string& n : PacketNamesIn()) names.insert(n);
      return names;
    }());
    for (const char* name : kPacketNames) fs::remove(name);
  }
}

TEST_F(ConverterRunTest, FailedRunKeepsTheOldPacketAsItWas) {
  WriteInput();
  for (const char* name : kPacketNames) WriteFile(name, std::string("old ") + name);
  QwkMessage m;
  m.blocks = "x";
  WriteFile("MESSAGES.DAT", MessagesDat({m}));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LastLine(), "Fault in length value: x");
  for (const char* name : kPacketNames) EXPECT_EQ(ReadFile(name), std::string("old ") + name);
  EXPECT_EQ(Names("."), [] {
    std::set<std::string> names = PacketNamesIn();
    names.insert({"CONTROL.DAT", "MESSAGES.DAT"});
    return names;
  }());
}

TEST_F(ConverterRunTest, OldFilesAreReplacedWhateverTheCaseOfTheirNames) {
  WriteInput();
  WriteFile("areasq.kob", "old");
  WriteFile("UserQ.Kob", "old");
  WriteFile("BATQMAIL.KOB", "old");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Names("."), [] {
    std::set<std::string> names = PacketNamesIn();
    names.insert({"CONTROL.DAT", "MESSAGES.DAT"});
    return names;
  }());
  EXPECT_EQ(ReadFile("AREASQ.KOB"), "Main|Main|||Chat|Chat|");
  EXPECT_EQ(ReadFile("USERQ.KOB").size(), 128u);
}

}  // namespace


