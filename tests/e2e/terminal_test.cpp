// The built reader in a pseudo-terminal: what reaches the screen, keys as
// the terminal sends them, and the terminal's mode after every way out.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/banner_rows.h"
#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/screen_check.h"
#include "tests/support/reader_test.h"

namespace {

class TerminalE2eTest : public ReaderTest {
 protected:
  void WritePacket() {
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
    PacketBuilder packet;
    packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT");
    packet.Opening({"Opening \xC4\xC4\xC4 \x01 \x1b]0;evil\x07 \x1b[6n end"});
    packet.Message(10, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi"});
    packet.Write(dir_);
  }
  // Starts the reader and waits for its welcome screen's key prompt.
  void StartAtWelcome() {
    WritePacket();
    ASSERT_TRUE(pty_.Start(VEMBA_READER_BIN, {}, dir_));
    ASSERT_TRUE(pty_.WaitFor("Press a key ")) << pty_.Output();
  }
  void ExpectModeRestored() {
    EXPECT_TRUE(SameTerminalMode(pty_.ModeBefore(), pty_.ModeNow()))
        << TerminalModeDifference(pty_.ModeBefore(), pty_.ModeNow());
  }
  PtySession pty_;
};

TEST_F(TerminalE2eTest, StopInAnEmptyDirectoryEndsCleanly) {
  ASSERT_TRUE(pty_.Start(VEMBA_READER_BIN, {}, dir_));
  EXPECT_EQ(pty_.WaitExit(), 0);
  const std::string& out = pty_.Output();
  // The clear-screen sequence passes to the terminal unchanged.
  EXPECT_NE(out.find("\x1b[2J\x1b[1;1H\rVemblo 1.60"), std::string::npos) << out;
  EXPECT_NE(out.find("File: AREAS?.KOB needed."), std::string::npos) << out;
  EXPECT_NE(out.find("Cannot start. Need KOB packet."), std::string::npos) << out;
  ExpectModeRestored();
}

TEST_F(TerminalE2eTest, PacketTextIsShownAsGlyphsAndCannotDriveTheTerminal) {
  StartAtWelcome();
  const std::string& out = pty_.Output();
  // The title sequence's BEL shows as its glyph: it never rings.
  EXPECT_NE(out.find("Opening \xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 \xE2\x98\xBA "
                     "\xE2\x86\x90]0;evil\xE2\x80\xA2 \xE2\x86\x90[6n end"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[6n"), std::string::npos);
  // As the user sees it: the glyphs in place of the bytes, nothing obeyed.
  EXPECT_TRUE(ScreenBecomes(pty_, BelowBanner({
                                      "Generic PC version",
                                      "",
                                      "Opening \xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 \xE2\x98\xBA "
                                      "\xE2\x86\x90]0;evil\xE2\x80\xA2 \xE2\x86\x90[6n end",
                                      "=-=-=-=-=-=-=",
                                      "",
                                      "User: John Smith on 2:250/107.",
                                      " * Origin:  (Max 2:250/107.0)",
                                      "",
                                      "",
                                      "Press a key",
                                  })));
  EXPECT_TRUE(ScreenShows(pty_, pty_.Screen().FindRow("Opening"), 8, "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 \xE2\x98\xBA "));
  pty_.Kill(SIGTERM);
  pty_.WaitExit();
}

TEST_F(TerminalE2eTest, AreaNamesAndSummaryLinesCannotMoveTheCursor) {
  // Outside the messages (which draw such sequences on their own screen
  // model) a packet's cursor moves and clears are shown, not obeyed: only
  // the reader's own screen clearing reaches the terminal.
  WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
  PacketBuilder packet;
  packet.Area(1, "Evil\x1b[1;1H\x1b[2Jname", "EVIL");
  packet.Message(10, 1).Subject("Hi\x1b[5;5Hthere").Body({"Hi"});
  packet.Write(dir_);
  ASSERT_TRUE(pty_.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(pty_.WaitFor("Press a key "));
  ASSERT_TRUE(pty_.Send(" "));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit"));
  size_t from = pty_.Output().size();
  ASSERT_TRUE(pty_.Send("e"));
  ASSERT_TRUE(pty_.WaitFor("Which area or (Q)uit? ", kPtyTimeoutMs, from));
  from = pty_.Output().size();  // before the key: the menu may come at once
  ASSERT_TRUE(pty_.Send("q"));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit", kPtyTimeoutMs, from));
  from = pty_.Output().size();
  ASSERT_TRUE(pty_.Send("s"));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit : ", kPtyTimeoutMs, from));
  const std::string out = pty_.Output();
  EXPECT_NE(out.find("Evil\xE2\x86\x90[1;1H\xE2\x86\x90[2Jname"), std::string::npos) << out;
  EXPECT_NE(out.find("Hi\xE2\x86\x90[5;5Hthere"), std::string::npos) << out;
  size_t clears = 0, moves = 0;
  for (size_t at = 0; (at = out.find("\x1b[2J\x1b[1;1H", at)) != std::string::npos; ++at) ++clears;
  for (size_t at = 0; (at = out.find("\x1b[", at)) != std::string::npos; ++at)
    if (out.find_first_not_of("0123456789;", at + 2) != std::string::npos &&
        out[out.find_first_not_of("0123456789;", at + 2)] != 'm')
      ++moves;
  EXPECT_EQ(moves, 2 * clears) << out;  // each clear is ESC [2J and ESC [1;1H
  pty_.Kill(SIGTERM);
  pty_.WaitExit();
}

TEST_F(TerminalE2eTest, SignalsWhileWaitingForAKeyRestoreTheTerminal) {
  for (bool at_menu : {false, true}) {
    for (int signal_number : {SIGTERM, SIGHUP}) {
      PtySession pty;
      WritePacket();
      ASSERT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
      ASSERT_TRUE(pty.WaitFor("Press a key ")) << pty.Output();
      if (at_menu) {
        const size_t welcome_end = pty.Output().size();
        ASSERT_TRUE(pty.Send(" "));
        ASSERT_TRUE(pty.WaitFor("(Q)uit", kPtyTimeoutMs, welcome_end)) << pty.Output();
      }
      EXPECT_FALSE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()))
          << "the reader waits in raw mode";
      pty.Kill(signal_number);
      EXPECT_EQ(pty.WaitExit(), 128 + signal_number) << strsignal(signal_number);
      EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()))
          << (at_menu ? "at the menu, " : "at the welcome screen, ") << strsignal(signal_number)
          << ": " << TerminalModeDifference(pty.ModeBefore(), pty.ModeNow());
    }
  }
}

TEST_F(TerminalE2eTest, CursorAndFunctionKeysAreOneKeyEach) {
  StartAtWelcome();
  ASSERT_TRUE(pty_.Send(" "));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit"));
  // Up is 0 then 48h ("H"), F9 is 0 then 43h ("C"), PgDn 0 then 51h
  // ("Q"): one key each and none a menu command, so no echo.  Sent raw, the
  // "A" of ESC [ A would not be one either.  Each is followed by X, which
  // draws the menu again: that is all that may come.  (A lone ESC, which
  // no key may follow at once, is the console's and the menu's tests'.)
  const std::string redraw = pty_.Effect("x", "(Q)uit\r\r\n");
  ASSERT_NE(redraw, "");
  for (const char* key : {"\x1b[A", "\x1b[20~", "\x1b[6~"}) {
    EXPECT_EQ(pty_.Effect(std::string(key) + "x", "(Q)uit\r\r\n"), redraw) << "key " << key + 1;
  }
  ASSERT_TRUE(pty_.Send("q"));
  EXPECT_EQ(pty_.WaitExit(), 0);
  ExpectModeRestored();
}

}  // namespace
