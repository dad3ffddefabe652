// The built reader in a pseudo-terminal, left by every way out: a run-time
// error, signals at a typed line, an editor that dies with the terminal in
// raw mode, the user's Ctrl-C while the editor runs, and the reader itself
// killed while the editor runs.  Each time the terminal must end in the mode
// it had before the reader started, wherever the reader could act at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

namespace {

class TerminalExitTest : public ReaderTest {
 protected:
  // A packet whose area 1 takes public messages only, so an import asks no
  // question, and settings naming `editor` (a tool) as the editor.
  void Prepare(const std::string& editor) {
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n" + std::string(VEMBA_TOOLS_DIR) + "/" + editor +
                                  " $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
    PacketBuilder packet;
    packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT");
    packet.Access(0, 0x02).Access(1, 0x02);
    packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi"});
    packet.Write(dir_);
  }

  // Types `keys` and waits for `text` after them.
  bool Step(PtySession& pty, const std::string& keys, const std::string& text) {
    size_t from = pty.Output().size();
    if (!pty.Send(keys)) return false;
    bool seen = pty.WaitFor(text, kPtyTimeoutMs, from);
    if (!seen) ADD_FAILURE() << "after \"" << keys << "\" no \"" << text << "\" in:\n" << pty.Output();
    return seen;
  }

  // From the start to the editor: E, area 1, addressee, subject.
  bool StartAndCompose(PtySession& pty) {
    return pty.Start(VEMBA_READER_BIN, {}, dir_) && pty.WaitFor("Press a key ") &&
           Step(pty, " ", "(Q)uit") && Step(pty, "e", "Which area or (Q)uit? ") &&
           Step(pty, "1\r", "To: ") && Step(pty, "Jane\r", "Subject: ") && pty.Send("Hi\r");
  }

  static void ExpectOriginalMode(const PtySession& pty, const std::string& what) {
    EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()))
        << what << ": " << TerminalModeDifference(pty.ModeBefore(), pty.ModeNow());
  }
};

TEST_F(TerminalExitTest, RunTimeErrorReportsItsNumberAndRestoresTheTerminal) {
  Prepare("fake_editor");
  // A directory where the reply store belongs: it can be neither opened nor
  // created, which start-up meets with the terminal already in raw mode.
  ASSERT_EQ(mkdir("M002FA6B.VMB", 0755), 0);
  PtySession pty;
  ASSERT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
  EXPECT_EQ(pty.WaitExit(), 5);
  EXPECT_NE(pty.Output().find("Runtime error 5: access denied: M002FA6B.VMB"), std::string::npos)
      << pty.Output();
  ExpectOriginalMode(pty, "run-time error");
}

// Makes `dir` refuse new files, to root as well (the immutable flag); false
// where neither that nor the permissions can.
bool MakeReadOnly(const std::string& dir, bool read_only) {
  if (geteuid() != 0) return chmod(dir.c_str(), read_only ? 0555 : 0755) == 0;
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = read_only ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// A work folder where nothing can be written: the report names the file
// the reader could not create.
TEST_F(TerminalExitTest, ARunTimeErrorInAReadOnlyFolderNamesTheFile) {
  Prepare("fake_editor");
  if (!MakeReadOnly(dir_, true)) GTEST_SKIP() << "the file system cannot make the folder read-only";
  PtySession pty;
  const bool started = pty.Start(VEMBA_READER_BIN, {}, dir_);
  const int code = started ? pty.WaitExit() : -1;
  ASSERT_TRUE(MakeReadOnly(dir_, false));
  ASSERT_TRUE(started);
  EXPECT_EQ(code, 5);
  EXPECT_NE(pty.Output().find("Runtime error 5: access denied: M002FA6B.VMB"), std::string::npos)
      << pty.Output();
  ExpectOriginalMode(pty, "run-time error");
}

// While a line is typed the terminal stays in the reader's raw mode (its
// line editor echoes): a signal then must still restore the original one.
TEST_F(TerminalExitTest, SignalsWhileALineIsTypedRestoreTheTerminal) {
  Prepare("fake_editor");
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    PtySession pty;
    ASSERT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
    ASSERT_TRUE(pty.WaitFor("Press a key "));
    ASSERT_TRUE(Step(pty, " ", "(Q)uit"));
    ASSERT_TRUE(Step(pty, "e", "Which area or (Q)uit? "));
    ASSERT_TRUE(Step(pty, "1\r", "To: "));
    ASSERT_TRUE(pty.Send("Ja"));  // half a name typed
    ASSERT_TRUE(pty.WaitFor("Ja", kPtyTimeoutMs, pty.Output().rfind("To: ")));
    EXPECT_FALSE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow())) << "a line is being typed";
    pty.Kill(signal_number);
    EXPECT_EQ(pty.WaitExit(), 128 + signal_number);
    ExpectOriginalMode(pty, "signal at a typed line");
  }
}

