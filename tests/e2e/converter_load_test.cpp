// The converter's program in a terminal, then the reader on what it wrote:
// the converted packet opens in QWK mode.  The converter's standard output
// gone does not stop its work; the converter killed in the middle of a run
// leaves the old packet to load; and a conversion stopped after its commit
// was marked is finished by the reader before it loads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "common/packet_commit.h"
#include "tests/support/pty_session.h"
#include "tests/support/qwk_builder.h"
#include "tests/support/reader_test.h"

namespace {

// The reader's editor and packer must exist; nothing here runs them.
const std::string kReaderSettings = "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n";

class ConverterLoadTest : public ReaderTest {
 protected:
  // A QWK packet of one board, one conference and one message.
  void WriteSmallQwkPacket() {
    WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"2", "Chat"}}));
    QwkMessage message;
    message.subject = "Hello there";
    message.conference = 2;
    message.text = "Hi John, welcome to the board.\xe3";
    WriteFile("MESSAGES.DAT", MessagesDat({message}));
  }
  // Runs the converter in the test directory; returns its exit code.
  int RunConverterProgram() {
    PtySession pty;
    EXPECT_TRUE(pty.Start(VEMBA_CONVERTER_BIN, {}, dir_));
    const int code = pty.WaitExit(60000);
    converter_output_ = pty.Output();
    return code;
  }
  std::string converter_output_;

  // Reads message 1 in the reader and quits: its screen from the menu on.
  std::string FirstMessageShown() {
    PtySession reader;
    EXPECT_TRUE(reader.Start(VEMBA_READER_BIN, {}, dir_));
    EXPECT_TRUE(reader.WaitFor("Press a key")) << reader.Output();
    const size_t welcome = reader.Output().size();
    reader.Send(" ");
    EXPECT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, welcome)) << reader.Output();
    const size_t menu = reader.Output().size();
    reader.Send("r");
    EXPECT_TRUE(reader.WaitFor("(H)elp", kPtyTimeoutMs, menu)) << reader.Output();
    const std::string shown = reader.Output().substr(menu);
    const size_t before_menu = reader.Output().size();
    reader.Send("q");
    EXPECT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, before_menu)) << reader.Output();
    reader.Send("q");
    EXPECT_EQ(reader.WaitExit(), 0) << reader.Output();
    return shown;
  }
};

// A packet refused for a number line of CONTROL.DAT that holds no
// number ends, in a terminal, with that line's message and its exit
// status, no run-time error report after it, and nothing written.
TEST_F(ConverterLoadTest, ABadControlLineEndsWithItsOwnMessageInATerminal) {
  WriteSmallQwkPacket();
  WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"Chat", "2"}}));
  PtySession pty;
  ASSERT_TRUE(pty.Start(VEMBA_CONVERTER_BIN, {}, dir_));
  EXPECT_EQ(pty.WaitExit(60000), 106) << pty.Output();
  const ScreenImage screen = pty.Screen();
  int last = screen.rows - 1;
  while (last > 0 && screen.Row(last).empty()) --last;
  EXPECT_EQ(screen.Row(last), "Invalid number in CONTROL.DAT line 12") << screen.Dump();
  EXPECT_EQ(pty.Output().find("Runtime error"), std::string::npos) << pty.Output();
  EXPECT_FALSE(FileExists("AREASQ.KOB"));
}

