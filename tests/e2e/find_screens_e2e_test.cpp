// The screens that find messages as an 80x25 terminal renders them: the
// hits of a search, the message list with its cursor moved by the cursor
// keys, and a bulletin with its prompt; every row compared whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

class FindScreensE2e : public ReadingE2eTest {
 protected:
  PacketBuilder Packet() {
    PacketBuilder p;
    p.Area(1, "Chat", "CHAT").Area(2, "Tech", "TECH");
    p.Message(1, 1).From("Ann").To("All").Subject("modem trouble").Body({"nothing here"});
    p.Message(2, 2).From("Bob").To("Ann").Subject("printers").Body({"my MODEM died"});
    p.Message(3, 1).From("Dee").To("Ann").Subject("Re: modem trouble").Thread("  1").Body({"same here"});
    return p;
  }
};

// The rows from the top: `rows`, then empty rows down to the last.
std::vector<std::string> Screen(std::vector<std::string> rows) {
  rows.resize(25, "");
  return rows;
}

TEST_F(FindScreensE2e, SearchHitsAndTheMessageListOnTheScreen) {
  Settings("");
  StartReader(Packet());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("/", "Search for: "));
  ASSERT_TRUE(Step("modem\r", "(W)hole packet? "));
  ASSERT_TRUE(Step("w", "(B)oth? "));
  ASSERT_TRUE(pty_.Send("b"));
  EXPECT_TRUE(ScreenBecomes(pty_, Screen({
      "Search for \"modem\" in headers and texts of the whole packet: 3 found",
      "   Num  Area From         Subject            Found",
      ">    1     1 Ann          modem trouble      Subject: modem trouble",
      "     2     2 Bob          printers           my MODEM died",
      "     3     1 Dee          Re: modem trouble  ...Re: modem trouble",
      "",
      "(+,-) page, Enter or a number to read, (Q)uit:",
  })));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  // The list in thread order, the cursor moved down by Down.
  ASSERT_TRUE(Step("l", "(Q)uit: "));
  ASSERT_TRUE(Step("o", "by thread"));
  ASSERT_TRUE(pty_.Send(std::string("\x1b[B")));  // Down
  EXPECT_TRUE(ScreenBecomes(pty_, Screen({
      "Messages of all areas: 3, by thread",
      "       Num From          To            Subject                       Date",
      " N       1 Ann           All           modem trouble                 15 Jun 93",
      ">N       3 Dee           Ann             Re: modem trouble           15 Jun 93",
      " N       2 Bob           Ann           printers                      15 Jun 93",
      "",
      "Enter to read, (O)rder, (F)ilter, (A)rea only, (B)ookmark, (U)nread, (Q)uit:",
  })));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(FindScreensE2e, ABulletinAndItsPrompt) {
  Settings("");
  WriteFile("BULLETQ.KOB", "B BLT-0.1\r\n");
  WriteFile("BLT-0.1", "The rules\r\n\tBe nice.\r\n");
  StartReader(Packet());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("b", "(Q)uit: "));
  EXPECT_TRUE(ScreenBecomes(pty_, Screen({"Bulletins and files of the board", "", ">  1  Bulletin        BLT-0.1", "",
                                          "Enter or a number to open, (Q)uit:"})));
  ASSERT_TRUE(pty_.Send("\r"));
  EXPECT_TRUE(ScreenBecomes(pty_, Screen({"The rules", "        Be nice.",
                                          "[BLT-0.1] (/) Search, (N)ext found, (V)iew again, (Q)uit:"})));
  ASSERT_TRUE(Step("q", "(Q)uit: "));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

}  // namespace
