// Ctrl-L draws the current screen again wherever the reader waits, and
// Ctrl-Z (or SIGTSTP from outside) suspends it as a shell job: the
// terminal's own mode back while it is stopped, raw mode and the screen
// again after fg.  Checked on the rendered screen.
#include <signal.h>

#include <string>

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

}  // namespace