// Starts the converter with its standard output on `out` and standard
// error quiet; returns its process id.
pid_t StartConverterWritingTo(int out) {
  const pid_t child = fork();
  if (child == 0) {
    dup2(out, STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    execl(VEMBA_CONVERTER_BIN, VEMBA_CONVERTER_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB",
                                    "SUMMARYQ.KOB", "QWKNUMQ.KOB", "BULLETQ.KOB"};

TEST_F(ConverterLoadTest, ConvertedPacketOpensInQwkMode) {
  WriteSmallQwkPacket();
  WriteFile("DEFAULTS.VMB", kReaderSettings);
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_;
  EXPECT_NE(converter_output_.find("VEMBQWK 0.10"), std::string::npos);
  EXPECT_NE(converter_output_.find("    1 Chat       From: Jane Doe"), std::string::npos) << converter_output_;

  PtySession reader;
  ASSERT_TRUE(reader.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(reader.WaitFor("Press a key")) << reader.Output();
  const std::string welcome = reader.Output();
  EXPECT_NE(welcome.find("VEMBQWK 0.10 - QWK to KOB converter"), std::string::npos) << welcome;
  EXPECT_NE(welcome.find("User: John Smith on MYBBS"), std::string::npos) << welcome;
  EXPECT_EQ(welcome.find("Origin"), std::string::npos) << welcome;
  reader.Send(" ");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, welcome.size())) << reader.Output();
  const size_t menu = reader.Output().size();
  EXPECT_EQ(reader.Output().find("(N)etmail enter", welcome.size()), std::string::npos);
  reader.Send("r");
  ASSERT_TRUE(reader.WaitFor("(H)elp", kPtyTimeoutMs, menu)) << reader.Output();
  const std::string shown = reader.Output().substr(menu);
  EXPECT_NE(shown.find("Message #:  1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Group:  Chat (2)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Hi John, welcome to the board."), std::string::npos) << shown;
  // Taken before the key is sent: the answer may already be read by then.
  const size_t before_menu = reader.Output().size();
  reader.Send("q");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, before_menu)) << reader.Output();
  reader.Send("q");
  EXPECT_EQ(reader.WaitExit(), 0) << reader.Output();
}

TEST_F(ConverterLoadTest, RealSynchronetPacketOpensInTheReader) {
  const std::string realdata = RealDataDir();
  if (realdata.empty()) GTEST_SKIP() << "shared/realdata is absent: real QWK packet not tested";
  WriteFile("DEFAULTS.VMB", kReaderSettings + "QWKIN\r\n" + realdata + "/synchronet-hispamsx/\r\n");
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_.substr(0, 2000);
  // 2,037 headers less 157 votes; the summary keeps its 10-column area name.
  EXPECT_NE(converter_output_.find(" 1880 DOVE-Net S From: "), std::string::npos);

  PtySession reader;
  ASSERT_TRUE(reader.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(reader.WaitFor("Press a key")) << reader.Output();
  const std::string welcome = reader.Output();
  // Whole 12-byte records of the index, its end padding included.
  EXPECT_NE(welcome.find("Filesize: 1888"), std::string::npos) << welcome;
  EXPECT_NE(welcome.find("User: Tbytecreator on HISPAMSX"), std::string::npos) << welcome;
  EXPECT_EQ(welcome.find("Origin"), std::string::npos) << welcome;
  reader.Send(" ");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, welcome.size())) << reader.Output();
  const size_t menu = reader.Output().size();
  reader.Send("r");
  // The first message is longer than a page: "q" at its "<more>" goes back
  // to the menu.
  ASSERT_TRUE(reader.WaitFor("Group:  Mailing [ES] HispaMSX mail-list (2001)", kPtyTimeoutMs, menu))
      << reader.Output().substr(menu);
  ASSERT_TRUE(reader.WaitFor("<more>", kPtyTimeoutMs, menu)) << reader.Output().substr(menu);
  // Taken before the key is sent: the answer may already be read by then.
  const size_t before_menu = reader.Output().size();
  reader.Send("q");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, before_menu)) << reader.Output();
  reader.Send("q");
  EXPECT_EQ(reader.WaitExit(), 0) << reader.Output();
}

// The converter's own refusals end with 0, a run-time error with its number,
// its plain text coming before the report.
TEST_F(ConverterLoadTest, FailuresEndWithTheirExitCodes) {
  ASSERT_EQ(RunConverterProgram(), 0);
  EXPECT_NE(converter_output_.find("Can't open CONTROL.DAT"), std::string::npos) << converter_output_;

  WriteSmallQwkPacket();
  WriteFile("DEFAULTS.VMB", "DRIVE\r\nnodir/\r\n");
  ASSERT_EQ(RunConverterProgram(), 3) << converter_output_;
  const size_t text = converter_output_.find("Path not found.");
  ASSERT_NE(text, std::string::npos) << converter_output_;
  const size_t report = converter_output_.find("3", text + 15);
  EXPECT_NE(report, std::string::npos) << converter_output_;
}

