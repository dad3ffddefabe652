// Messages with colours and ANSI art in the built reader, on the rendered
// screen: the reader's own lines never take a message's colours, art is
// drawn within the lines the pager gives it, and none of a message's
// sequences reaches the terminal but plain colours.
#include <string>
#include <vector>

#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

const std::string E = "\x1b";

PacketBuilder AnsiPacket() {
  PacketBuilder packet;
  packet.Area(1, "Art", "ART");
  // #1 sets bold red and never resets it.
  packet.Message(1, 1).From("Painter").Subject("Red").Body({E + "[1;31mRED TEXT", "still red"});
  packet.Message(2, 1).From("Plain Poster").Subject("After the red").Body({"plain words"});
  // #3 is ANSI art: it homes the cursor (over the header, on a terminal),
  // clears, and draws with cursor moves and colours; on its fourth row it
  // asks the terminal for a new title and the cursor's place, which the
  // drawing shows as marks.
  packet.Message(3, 1).From("Artist").Subject("[ANSI] Logo").Body(
      {E + "[1;1H" + E + "[2J" + E + "[1;34m\xDB\xDB\xDB" + E + "[5C" + E + "[33mSUN",
       E + "[3;1H" + E + "[0;32m\xB0\xB1\xB2 grass" + E + "[2;1Hsky" + E + "[K",
       E + "[4;1H" + E + "]0;retitled\x07" + E + "[6n" + E + "[?1049h" + E + "[0m"});
  packet.Message(4, 1).From("Plain Poster").Subject("After the art").Body({"done"});
  return packet;
}

class AnsiMessagesE2e : public ReadingE2eTest {};

TEST_F(AnsiMessagesE2e, TheHeaderAfterAColouredMessageIsPlain) {
  Settings("");
  StartReader(AnsiPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "[1/4]"));
  ScreenImage screen = pty_.Screen();
  int red = screen.FindRow("RED TEXT");
  ASSERT_NE(red, -1) << screen.Dump();
  EXPECT_TRUE(screen.styles[red][0].bold);
  EXPECT_EQ(screen.styles[red][0].foreground, 1);
  // The prompt under it is plain.
  int prompt = screen.FindRow("[1/4]");
  EXPECT_EQ(screen.styles[prompt][1], CellStyle()) << screen.Dump();
  ASSERT_TRUE(Step("n", "[2/4]"));
  screen = pty_.Screen();
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 40; ++col)
      EXPECT_EQ(screen.styles[row][col], CellStyle()) << "row " << row << " column " << col << "\n" << screen.Dump();
  EXPECT_NE(screen.Row(1).find("Plain Poster"), std::string::npos) << screen.Dump();
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(AnsiMessagesE2e, ArtIsDrawnWithinItsLinesAndCannotDriveTheTerminal) {
  Settings("");
  StartReader(AnsiPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "[1/4]"));
  ASSERT_TRUE(Step("n", "[2/4]"));
  size_t before_art = pty_.Output().size();
  ASSERT_TRUE(Step("n", "[3/4]"));
  // The header stays on top; the art's rows follow its empty line.
  EXPECT_TRUE(ScreenBecomes(pty_, {
                                      "      To:                             Message #:  3",
                                      "    From:  Artist                     Submitted:  15 Jun 93 21:04:00",
                                      " Subject:  [ANSI] Logo                   Status:  Public",
                                      "Received:  No                             Group:  Art (1)",
                                      "",
                                      "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88     SUN",
                                      "sky",
                                      "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93 grass",
                                      "\xE2\x86\x90]0;retitled\xE2\x86\x90[6n",
                                      "=-=-=-=-=-=-=",
                                      "[3/4] (R)eply (N)ext (P)rev (H)elp:",
                                  }));
  ScreenImage screen = pty_.Screen();
  EXPECT_EQ(screen.styles[5][0].foreground, 4);
  EXPECT_TRUE(screen.styles[5][0].bold);
  EXPECT_EQ(screen.styles[5][8].foreground, 3);
  EXPECT_EQ(screen.styles[7][0].foreground, 2);
  EXPECT_FALSE(screen.styles[7][0].bold);
  EXPECT_EQ(screen.styles[9][0], CellStyle());
  // Of the art's sequences only colours reached the terminal: the one
  // cursor move and clear are the reader's own screen clearing.
  std::string sent = pty_.Output().substr(before_art);
  size_t clears = 0;
  for (size_t at = 0; (at = sent.find(E + "[2J" + E + "[1;1H", at)) != std::string::npos; ++at) ++clears;
  size_t moves = 0;
  for (size_t at = 0; (at = sent.find(E + "[1;1H", at)) != std::string::npos; ++at) ++moves;
  EXPECT_EQ(moves, clears);
  for (const char* never : {"\x1b]", "\x1b[6n", "\x1b[?1049h", "\x1b[3;1H", "\x1b[K", "\x1b[5C", "retitled\x07"})
    EXPECT_EQ(sent.find(never), std::string::npos) << never + 1;
  ASSERT_TRUE(Step("n", "[4/4]"));
  screen = pty_.Screen();
  EXPECT_NE(screen.Row(1).find("From:  Plain Poster"), std::string::npos) << screen.Dump();
  EXPECT_EQ(screen.styles[1][6], CellStyle());
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

}  // namespace
