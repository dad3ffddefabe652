// The reader in a pseudo-terminal: the area list's pages and the summary's
// pages, SUMMSKIP, and packet texts that try to drive the terminal.
#include <string>
#include <vector>

#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

// Drives the reader through its menus by keystrokes and judges it by what comes back on the
// pseudo-terminal. Each test puts the settings and the packet in place before the reader starts,
// goes to the menu, then sends keys with Step, which waits for the next prompt. The output only
// grows, so a test notes its size before a key and looks at Since(from) to see just what that key
// drew. ScreenBecomes checks the rendered rows instead, and every test leaves through the menu.
class ReadingSelectE2e : public ReadingE2eTest {};

TEST_F(ReadingSelectE2e, AreaListPages) {
  Settings("SCREEN\r\n10\r\n");
  PacketBuilder packet;
  for (uint16_t k = 1; k <= 30; ++k) {
    packet.Area(k, "Area " + std::to_string(k), "AREA" + std::to_string(k));
    // One message in each area gives every row the count (  1), and the body names its area, so
    // the text shown later proves which area was opened.
    packet.Message(k, k).Body({"in area " + std::to_string(k)});
  }
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  // 7 rows of 2 cells at SCREEN 10: areas 1-14, 15-28, 29-30.
  size_t from = pty_.Output().size();
  // The hint in the prompt tells the page: + alone on the first, both keys in the middle, - alone
  // on the last. Waiting for the exact hint therefore checks the position too.
  ASSERT_TRUE(Step("o", "Which area or (Q)uit? (+ to see more) "));
  EXPECT_NE(Since(from).find(" 14 (  1) Area 14"), std::string::npos);
  EXPECT_EQ(Since(from).find(" 15 (  1)"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, {
                                      "Num (Msg) Area Name                   Num (Msg) Area Name",
                                      "",
                                      "  1 (  1) Area 1                        2 (  1) Area 2",
                                      "  3 (  1) Area 3                        4 (  1) Area 4",
                                      "  5 (  1) Area 5                        6 (  1) Area 6",
                                      "  7 (  1) Area 7                        8 (  1) Area 8",
                                      "  9 (  1) Area 9                       10 (  1) Area 10",
                                      " 11 (  1) Area 11                      12 (  1) Area 12",
                                      " 13 (  1) Area 13                      14 (  1) Area 14",
                                      "",
                                      "Which area or (Q)uit? (+ to see more)",
                                  }));
  from = pty_.Output().size();
  ASSERT_TRUE(Step("+", "Which area or (Q)uit? (+,- to see more) "));
  // The first empty line ends the heading; 4 skips its two line ends, and 17 is the length of " 15
  // (  1) Area 15". Page 2 must begin with exactly that cell.
  EXPECT_EQ(Since(from).substr(Since(from).find("\r\n\r\n") + 4, 17), " 15 (  1) Area 15");
  ASSERT_TRUE(Step("+", "Which area or (Q)uit? (- to see more) "));
  from = pty_.Output().size();
  ASSERT_TRUE(Step("-", "Which area or (Q)uit? (+,- to see more) "));
  EXPECT_NE(Since(from).find(" 28 (  1) Area 28"), std::string::npos);
  // Page 2 is showing, with areas 15-28, so 29 also checks that a number from another page is
  // accepted.
  ASSERT_TRUE(Step("29\r", "[1/1]"));
  EXPECT_NE(pty_.Output().rfind("in area 29"), std::string::npos);
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

// At SCREEN 20 a page holds 18 summary lines, so the pages start at messages 1, 19, 37 and 55.
// Page 2 begins at byte 18 * 902 = 16236, just below 16384, and page 3 at 36 * 902 = 32472. Going
// back from page 3 to page 2 therefore crosses the block boundary.
TEST_F(ReadingSelectE2e, SummaryPagesAcrossABlockBoundary) {
  Settings("SCREEN\r\n20\r\n");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  for (uint16_t k = 1; k <= 60; ++k) packet.Message(k, 1).Body({"number " + std::to_string(k)});
  // Lines of 902 bytes: page 2 starts in the first 16 KB block, page 3 in
  // the second.
  std::string summary;
  for (int k = 1; k <= 60; ++k) {
    std::string line = "summary " + std::to_string(k) + " ";
    // The padding brings each line to 900 characters whatever the width of its number; the line
    // end makes 902.
    summary += line + std::string(900 - line.size(), '.') + "\r\n";
  }
  packet.Override(PacketFile::kSummary, summary);
  // A terminal wide enough for each line to take one row: pages count rows.
  pty_.SetSize(25, 910);
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  size_t from = pty_.Output().size();
  ASSERT_TRUE(Step("s", "Number of message, [1-60] (+) for more, or (Q)uit : "));
  EXPECT_NE(Since(from).find("summary 18 "), std::string::npos);
  EXPECT_EQ(Since(from).find("summary 19 "), std::string::npos);
  ASSERT_TRUE(Step("+", "(-) (+) for more, or (Q)uit : "));
  // Pages 2 and 3 end in the same prompt, so the wait cannot tell them apart; the lines checked
  // after "-" do.
  ASSERT_TRUE(Step("+", "(-) (+) for more, or (Q)uit : "));
  from = pty_.Output().size();
  ASSERT_TRUE(Step("-", "(-) (+) for more, or (Q)uit : "));
  std::string page = Since(from);
  EXPECT_NE(page.find("summary 19 "), std::string::npos);
  EXPECT_NE(page.find("summary 36 "), std::string::npos);
  EXPECT_EQ(page.find("summary 18 "), std::string::npos);
  EXPECT_EQ(page.find("summary 37 "), std::string::npos);
  ASSERT_TRUE(Step("42\r", "[42/60]"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(ReadingSelectE2e, SummskipWithAndWithoutTheHeadingLine) {
  Settings("SUMMSKIP\r\n");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(5, 1).From("Jane Doe").Subject("Hello there").Body({"x"});
  packet.SummaryPreface({"Preface line of the door", "", "Messages that you selected to read", ""});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  size_t from = pty_.Output().size();
  ASSERT_TRUE(Step("s", "Number of message, [5-5] or (Q)uit : "));
  std::string page = Since(from);
  // The \r in front pins the heading to the start of a row.
  EXPECT_NE(page.find("\rMessages that you selected to read\r\n"), std::string::npos);
  EXPECT_NE(page.find("Hello there"), std::string::npos);
  EXPECT_EQ(page.find("Preface line"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, {
                                      "Messages that you selected to read",
                                      "",
                                      "    5 Chat       From: Jane Doe               Subj: Hello there",
                                      "",
                                      "Number of message, [5-5] or (Q)uit :",
                                  }));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();

  // The same packet without the heading line.
  PacketBuilder broken = packet;
  broken.SummaryPreface({"Preface line of the door", ""});
  PtySession again;
  // The first reader has quit, so this run has a session of its own in the same folder, with the
  // changed packet written over the first.
  broken.Write(dir_);
  ASSERT_TRUE(again.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(again.WaitFor("Press a key "));
  ASSERT_TRUE(again.Send(" "));
  ASSERT_TRUE(again.WaitFor("(Q)uit"));
  size_t before = again.Output().size();
  ASSERT_TRUE(again.Send("s"));
  ASSERT_TRUE(again.WaitFor("Error in format of summary file", kPtyTimeoutMs, before));
  // The search starts at the error text, because the menu drawn before it also contains "(Q)uit".
  ASSERT_TRUE(again.WaitFor("(Q)uit", kPtyTimeoutMs, again.Output().rfind("Error in format")));
  EXPECT_EQ(again.Output().find("Number of message", before), std::string::npos);
  ASSERT_TRUE(again.Send("q"));
  EXPECT_EQ(again.WaitExit(), 0);
}

TEST_F(ReadingSelectE2e, PacketTextsCannotDriveTheTerminal) {
  Settings("SCREEN\r\n60\r\n");
  // This sequence sets a terminal's window title and ends with BEL.
  const std::string title = "\x1b]0;owned\x07";
  // This one asks for the cursor position, which a terminal answers with bytes that arrive like
  // typed keys.
  const std::string ask = "\x1b[6n";
  const std::string red = "\x1b[1;31m";
  PacketBuilder packet;
  packet.Area(1, "Ev" + ask + "il", "EVIL");
  packet.Message(1, 1)
      .From("Mallory" + title)
      .Subject(title + "Subject")
      .Body({"retitle " + title + " end", "report " + ask + " end", "colour " + red + "RED\x1b[0m end"});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  // The walk passes through the message, the export, the area list and the summary, so one check
  // of the whole output below covers them all.
  ASSERT_TRUE(Step("r", "[1/1]"));
  ASSERT_TRUE(Step("x", "Export filename: "));
  ASSERT_TRUE(Step("EVIL.TXT\r", "[1/1]"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  ASSERT_TRUE(Step("o", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  ASSERT_TRUE(Step("s", "or (Q)uit : "));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();

  const std::string& screen = pty_.Output();
  // Every text was on the screen, its escape sequence made visible.
  const std::string bell = "\xE2\x80\xA2";  // BEL shown as its glyph, never rung
  // The word after each sequence tells where it was shown: " end" in the body, "Subject" in the
  // subject.
  EXPECT_NE(screen.find("]0;owned" + bell + " end"), std::string::npos);
  EXPECT_NE(screen.find("[6n end"), std::string::npos);
  EXPECT_NE(screen.find("  1 (  1) Ev"), std::string::npos);
  EXPECT_NE(screen.find("]0;owned" + bell + "Subject"), std::string::npos);
  EXPECT_EQ(screen.find('\x07'), std::string::npos);
  // None of them reached the terminal as a sequence; a colour did.
  EXPECT_EQ(screen.find("\x1b]"), std::string::npos);
  EXPECT_EQ(screen.find(ask), std::string::npos);
  EXPECT_NE(screen.find("colour " + red + "RED\x1b[0m end"), std::string::npos);
  // The export keeps the bytes as they stand in the packet.
  std::string exported = ReadFile(dir_ + "/EVIL.TXT");
  // Here ESC and BEL must still be there, unlike on the screen.
  EXPECT_NE(exported.find("retitle " + title + " end\r\nreport " + ask + " end\r\n"), std::string::npos);
}

}  // namespace