// An editor killed while it holds the terminal in raw mode leaves that mode
// behind; the reader takes its own mode back, carries on, and at its end
// puts the original mode back.
TEST_F(TerminalExitTest, AnEditorKilledInRawModeIsCleanedUpAfter) {
  Prepare("raw_mode_editor");
  PtySession pty;
  ASSERT_TRUE(StartAndCompose(pty));
  pid_t editor = WaitForPid("RAWEDIT.PID");
  ASSERT_GT(editor, 0);
  ASSERT_EQ(kill(editor, SIGKILL), 0);
  ASSERT_TRUE(pty.WaitFor("Reading prepared message...")) << pty.Output();
  ASSERT_TRUE(pty.WaitFor("(Q)uit", kPtyTimeoutMs, pty.Output().rfind("Reading prepared")));
  // The reader's raw mode, not the editor's: output processing stays on.
  struct termios now = pty.ModeNow();
  EXPECT_NE(now.c_oflag & OPOST, 0u);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), 0u);
  ASSERT_TRUE(pty.Send("q"));
  EXPECT_EQ(pty.WaitExit(), 0);
  ExpectOriginalMode(pty, "editor killed in raw mode");
  // What the editor wrote before it died was imported.
  EXPECT_NE(pty.Output().find("% Quotes in message"), std::string::npos) << pty.Output();
}

// Ctrl-C typed while the editor runs ends the editor (the terminal is in
// its original mode, signal keys on) but not the reader.
TEST_F(TerminalExitTest, CtrlCEndsTheEditorButNotTheReader) {
  Prepare("fake_editor");
  WriteFile("EDITSCRIPT.TXT", "line Typed before Ctrl-C\npid EDITOR.PID\nsleep 30\n");
  PtySession pty;
  ASSERT_TRUE(StartAndCompose(pty));
  ASSERT_GT(WaitForPid("EDITOR.PID"), 0);
  ExpectOriginalMode(pty, "while the editor runs");
  ASSERT_TRUE(pty.Send("\x03"));
  ASSERT_TRUE(pty.WaitFor("Reading prepared message...")) << pty.Output();
  ASSERT_TRUE(pty.WaitFor("(Q)uit", kPtyTimeoutMs, pty.Output().rfind("Reading prepared")));
  ASSERT_TRUE(pty.Send("q"));
  EXPECT_EQ(pty.WaitExit(), 0);
  ExpectOriginalMode(pty, "after Ctrl-C in the editor");
}

// The reader killed while the editor runs: the terminal was handed to the
// editor in its original mode, so it stays in that mode even after
// SIGKILL, when the reader can do nothing.
TEST_F(TerminalExitTest, TheReaderKilledWhileTheEditorRunsLeavesTheOriginalMode) {
  Prepare("fake_editor");
  for (int signal_number : {SIGKILL, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    unlink("EDITOR.PID");
    WriteFile("EDITSCRIPT.TXT", "pid EDITOR.PID\nsleep 30\n");
    PtySession pty;
    ASSERT_TRUE(StartAndCompose(pty));
    pid_t editor = WaitForPid("EDITOR.PID");
    ASSERT_GT(editor, 0);
    pty.Kill(signal_number);
    EXPECT_EQ(pty.WaitExit(), 128 + signal_number);
    ExpectOriginalMode(pty, "reader killed");
    // The editor got the signal too and ended with the reader; only
    // SIGKILL leaves the reader no way to pass it on.
    if (signal_number != SIGKILL) {
      EXPECT_NE(kill(editor, 0), 0) << "the editor still runs";
    }
    kill(editor, SIGKILL);
  }
}

// An editor that does not end on the signal is killed after a short grace,
// before the reader ends; the editor's own children go with it, as they
// are in its process group.
TEST_F(TerminalExitTest, AnEditorThatIgnoresTheSignalIsKilledAfterAGrace) {
  Prepare("fake_editor");
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    unlink("EDITOR.PID");
    WriteFile("EDITSCRIPT.TXT", "deaf\npid EDITOR.PID\nsleep 30\n");
    PtySession pty;
    ASSERT_TRUE(StartAndCompose(pty));
    pid_t editor = WaitForPid("EDITOR.PID");
    ASSERT_GT(editor, 0);
    EXPECT_NE(getpgid(editor), getpgid(pty.Pid())) << "the editor has a process group of its own";
    const auto start = std::chrono::steady_clock::now();
    pty.Kill(signal_number);
    EXPECT_EQ(pty.WaitExit(), 128 + signal_number);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_NE(kill(editor, 0), 0) << "the editor still runs";
    ExpectOriginalMode(pty, "reader ended");
    kill(editor, SIGKILL);
  }
}

}  // namespace
