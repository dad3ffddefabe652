// The keyboard of a Linux terminal in the built reader: no key sequence is
// ever taken as letters, and the typed-line prompts edit with the cursor
// keys.  Checked on the rendered screen.
#include <string>
#include <vector>

#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

PacketBuilder SmallPacket() {
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).From("Ann").Subject("First").Body({"one"});
  packet.Message(2, 1).From("Bob").Subject("Second").Body({"two"});
  return packet;
}

class TerminalKeysE2e : public ReadingE2eTest {};

// Each sequence's last byte is a menu letter (R reads, S the summary, Q
// quits, P packs, O an area, M my mail); none may act.  "F" after them is
// the sentinel: the menu takes it as the first key after the sequences.
TEST_F(TerminalKeysE2e, NoSequenceActsAsAMenuLetter) {
  Settings("");
  StartReader(SmallPacket());
  ASSERT_TRUE(ToMenu());
  const std::vector<std::string> sequences = {
      "\x1bO2R",       // konsole Shift-F3
      "\x1bO1;2S",     // old VTE Shift-F4
      "\x1bO2Q",       // konsole Shift-F2
      "\x1bO1;2P",     // old VTE Shift-F1
      "\x1b[1;2P",     // xterm Shift-F1
      "\x1b[113;3u",   // kitty Alt-q
      "\x1b[27;3;113~",  // xterm modifyOtherKeys Alt-q
      "\x1b[2$",       // rxvt Shift-Insert
      "\x1bOm",        // keypad minus
  };
  for (const std::string& sequence : sequences) ASSERT_TRUE(pty_.Send(sequence));
  // Alt with a letter: ESC and the letter arrive together.
  for (const char* alt : {"\x1bq", "\x1bQ", "\x1bs", "\x1br", "\x1bm"}) ASSERT_TRUE(pty_.Send(alt));
  const size_t from = pty_.Output().size();
  ASSERT_TRUE(Step("f", "bytes free on heap."));
  EXPECT_EQ(Since(from).substr(0, 3), "F\r\n") << Since(from);
  EXPECT_TRUE(pty_.Running());
  QuitFromMenu();
}

// The prompts of a new message edit the line: the cursor keys move, and
// nothing of their sequences lands in the field.
TEST_F(TerminalKeysE2e, TheHeaderPromptsEditWithTheCursorKeys) {
  Settings("");
  StartReader(SmallPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("1\r", "To: "));
  ASSERT_TRUE(Step("\r", "A message needs an addressee (Esc cancels)"));
  ASSERT_TRUE(Step("All\x1b[Dx\r", "Subject: "));
  ASSERT_TRUE(pty_.Send("Test\x1b[Hy\x1bOF!\x1b[1;5D\x1b[3~"));
  EXPECT_TRUE(ScreenShows(pty_, 9, 0, "Subject: yTest"));
  // The menu comes back a second after the notice.
  ASSERT_TRUE(Step("\x1b", "Cancelled"));
  EXPECT_TRUE(ScreenIs(pty_.Screen(), {
                                      "Num  Area Name            Num  Area Name            Num  Area Name",
                                      "",
                                      "  0  LOCAL                  1 *Chat",
                                      "",
                                      "Which area or (Q)uit? 1",
                                      "",
                                      "To: ",
                                      "A message needs an addressee (Esc cancels)",
                                      "To: Alxl",
                                      "Subject: yTest",
                                      "Cancelled",
                                  }));
  ASSERT_TRUE(Expect("(Q)uit"));
  EXPECT_FALSE(FileExists("EDIT.VMB"));
  QuitFromMenu();
}

}  // namespace