// `vembqwk | head -1` once head has gone: the converter's lines have no
// reader, which stops nothing.  With QWKTIDY the new packet is in place,
// and only then are the other packet and the QWK input deleted.
TEST_F(ConverterLoadTest, AClosedStandardOutputStopsNothing) {
  WriteSmallQwkPacket();
  WriteFile("DEFAULTS.VMB", kReaderSettings + "QWKTIDY\r\n");
  WriteFile("AREAS1.KOB", "another packet");
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);  // the reader of the pipe has gone before the first line
  const pid_t child = StartConverterWritingTo(ends[1]);
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* name : kPacketNames) EXPECT_TRUE(FileExists(name)) << name;
  for (const char* gone : {"AREAS1.KOB", "MESSAGES.DAT", "CONTROL.DAT", "AREASQ.$$$", "COMMITQ.$$$"}) {
    EXPECT_FALSE(FileExists(gone)) << gone;
  }
  EXPECT_NE(FirstMessageShown().find("Hi John, welcome to the board."), std::string::npos);
}

// A conversion stopped after it marked its commit leaves the old files in
// place and the new ones under their temporary names: the reader finishes
// the commit first and shows the new packet; without a complete mark it
// shows the old one and leaves the unfinished run alone.
TEST_F(ConverterLoadTest, TheReaderFinishesAMarkedCommitBeforeItLoads) {
  namespace fs = std::filesystem;
  WriteFile("DEFAULTS.VMB", kReaderSettings);
  WriteSmallQwkPacket();
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_;
  for (const char* name : kPacketNames) fs::rename(name, PacketTemporaryName(name));
  QwkMessage old_message;
  old_message.conference = 2;
  old_message.text = "The old packet's message.\xe3";
  WriteFile("MESSAGES.DAT", MessagesDat({old_message}));
  fs::create_directory("new");
  for (const char* name : kPacketNames) fs::rename(PacketTemporaryName(name), "new/" + PacketTemporaryName(name));
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_;
  for (const char* name : kPacketNames) fs::rename("new/" + PacketTemporaryName(name), PacketTemporaryName(name));

  WriteFile("COMMITQ.$$$", "QWKNUMQ.KOB\r\nAREASQ.KOB\r\nUSERQ.KOB\r\n");  // cut short: no commit
  EXPECT_NE(FirstMessageShown().find("The old packet's message."), std::string::npos);
  EXPECT_TRUE(FileExists("AREASQ.$$$"));

  std::vector<std::string> names(std::begin(kPacketNames), std::end(kPacketNames));
  MarkPacketCommit("", names, false);
  EXPECT_NE(FirstMessageShown().find("Hi John, welcome to the board."), std::string::npos);
  for (const char* name : kPacketNames) EXPECT_FALSE(FileExists(PacketTemporaryName(name))) << name;
  EXPECT_FALSE(FileExists("COMMITQ.$$$"));
}

// The converter killed for real in the middle of its run: held while it
// writes its message lines into a pipe no one reads, then killed once the
// pipe is full.  The old packet loads, and the next run puts the new one in
// place with nothing of the killed run left.
TEST_F(ConverterLoadTest, AConverterKilledInItsRunLeavesTheOldPacketToLoad) {
  namespace fs = std::filesystem;
  WriteFile("DEFAULTS.VMB", kReaderSettings);
  WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"2", "Chat"}}));
  QwkMessage old_message;
  old_message.conference = 2;
  old_message.text = "The old packet's message.\xe3";
  WriteFile("MESSAGES.DAT", MessagesDat({old_message}));
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_;
  // More message lines than a pipe holds.
  QwkMessage message;
  message.conference = 2;
  message.text = "Hi John, welcome to the board.\xe3";
  WriteFile("MESSAGES.DAT", MessagesDat(std::vector<QwkMessage>(3000, message)));

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int capacity = fcntl(ends[0], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const pid_t child = StartConverterWritingTo(ends[1]);
  close(ends[1]);
  // The pipe full: the converter waits in the middle of its run.
  int held = 0;
  for (int waited = 0; waited < kPtyTimeoutMs && held < capacity; waited += 20) {
    pollfd none = {-1, 0, 0};
    poll(&none, 1, 20);
    ASSERT_EQ(ioctl(ends[0], FIONREAD, &held), 0);
  }
  ASSERT_EQ(held, capacity) << "the converter's lines never filled the pipe";
  EXPECT_TRUE(FileExists("BATQMAIL.$$$"));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(ends[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_NE(FirstMessageShown().find("The old packet's message."), std::string::npos);
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_.substr(0, 2000);
  EXPECT_NE(FirstMessageShown().find("Hi John, welcome to the board."), std::string::npos);
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    EXPECT_NE(entry.path().extension().string(), ".$$$") << entry.path() << " left by the killed run";
  }
}

}  // namespace
