// Ctrl-L draws the current screen again wherever the reader waits, and
// Ctrl-Z (or SIGTSTP from outside) suspends it as a shell job: the
// terminal's own mode back while it is stopped, raw mode and the screen
// again after fg.  Checked on the rendered screen.
#include <signal.h>

#include <fstream>
#include <string>

#include "reader/composing/reply_file.h"
#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

PacketBuilder LongPacket() {
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  std::vector<std::string> body;
  for (int k = 1; k <= 40; ++k) body.push_back("body line " + std::to_string(k));
  packet.Message(1, 1).From("Ann").Subject("Long").Body(body);
  return packet;
}

class SuspendRedrawE2e : public ReadingE2eTest {};

// At "<more>" and at a typed line, Ctrl-L clears the screen and draws the
// same screen again; it is no key of the prompt (Space after it pages on).
TEST_F(SuspendRedrawE2e, CtrlLDrawsTheScreenAgain) {
  Settings("");
  StartReader(LongPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "<more>"));
  const ScreenImage before = pty_.Screen();
  size_t from = pty_.Output().size();
  ASSERT_TRUE(pty_.Send("\x0c"));
  ASSERT_TRUE(pty_.WaitFor("<more>", kPtyTimeoutMs, from));
  EXPECT_NE(pty_.Output().find("\x1b[2J", from), std::string::npos) << "no clear";
  EXPECT_EQ(pty_.Screen().Dump(), before.Dump());
  from = pty_.Output().size();
  ASSERT_TRUE(pty_.Send(" "));
  ASSERT_TRUE(pty_.WaitFor("body line 30", kPtyTimeoutMs, from)) << "Space did not page on";
  ASSERT_TRUE(pty_.WaitFor("<more>", kPtyTimeoutMs, from));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  // In a typed line: the line so far, and the cursor where it was.
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("1\r", "To: "));
  ASSERT_TRUE(pty_.Send("Jne\x1b[D\x1b[D"));
  ASSERT_TRUE(ScreenShows(pty_, 6, 0, "To: Jne"));
  const ScreenImage typing = pty_.Screen();
  from = pty_.Output().size();
  ASSERT_TRUE(pty_.Send("\x0c"));
  ASSERT_TRUE(pty_.WaitFor("\x1b[2J", kPtyTimeoutMs, from));
  ASSERT_TRUE(ScreenShows(pty_, 6, 0, "To: Jne"));
  EXPECT_EQ(pty_.Screen().Dump(), typing.Dump());
  ASSERT_TRUE(pty_.Send("a"));
  ASSERT_TRUE(ScreenShows(pty_, 6, 0, "To: Jane"));
  ASSERT_TRUE(Step("\x1b", "Cancelled"));
  ASSERT_TRUE(Expect("(Q)uit"));
  QuitFromMenu();
}

// The reader run by an interactive shell, as a user runs it.
class ShellJobE2e : public ReaderTest {
 protected:
  bool StartShell() {
    return pty_.Start("/bin/bash", {"--norc", "--noprofile", "--noediting", "-i"}, dir_, "", {"PS1=$ "}) &&
           pty_.WaitFor("$ ");
  }
  // Types `keys` and waits for `text` after them.
  bool Step(const std::string& keys, const std::string& text) {
    const size_t from = pty_.Output().size();
    if (!pty_.Send(keys)) return false;
    const bool seen = pty_.WaitFor(text, kPtyTimeoutMs, from);
    if (!seen) ADD_FAILURE() << "after \"" << keys << "\" no \"" << text << "\" in:\n" << pty_.Output();
    return seen;
  }
  // The terminal in a cooked mode with echo: the shell's, not the reader's.
  bool Cooked() const { return (pty_.ModeNow().c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }
  bool Raw() const { return (pty_.ModeNow().c_lflag & (ICANON | ECHO)) == 0; }
  PtySession pty_;
};

// The state letter of process `pid` in /proc ('T' when stopped, '?' when
// it is gone).
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  const size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? '?' : line[name_end + 2];
}

