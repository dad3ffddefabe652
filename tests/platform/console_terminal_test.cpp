// The console device on a real (pseudo-)terminal: raw keys and their
// decoding, typed lines, rendering, and the terminal's mode put back on
// every way out.  Each body runs in a forked child that owns the terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/console_device.h"
#include "platform/locale_charset.h"
#include "platform/program_exit.h"
#include "platform/program_start.h"
#include "tests/support/pty_session.h"
#include "tests/support/screen_check.h"
#include "tests/support/reader_test.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char c : bytes) {
    snprintf(buffer, sizeof buffer, "%02X ", c);
    out += buffer;
  }
  return out;
}

// The child's side: the real device, opened as the reader opens it, on a
// UTF-8 terminal.
void OpenRealConsole() {
  SetTerminalCodesetForTests("UTF-8");
  ConsoleUseTerminal();
  ConsoleOpen();
}

// Reads keys until `last`, writing a "+" for each key byte as it comes,
// then writes them in hex between "keys:" and "!".
int EchoKeysUntil(unsigned char last) {
  OpenRealConsole();
  ConsoleWrite("ready>");
  std::string keys;
  for (;;) {
    unsigned char key = ReadKeyByte();
    keys += static_cast<char>(key);
    ConsoleWrite("+");
    if (key == last) break;
  }
  ConsoleWrite("keys:" + Hex(keys) + "!");
  ConsoleClose();
  return 0;
}

// The bytes standard input holds, not yet read.
int BytesArrived() {
  int count = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &count) == 0 ? count : 0;
}

bool IsRaw(const struct termios& mode) {
  return !(mode.c_lflag & (ICANON | ECHO | ISIG)) && !(mode.c_iflag & (ICRNL | IXON)) &&
         (mode.c_oflag & OPOST) && mode.c_cc[VMIN] == 1;
}

#define EXPECT_MODE_RESTORED(pty)                              \
  EXPECT_TRUE(SameTerminalMode((pty).ModeBefore(), (pty).ModeNow())) \
      << TerminalModeDifference((pty).ModeBefore(), (pty).ModeNow())

class ConsoleTerminalTest : public ReaderTest {};

TEST_F(ConsoleTerminalTest, KeysArriveRawAndDecoded) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] { return EchoKeysUntil('q'); }));
  ASSERT_TRUE(pty.WaitFor("ready>"));
  EXPECT_TRUE(IsRaw(pty.ModeNow())) << TerminalModeDifference(pty.ModeBefore(), pty.ModeNow());
  pty.Send("\x1b[A");
  pty.Send("\x1bOP");
  pty.Send("\x1b[6~x\r\x03");
  pty.Send("\x1b");
  // A lone ESC: once nothing has followed in time it is a key of its own,
  // the tenth key byte.
  ASSERT_TRUE(pty.WaitFor("ready>" + std::string(10, '+'))) << pty.Output();
  pty.Send("\x1b[1;5Dq");
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_EQ(pty.WaitExit(), 0);
  const std::string& out = pty.Output();
  EXPECT_NE(out.find("keys:00 48 00 3B 00 51 78 0D 03 1B 00 4B 71 !"), std::string::npos) << out;
  // Nothing typed was echoed: before the report there are only the prompt
  // and the marks of the key bytes.
  EXPECT_EQ(out.substr(0, out.find("keys:")), "ready>" + std::string(13, '+')) << out;
  EXPECT_MODE_RESTORED(pty);
}

TEST_F(ConsoleTerminalTest, KeyWaitingNeverBlocksAndSeesDecodedKeys) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite(KeyIsWaiting() ? "busy>" : "idle>");
    ConsoleFlush();
    for (int i = 0; i < 500 && !KeyIsWaiting(); ++i) usleep(10 * 1000);
    std::string keys;
    keys += static_cast<char>(ReadKeyByte());
    keys += static_cast<char>(ReadKeyByte());
    ConsoleWrite("keys:" + Hex(keys) + (KeyIsWaiting() ? "more" : "none") + "!");
    ConsoleClose();
    return 0;
  }));
  ASSERT_TRUE(pty.WaitFor("idle>"));
  pty.Send("\x1b[B");
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_NE(pty.Output().find("keys:00 50 none!"), std::string::npos) << pty.Output();
  EXPECT_EQ(pty.WaitExit(), 0);
}

