// The reader at the terminal's size: the area list within 80 columns with
// 4-digit area numbers, and the page length from the terminal's height,
// read at start and again after a resize.  Checked on the rendered screen.
#include <string>
#include <vector>

#include "tests/e2e/reading_e2e.h"

namespace {

std::vector<std::string> Lines(int count) {
  std::vector<std::string> body;
  for (int k = 1; k <= count; ++k) body.push_back("line " + std::string(k < 10 ? "0" : "") + std::to_string(k));
  return body;
}

class ScreenSizeE2e : public ReadingE2eTest {};

TEST_F(ScreenSizeE2e, FullAreaListOfFourDigitAreasFitsEightyColumns) {
  Settings("");
  PacketBuilder packet;
  for (int k = 4001; k <= 4017; ++k)
    packet.Area(static_cast<uint16_t>(k), "Synchronet conference " + std::to_string(k), "CONF" + std::to_string(k));
  packet.Message(1, 4001).Body({"hello"});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ScreenImage screen = pty_.Screen();
  // The heading stays on the top row; the names of 26 characters do not
  // fit three cells a row of four-digit numbers (26 columns each), so the
  // cells follow it two a row, each name whole, with no wrapped halves or
  // blank rows.
  EXPECT_EQ(screen.Row(0).find(" Num  Area Name"), 0u) << screen.Dump();
  EXPECT_EQ(screen.Row(1), "") << screen.Dump();
  EXPECT_EQ(screen.Row(2).find("   0  LOCAL"), 0u) << screen.Dump();
  EXPECT_NE(screen.Row(2).find("4001 *Synchronet conference 4001"), std::string::npos) << screen.Dump();
  for (int row = 3; row <= 10; ++row) {
    const int first = 4002 + 2 * (row - 3);
    EXPECT_EQ(screen.Row(row).find(std::to_string(first) + "  Synchronet conference " + std::to_string(first)), 0u)
        << screen.Dump();
    EXPECT_NE(screen.Row(row).find(" " + std::to_string(first + 1) + "  Synchronet conference " +
                                   std::to_string(first + 1)),
              std::string::npos)
        << screen.Dump();
  }
  EXPECT_EQ(screen.Row(11), "") << screen.Dump();
  EXPECT_EQ(screen.Row(12).find("Which area or (Q)uit?"), 0u) << screen.Dump();
  for (const std::string& row : screen.text) EXPECT_LT(row.size(), 80u) << row;
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

// The row of the "<more>" prompt on the screen (-1: none).
int MoreRow(const ScreenImage& screen) {
  for (int row = screen.rows - 1; row >= 0; --row)
    if (screen.Row(row) == "<more>") return row;
  return -1;
}

TEST_F(ScreenSizeE2e, PageLengthFollowsTheTerminalUnlessScreenIsSet) {
  struct Case {
    const char* settings;
    int rows, cols;
    const char* last_line;  // the page's last line before "<more>"
  } cases[] = {
      // The message's 4 header lines, an empty line and 35 - 4 body lines
      // (SCREEN + 1 = 36 lines) on a 40-row terminal.
      {"", 40, 120, "line 31"},
      {"", 25, 80, "line 16"},
      // SCREEN holds whatever the size.
      {"SCREEN\r\n10\r\n", 40, 120, "line 06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_line);
    PtySession pty;
    pty.SetSize(c.rows, c.cols);
    Settings(c.settings);
    PacketBuilder packet;
    packet.Area(1, "Chat", "CHAT");
    packet.Message(1, 1).From("Ann").Subject("Long").Body(Lines(90));
    packet.Write(dir_);
    ASSERT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
    ASSERT_TRUE(pty.WaitFor("Press a key "));
    ASSERT_TRUE(pty.Send(" "));
    ASSERT_TRUE(pty.WaitFor("(Q)uit"));
    ASSERT_TRUE(pty.Send("r"));
    ASSERT_TRUE(pty.WaitFor("<more>"));
    ScreenImage screen = pty.Screen();
    int more = MoreRow(screen);
    ASSERT_GT(more, 0) << screen.Dump();
    EXPECT_EQ(screen.Row(more - 1), c.last_line) << screen.Dump();
    const size_t page_end = pty.Output().size();
    ASSERT_TRUE(pty.Send("q"));  // ends the display: Q at the prompt, the menu
    ASSERT_TRUE(pty.WaitFor("(Q)uit", kPtyTimeoutMs, page_end));
    ASSERT_TRUE(pty.Send("q"));
    EXPECT_EQ(pty.WaitExit(), 0);
  }
}

TEST_F(ScreenSizeE2e, PageLengthFollowsAResize) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).From("Ann").Subject("Long").Body(Lines(120));
  pty_.SetSize(40, 120);
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "<more>"));
  // 36 lines on 40 rows; then the window shrinks to 30 rows while the
  // reader waits: the next page holds 30 - 5 = 25 lines.
  ASSERT_TRUE(pty_.Resize(30, 100));
  size_t from = pty_.Output().size();
  ASSERT_TRUE(Step(" ", "<more>"));
  std::string page = Since(from);
  EXPECT_NE(page.find("line 56\r\n<more>"), std::string::npos) << page;
  EXPECT_NE(page.find("line 32\r\n"), std::string::npos) << page;
  ScreenImage screen = pty_.Screen();
  EXPECT_EQ(screen.rows, 30);
  EXPECT_EQ(screen.Row(MoreRow(screen) - 1), "line 56") << screen.Dump();
  // Larger again: 45 - 5 = 40 lines.
  ASSERT_TRUE(pty_.Resize(45, 100));
  from = pty_.Output().size();
  ASSERT_TRUE(Step(" ", "<more>"));
  page = Since(from);
  EXPECT_NE(page.find("line 57\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("line 96"), std::string::npos) << page;
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

}  // namespace