TEST_F(ShellJobE2e, CtrlZAndSigtstpSuspendAndFgRedraws) {
  WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
  LongPacket().Write(dir_);
  ASSERT_TRUE(StartShell());
  ASSERT_TRUE(Step(std::string(VEMBA_READER_BIN) + "\r", "Press a key "));
  ASSERT_TRUE(Step(" ", "(Q)uit"));
  for (const char* how : {"Ctrl-Z", "SIGTSTP"}) {
    SCOPED_TRACE(how);
    const size_t from = pty_.Output().size();
    if (std::string(how) == "Ctrl-Z") {
      ASSERT_TRUE(pty_.Send("\x1a"));
    } else {
      ASSERT_GT(pty_.ForegroundGroup(), 0);
      ASSERT_EQ(kill(-pty_.ForegroundGroup(), SIGTSTP), 0);
    }
    ASSERT_TRUE(pty_.WaitFor("Stopped", kPtyTimeoutMs, from)) << pty_.Output().substr(from);
    ASSERT_TRUE(pty_.WaitFor("$ ", kPtyTimeoutMs, from));
    EXPECT_TRUE(Cooked()) << "the reader's raw mode outlived its stop";
    ASSERT_TRUE(Step("fg\r", "(Q)uit"));
    ScreenImage screen = pty_.Screen();
    EXPECT_EQ(screen.FindRow("Vemblo 1.60"), 0) << screen.Dump();  // the menu screen whole
    EXPECT_NE(screen.FindRow("(S)elect message from summary"), -1) << screen.Dump();
    EXPECT_TRUE(Raw());
  }
  // Keys come one by one again, without Enter: R reads at once.
  ASSERT_TRUE(Step("r", "<more>"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  ASSERT_TRUE(Step("q", "$ "));
  ASSERT_TRUE(pty_.Send("exit\r"));
  EXPECT_EQ(pty_.WaitExit(), 0);
}

// While the editor runs, job control is the editor's: it has a process
// group of its own that owns the terminal and takes Ctrl-Z as it wishes.
// Whether it stops itself (Ctrl-Z) or the reader is stopped from outside
// (kill -TSTP of the job), the two stop together and the shell gets the
// terminal in its own mode; after fg the editor has the terminal again,
// with its text, and once it ends the reader has its raw mode back and
// stores what was written.
TEST_F(ShellJobE2e, TheEditorAndTheReaderStopAndContinueTogether) {
  WriteFile("DEFAULTS.VMB", "EDITOR\r\n" + std::string(VEMBA_TOOLS_DIR) +
                                "/job_editor $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Access(1, 0x03);
  packet.Message(1, 1).From("Ann").Subject("Hello").Body({"text"});
  packet.Write(dir_);
  ASSERT_TRUE(StartShell());
  ASSERT_TRUE(Step("set -b\r", "$ "));  // job changes reported at once
  const pid_t shell_group = pty_.ForegroundGroup();
  ASSERT_TRUE(Step(std::string(VEMBA_READER_BIN) + "\r", "Press a key "));
  ASSERT_TRUE(Step(" ", "(Q)uit"));
  const pid_t reader_group = pty_.ForegroundGroup();
  ASSERT_NE(reader_group, shell_group);
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("1\r", "To: "));
  ASSERT_TRUE(Step("Bob\r", "Subject: "));
  ASSERT_TRUE(Step("Hi\r", "EDITOR: "));
  ASSERT_TRUE(Step("first", "first"));
  const pid_t editor_group = pty_.ForegroundGroup();
  EXPECT_NE(editor_group, reader_group) << "the editor has no group of its own";
  EXPECT_NE(editor_group, shell_group);
  for (const char* how : {"Ctrl-Z", "SIGTSTP to the job"}) {
    SCOPED_TRACE(how);
    const size_t from = pty_.Output().size();
    if (std::string(how) == "Ctrl-Z") {
      ASSERT_TRUE(pty_.Send("\x1a"));
    } else {
      ASSERT_EQ(kill(-reader_group, SIGTSTP), 0);
    }
    ASSERT_TRUE(pty_.WaitFor("Stopped", kPtyTimeoutMs, from)) << pty_.Output().substr(from);
    ASSERT_TRUE(pty_.WaitFor("$ ", kPtyTimeoutMs, from));
    EXPECT_EQ(pty_.ForegroundGroup(), shell_group);
    EXPECT_TRUE(Cooked()) << "the shell got the terminal in a raw mode";
    EXPECT_EQ(ProcessState(editor_group), 'T') << "the editor runs on without the terminal";
    EXPECT_EQ(pty_.Output().find("(Q)uit", from), std::string::npos) << "the reader drew over the editor";
    // A sentinel: the shell takes a command, so both are stopped by now.
    ASSERT_TRUE(Step("echo sen''tinel\r", "sentinel"));
    EXPECT_EQ(ProcessState(editor_group), 'T');
    // bg: the editor cannot have the terminal there, so the reader stops
    // again (the shell says so at once with set -b) and leaves the editor
    // stopped and the terminal to the shell.
    ASSERT_TRUE(Step("bg\r", "Stopped"));
    ASSERT_TRUE(Step("echo sen''tinel\r", "sentinel"));
    EXPECT_EQ(ProcessState(editor_group), 'T') << "bg continued the editor";
    EXPECT_EQ(pty_.ForegroundGroup(), shell_group) << "bg took the terminal from the shell";
    EXPECT_EQ(pty_.Output().find("EDITOR: first", from), std::string::npos) << "the editor drew in the background";
    const size_t resumed = pty_.Output().size();
    ASSERT_TRUE(Step("fg\r", "EDITOR: first"));
    EXPECT_EQ(pty_.ForegroundGroup(), editor_group) << "the editor did not get the terminal back";
    EXPECT_TRUE(Raw()) << "the editor's mode";
    EXPECT_EQ(pty_.Output().find("(Q)uit", resumed), std::string::npos) << "the reader drew over the editor";
  }
  // The editor goes on where it was; once it ends, the reader stores its
  // text and has its raw mode (one key at a time) and the terminal again.
  ASSERT_TRUE(Step(" second\r", "Is this message private? "));
  EXPECT_EQ(pty_.ForegroundGroup(), reader_group);
  EXPECT_TRUE(Raw());
  ASSERT_TRUE(Step("n", "(Q)uit"));
  const std::string replies = ReadFile("M002FA6B.VMB");
  ASSERT_EQ(replies.size(), 2u * 192) << "one reply stored";
  const ReplyRecord reply = DecodeReplyRecord(replies.substr(192, 192));
  EXPECT_EQ(reply.to, "Bob");
  EXPECT_EQ(ReadFile(reply.text_stem + ".VMB"), "first second\r\n");
  ASSERT_TRUE(Step("r", "(H)elp"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  ASSERT_TRUE(Step("q", "$ "));
  ASSERT_TRUE(pty_.Send("exit\r"));
  EXPECT_EQ(pty_.WaitExit(), 0);
}

}  // namespace