// A typed line: the terminal stays raw, and the reader's own line editor
// edits and echoes it; no key sequence becomes text.
TEST_F(ConsoleTerminalTest, TypedLineIsEditedInRawModeAndTurnedIntoCp437) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("name? ");
    std::string first, second, third;
    ReadInputLine(36, first);
    ConsoleWrite("[" + Hex(first) + "]\r\n");
    ReadInputLine(5, second);
    ConsoleWrite("[" + second + "]\r\n");
    bool typed = ReadInputLine(36, third);
    ConsoleWrite(typed ? "typed" : "cancelled");
    ConsoleWrite("raw>");
    unsigned char key = ReadKeyByte();
    ConsoleWrite("key:" + Hex(std::string(1, static_cast<char>(key))) + "!");
    ConsoleClose();
    return 0;
  }));
  ASSERT_TRUE(pty.WaitFor("name? "));
  pty.Send("Grx\x7f\xc3\xbc\xc3\x9f" "e\xe2\x82\xac\x1b[D\x1b[1;5D\x1bOP\x04" "A\x1b[H<\r");
  ASSERT_TRUE(pty.WaitFor("]"));
  EXPECT_TRUE(IsRaw(pty.ModeNow())) << TerminalModeDifference(pty.ModeBefore(), pty.ModeNow());
  EXPECT_NE(pty.Output().find("[3C 47 72 81 E1 41 65 3F ]"), std::string::npos) << pty.Output();
  pty.Send("abcdefgh\r");
  ASSERT_TRUE(pty.WaitFor("[abcde]"));
  pty.Send("gone\x1b");
  ASSERT_TRUE(pty.WaitFor("raw>"));
  pty.Send("z");  // the key comes without Enter and without echo
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_EQ(pty.WaitExit(), 0);
  // The screen shows each line as it was left, as a terminal's echo would.
  EXPECT_TRUE(ScreenIs(pty.Screen(), {"name? <GrüßAe?", "[3C 47 72 81 E1 41 65 3F ]", "abcde",
                                      "[abcde]", "gone", "cancelledraw>key:7A !"}));
  EXPECT_MODE_RESTORED(pty);
}

TEST_F(ConsoleTerminalTest, KeysTakenBeforeALineStartIt) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("ready>");
    ConsoleFlush();
    // Once all six bytes have arrived, looking for a key takes them from the
    // terminal.
    for (int i = 0; i < 500 && BytesArrived() < 6; ++i) usleep(10 * 1000);
    KeyIsWaiting();
    std::string line;
    ReadInputLine(36, line);
    ConsoleWrite("[" + line + "]!");
    ConsoleClose();
    return 0;
  }));
  ASSERT_TRUE(pty.WaitFor("ready>"));
  pty.Send("ab\x1b[Dc");  // the cursor key among them moves the cursor
  ASSERT_TRUE(ScreenShows(pty, 0, 0, "ready>acb"));  // shown, as a typed line would be
  pty.Send("de\r");
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_NE(pty.Output().find("[acdeb]!"), std::string::npos) << pty.Output();
  EXPECT_EQ(pty.WaitExit(), 0);
}

// A line longer than the room after its prompt scrolls within the row, so
// the cursor keys stay on one screen row; at Enter the whole line is shown.
TEST_F(ConsoleTerminalTest, ALongTypedLineScrollsInANarrowTerminal) {
  PtySession pty;
  pty.SetSize(10, 30);
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("Subject: ");
    std::string line;
    ReadInputLine(72, line);
    ConsoleWrite("[" + line + "]!");
    ConsoleClose();
    return 0;
  }));
  ASSERT_TRUE(pty.WaitFor("Subject: "));
  pty.Send("0123456789abcdefghijklmnopqrstuvwxyz");
  ASSERT_TRUE(ScreenBecomes(pty, {"Subject: hijklmnopqrstuvwxyz"}));
  pty.Send("\x1b[H");
  ASSERT_TRUE(ScreenBecomes(pty, {"Subject: 0123456789abcdefghij"}));
  pty.Send("<\r");
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_TRUE(ScreenIs(pty.Screen(), {"Subject: <0123456789abcdefghij", "klmnopqrstuvwxyz",
                                      "[<0123456789abcdefghijklmnopqr", "stuvwxyz]!"}));
  EXPECT_EQ(pty.WaitExit(), 0);
}

