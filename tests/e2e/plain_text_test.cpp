// Plain packet text cannot move the cursor: control bytes in a message
// without escape sequences, in its header fields and in what the converter
// writes about a packet show as their CP 437 glyphs; only CR LF ends a line
// and TAB goes to the next multiple of 8.  Checked on the rendered screen.
#include <string>

#include "tests/e2e/reading_e2e.h"
#include "tests/support/qwk_builder.h"
#include "tests/support/screen_check.h"

namespace {

const std::string kCrGlyph = "\xE2\x99\xAA", kBsGlyph = "\xE2\x97\x98", kFfGlyph = "\xE2\x99\x80";
const std::string kVtGlyph = "\xE2\x99\x82", kBelGlyph = "\xE2\x80\xA2", kMark = "\xE2\x86\x90";
const std::string kLfGlyph = "\xE2\x97\x99";

class PlainTextE2e : public ReadingE2eTest {};

TEST_F(PlainTextE2e, ControlBytesInAMessageAndItsHeaderShowAsGlyphs) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).From("Ann").Subject("Sub\rSPOOFED").Body({
      "visible text\rHIDDEN end",
      "back\b\b\bspace",
      "form\x0C" "feed, vertical\x0B" "tab, bell\x07",
      "\tone tab",
      "ab\tcd\tef",
  });
  packet.Message(2, 1).From("Bob").Subject("Second").Body({"two"});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "(H)elp"));
  EXPECT_TRUE(ScreenBecomes(pty_, {
      kAnyRow,
      kAnyRow,
      " Subject:  Sub" + kCrGlyph + "SPOOFED                   Status:  Public",
      kAnyRow,
      "",
      "visible text" + kCrGlyph + "HIDDEN end",
      "back" + kBsGlyph + kBsGlyph + kBsGlyph + "space",
      "form" + kFfGlyph + "feed, vertical" + kVtGlyph + "tab, bell" + kBelGlyph,
      "        one tab",
      "ab      cd      ef",
      "=-=-=-=-=-=-=",
      kAnyRow,
  }));
  // Nothing of it reached the terminal as a control byte.
  const std::string& out = pty_.Output();
  // (The reader's own screens use FF and BS: clearing, the prompt's cursor.)
  for (char control : {'\x07', '\x0B'}) EXPECT_EQ(out.find(control), std::string::npos);
  EXPECT_EQ(out.find("back\b"), std::string::npos);
  EXPECT_EQ(out.find("form\x0C"), std::string::npos);
  EXPECT_EQ(out.find("Sub\r"), std::string::npos);
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

// A text that ends with the conceal colour still lets the end line show:
// the colours are reset before it.
TEST_F(PlainTextE2e, TheEndLineFollowsTheColourReset) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).From("Ann").Subject("Hidden").Body({"now you see it \x1b[8m"});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "(H)elp"));
  const std::string& out = pty_.Output();
  EXPECT_NE(out.find("\x1b[8m\r\r\n\x1b[0m=-=-=-=-=-=-="), std::string::npos) << out;
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

// The converter writes the board's lines and each message's From and
// Subject: none of their sequences or control bytes reach the terminal.
TEST_F(PlainTextE2e, TheConvertersLinesCannotDriveTheTerminal) {
  QwkBoardLines board;
  board.name = "Board\x1b[13;37HX";
  board.location = "Town\x1b[3J";
  board.sysop = "Sys\rFAKE\x08\x07";
  WriteFile("CONTROL.DAT", ControlDat(board, {{"0", "Main"}}));
  QwkMessage concealed;
  concealed.subject = "Hi\x1b[8m";
  concealed.text = "text\xe3";
  QwkMessage spoofed;
  spoofed.from = "Sub\rSPOOFED";
  spoofed.subject = "a\x1b]0;t\x07";
  spoofed.number = "2";
  spoofed.text = "more\xe3";
  // An LF or a CR LF in a field stays in its line.
  QwkMessage broken;
  broken.from = "Ann\nEvil";
  broken.subject = "Cr\r\nLf";
  broken.number = "3";
  broken.text = "last\xe3";
  WriteFile("MESSAGES.DAT", MessagesDat({concealed, spoofed, broken}));
  PtySession converter;
  ASSERT_TRUE(converter.Start(VEMBA_CONVERTER_BIN, {}, dir_));
  EXPECT_EQ(converter.WaitExit(60000), 0) << converter.Output();
  const std::string& out = converter.Output();
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x08'), std::string::npos) << out;
  ScreenImage screen = converter.Screen();
  EXPECT_NE(screen.FindRow("BBS name:  Board" + kMark + "[13;37HX"), -1) << screen.Dump();
  EXPECT_NE(screen.FindRow("Location:  Town" + kMark + "[3J"), -1) << screen.Dump();
  EXPECT_NE(screen.FindRow("Sys" + kCrGlyph + "FAKE" + kBsGlyph + kBelGlyph), -1) << screen.Dump();
  EXPECT_NE(screen.Dump().find("Hi" + kMark + "[8m"), std::string::npos) << screen.Dump();
  EXPECT_NE(screen.Dump().find("From: Sub" + kCrGlyph + "SPOOFED"), std::string::npos) << screen.Dump();
  const int row = screen.FindRow("From: Ann" + kLfGlyph + "Evil");
  ASSERT_NE(row, -1) << screen.Dump();
  EXPECT_NE(screen.Row(row).find("Subj: Cr" + kCrGlyph + kLfGlyph + "Lf"), std::string::npos) << screen.Dump();
  EXPECT_EQ(screen.FindRow("Evil"), row) << "a field began a line of its own\n" << screen.Dump();
}

}  // namespace
