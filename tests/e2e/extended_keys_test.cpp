// Cursor and function keys in the built reader: one key each, never the
// letter their scan code equals; the meanings they have at "<more>" and at
// the reading prompt, and nothing anywhere else.  Checked on the rendered
// screen.
#include <string>
#include <vector>

#include "tests/e2e/reading_e2e.h"

namespace {

// The sequences an xterm sends, with the letter each scan code equals.
struct TerminalKey {
  const char* name;
  const char* bytes;
};
const TerminalKey kUp{"Up (48h, H)", "\x1b[A"};
const TerminalKey kDown{"Down (50h, P)", "\x1b[B"};
const TerminalKey kRight{"Right (4Dh, M)", "\x1b[C"};
const TerminalKey kLeft{"Left (4Bh, K)", "\x1b[D"};
const TerminalKey kPgUp{"PgUp (49h, I)", "\x1b[5~"};
const TerminalKey kPgDn{"PgDn (51h, Q)", "\x1b[6~"};
const TerminalKey kInsert{"Insert (52h, R)", "\x1b[2~"};
const TerminalKey kDelete{"Delete (53h, S)", "\x1b[3~"};
const TerminalKey kEnd{"End (4Fh, O)", "\x1b[F"};
const TerminalKey kF1{"F1 (3Bh)", "\x1bOP"};
const TerminalKey kF9{"F9 (43h, C)", "\x1b[20~"};

std::vector<std::string> Lines(const std::string& word, int count) {
  std::vector<std::string> body;
  for (int k = 1; k <= count; ++k) body.push_back(word + " " + (k < 10 ? "0" : "") + std::to_string(k));
  return body;
}

// Three messages in one area, the first one of 30 lines.
PacketBuilder KeysPacket() {
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).From("Ann").Subject("Long one").Body(Lines("body", 30));
  packet.Message(2, 1).From("Bob").Subject("Second").Body({"two"});
  packet.Message(3, 1).From("Cy").Subject("Third").Body({"three"});
  return packet;
}

// A key whose effect leaves the reader where it was, and what it writes
// up to `last` (after which the reader waits for the next key): typed
// after a key that must do nothing, it shows that nothing else came.
struct Sentinel {
  std::string key, last, alone;
};

class ExtendedKeysE2e : public ReadingE2eTest {
 protected:
  // Types the sentinel once and keeps what it writes.
  Sentinel Learn(const std::string& key, const std::string& last) {
    Sentinel sentinel{key, last, pty_.Effect(key, last)};
    EXPECT_NE(sentinel.alone, "") << "no \"" << last << "\" after \"" << key << "\"";
    return sentinel;
  }
  // Types a key that must do nothing, then the sentinel: all that reaches
  // the screen is what the sentinel writes alone.
  void Ignored(const TerminalKey& key, const Sentinel& sentinel, const char* where) {
    EXPECT_EQ(pty_.Effect(key.bytes + sentinel.key, sentinel.last), sentinel.alone)
        << key.name << " did something " << where;
  }
  ScreenImage Screen() { return pty_.Screen(); }
};

TEST_F(ExtendedKeysE2e, NoneActsAtTheMainMenu) {
  Settings("");
  StartReader(KeysPacket());
  ASSERT_TRUE(ToMenu());
  // PgDn was Q (quit), Down P (pack), Right M (my mail), Delete S (summary),
  // Insert R, End O, F9 C, Up H.  X draws the menu again.  (A lone ESC is
  // the Esc key only once nothing has followed it in time, so no key can
  // follow it here: the console's terminal test waits for it to be
  // decoded, and the menu's own test gives it the Esc key.)
  const Sentinel redraw = Learn("x", "(Q)uit\r\r\n");
  for (const TerminalKey& key : {kPgDn, kDown, kRight, kDelete, kInsert, kEnd, kF9, kUp, kF1})
    Ignored(key, redraw, "at the main menu");
  EXPECT_TRUE(pty_.Running());
  ScreenImage screen = Screen();
  EXPECT_NE(screen.FindRow("(Q)uit"), -1) << screen.Dump();
  QuitFromMenu();
}

TEST_F(ExtendedKeysE2e, PagerKeysAtMore) {
  Settings("SCREEN\r\n10\r\n");
  StartReader(KeysPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "<more>"));
  // Right, Left, Insert, End and F9 do nothing at "<more>"; Backspace on
  // the first page shows it again.
  const Sentinel first_page = Learn("\x08", "<more>\r");
  for (const TerminalKey& key : {kRight, kLeft, kInsert, kEnd, kF9})
    Ignored(key, first_page, "at <more>");
  // PgDn and Down page on as Space does.
  ASSERT_TRUE(Step(kPgDn.bytes, "<more>"));
  ScreenImage screen = Screen();
  EXPECT_NE(screen.FindRow("body 16"), -1) << screen.Dump();
  EXPECT_EQ(screen.FindRow("body 17"), -1) << screen.Dump();
  ASSERT_TRUE(Step(kDown.bytes, "<more>"));
  screen = Screen();
  EXPECT_NE(screen.FindRow("body 26"), -1) << screen.Dump();
  // PgUp and Delete page back as Backspace does: a cleared screen with the
  // page before (SCREEN + 1 lines, below the row the page's first LF
  // leaves empty).
  ASSERT_TRUE(Step(kPgUp.bytes, "<more>"));
  screen = Screen();
  EXPECT_EQ(screen.Row(1), "body 07") << screen.Dump();
  EXPECT_EQ(screen.Row(12), "<more>") << screen.Dump();
  ASSERT_TRUE(Step(kDelete.bytes, "<more>"));
  screen = Screen();
  EXPECT_EQ(screen.FindRow("Message #:  1"), 0) << screen.Dump();  // the message's start
  EXPECT_NE(screen.FindRow("body 06"), -1) << screen.Dump();
  EXPECT_EQ(screen.FindRow("body 07"), -1) << screen.Dump();
  // F1 ends the display and asks the prompt for its help.
  ASSERT_TRUE(Step(kF1.bytes, "  (Q)uit to main menu"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(ExtendedKeysE2e, MovesAtTheReadingPrompt) {
  Settings("SCREEN\r\n60\r\n");
  StartReader(KeysPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "[1/3]"));
  // Delete was S (save and leave), Insert R (reply), Down P, PgDn Q, End O.
  // H shows the help and asks again.
  const Sentinel help = Learn("h", "(H)elp:  \x08");
  for (const TerminalKey& key : {kInsert, kDown, kUp, kPgDn, kEnd, kF9})
    Ignored(key, help, "at the reading prompt");
  // Right is N, Left is P.
  ASSERT_TRUE(Step(kRight.bytes, "[2/3]"));
  ScreenImage screen = Screen();
  EXPECT_NE(screen.FindRow("Second"), -1) << screen.Dump();
  ASSERT_TRUE(Step(kRight.bytes, "[3/3]"));
  ASSERT_TRUE(Step(kLeft.bytes, "[2/3]"));
  // Delete and PgUp page back (here: the message again), F1 is help.
  ASSERT_TRUE(Step(kDelete.bytes, "[2/3]"));
  ASSERT_TRUE(Step(kPgUp.bytes, "[2/3]"));
  ASSERT_TRUE(Step(kF1.bytes, "  (Q)uit to main menu"));
  screen = Screen();
  EXPECT_NE(screen.FindRow("(N)ext message"), -1) << screen.Dump();
  EXPECT_TRUE(pty_.Running());
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

}  // namespace