TEST_F(ConsoleTerminalTest, TerminalIsSentGlyphsAndOnlySafeSequences) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("<\xC4\x01\x1b]0;evil\x07\x1b[6n\x1b[1mB\x1b[0m\x1b");
    ConsoleWrite("[?1049h>");
    ConsoleClose();
    return 0;
  }));
  EXPECT_EQ(pty.WaitExit(), 0);
  const std::string& out = pty.Output();
  EXPECT_NE(out.find("<\xE2\x94\x80\xE2\x98\xBA\xE2\x86\x90]0;evil\x07\xE2\x86\x90[6n"
                     "\x1b[1mB\x1b[0m\xE2\x86\x90[?1049h>"),
            std::string::npos)
      << Hex(out);
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[6n"), std::string::npos);
}

TEST_F(ConsoleTerminalTest, OutputIsFlushedAndModeRestoredAtExit) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("written, never flushed by hand");
    return 3;  // exit() runs the exit-time handlers
  }));
  EXPECT_EQ(pty.WaitExit(), 3);
  EXPECT_NE(pty.Output().find("written, never flushed by hand"), std::string::npos);
  EXPECT_MODE_RESTORED(pty);
}

TEST_F(ConsoleTerminalTest, SignalsRestoreTheModeAndStillEndTheProgram) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    PtySession pty;
    ASSERT_TRUE(pty.StartFunction([] {
      struct rlimit no_core {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      OpenRealConsole();
      ConsoleWrite("waiting>");
      ReadKeyByte();
      return 0;
    }));
    ASSERT_TRUE(pty.WaitFor("waiting>"));
    ASSERT_TRUE(IsRaw(pty.ModeNow()));
    pty.Kill(signal_number);
    EXPECT_EQ(pty.WaitExit(), 128 + signal_number) << strsignal(signal_number);
    EXPECT_MODE_RESTORED(pty) << " after " << strsignal(signal_number);
  }
}

// A stop and continue that come before the key wait is entered (kill -TSTP
// while the screen is being written) still wake the wait for the redraw,
// instead of leaving the screen undrawn until a key.
TEST_F(ConsoleTerminalTest, AStopBeforeTheKeyWaitStillRedraws) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("drawn>");
    ConsoleFlush();
    // The child leads a session of its own, so the kernel drops the stop
    // itself: the handler runs (the terminal's mode back, then raw mode
    // and the note for the redraw) and has returned when kill does.
    kill(getpid(), SIGTSTP);
    const unsigned char key = ReadKeyByte();
    ConsoleWrite("key:" + Hex(std::string(1, static_cast<char>(key))) + "!");
    ConsoleClose();
    return 0;
  }));
  ASSERT_TRUE(pty.WaitFor("drawn>"));
  ASSERT_TRUE(pty.WaitFor("\x1b[2J\x1b[1;1Hdrawn>")) << Hex(pty.Output());
  EXPECT_TRUE(IsRaw(pty.ModeNow()));
  pty.Send("k");
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_NE(pty.Output().find("drawn>key:6B !"), std::string::npos) << pty.Output();
  EXPECT_EQ(pty.WaitExit(), 0);
  EXPECT_MODE_RESTORED(pty);
}

TEST_F(ConsoleTerminalTest, ChildProgramGetsTheCookedTerminal) {
  PtySession pty;
  ASSERT_TRUE(pty.StartFunction([] {
    OpenRealConsole();
    ConsoleWrite("before>");
    // The console's own output reaches the screen before the child's.
    int started = StartProgram("/bin/sh", {"-c", "stty -a > mode.txt; kill -INT $PPID; echo child-ran"});
    ConsoleWrite("back:" + std::to_string(started) + ">");
    ConsoleFlush();
    unsigned char key = ReadKeyByte();
    ConsoleWrite("key:" + Hex(std::string(1, static_cast<char>(key))) + "!");
    ConsoleClose();
    return 0;
  }));
  ASSERT_TRUE(pty.WaitFor("back:0>"));
  EXPECT_TRUE(IsRaw(pty.ModeNow()));
  pty.Send("k");
  ASSERT_TRUE(pty.WaitFor("!"));
  EXPECT_EQ(pty.WaitExit(), 0);
  const std::string& out = pty.Output();
  EXPECT_LT(out.find("before>"), out.find("child-ran"));
  EXPECT_LT(out.find("child-ran"), out.find("back:0>"));
  EXPECT_NE(out.find("back:0>key:6B !"), std::string::npos) << out;
  std::string mode = ReadFile("mode.txt");
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo "), std::string::npos) << mode;
  EXPECT_EQ(mode.find("-icanon"), std::string::npos) << mode;
  EXPECT_MODE_RESTORED(pty);
}

}  // namespace
