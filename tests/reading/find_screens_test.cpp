// Whole sessions with the screens that find messages: the search (from the
// menu and from the reading prompt), the message list, reading along
// either and coming back, the unread-only mode with the read marks of an
// earlier run, bookmarks and their export, and the board's text files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/menu/startup.h"
#include "reader/packet_loading.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/reading/message_copy.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"
#include "tests/support/reading_output.h"

namespace {

class FindScreensTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    PacketBuilder p;
    p.Area(1, "Chat", "CHAT").Area(2, "Tech", "TECH");
    p.Message(1, 1).From("Ann").Subject("modem trouble").Body({"nothing here"});
    p.Message(2, 2).From("Bob").Subject("printers").Body({"my MODEM died"});
    p.Message(3, 1).From("Cid").Subject("lunch").Body({"no"});
    p.Message(4, 1).From("Dee").Subject("Re: modem trouble").Thread("  1").Body({"same here"});
    p.Message(5, 2).From("Eve").Subject("hello").Body({"hi"});
    p.Write(dir_);
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
  }

  // One run of the reader with `keys` (the welcome screen's key first);
  // returns what it wrote.
  std::string Session(const std::string& keys) { return RunReaderWithKeys(keys); }

  // The message numbers of the lines of the last list screen drawn (after
  // its column heading), and the one the cursor is on.
  static std::vector<int> ListedNumbers(const std::string& out, int* cursor = nullptr) {
    const size_t screen = out.rfind("\x1b[2J");
    std::vector<int> numbers;
    size_t at = out.find("\r\n", out.find("\r\n", screen) + 2) + 2;  // after two heading lines
    for (;;) {
      const size_t end = out.find("\r\n", at);
      if (end == std::string::npos || end == at) break;
      const std::string line = out.substr(at, end - at);
      const size_t digit = line.find_first_of("0123456789");
      if (digit == std::string::npos) break;
      numbers.push_back(std::stoi(line.substr(digit)));
      if (cursor && line[0] == '>') *cursor = numbers.back();
      at = end + 2;
    }
    return numbers;
  }
};

TEST_F(FindScreensTest, ASearchFromTheMenuListsItsHitsAndNextWalksThem) {
  const std::string out = Session(" /modem\rwb\rnnnqqq");
  EXPECT_NE(out.find("Search for \"modem\" in headers and texts of the whole packet: 3 found"),
            std::string::npos);
  // Read from the first hit: N walks the hits (1, 2, 4) and stops at the
  // last; back at the hits the cursor is on the one read last.
  EXPECT_EQ(Shown(out), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(Counters(out), (std::vector<std::string>{"[1/3]", "[2/3]", "[3/3]", "[3/3]"}));
  int cursor = 0;
  const std::string hits = out.substr(0, out.rfind("(+,-) page, Enter or a number to read, (Q)uit: ") + 1);
  EXPECT_EQ(ListedNumbers(hits, &cursor), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(cursor, 4);
  // Each hit's line: number, area, From, Subject, and where it was found.
  EXPECT_NE(out.find(">    1     1 Ann          modem trouble      Subject: modem trouble"), std::string::npos);
  EXPECT_NE(out.find("     2     2 Bob          printers           my MODEM died"), std::string::npos);
}

TEST_F(FindScreensTest, NoHitIsOneLineAndThePromptComesBack) {
  const std::string out = Session(" /zebra\rwbq");
  EXPECT_NE(out.find("No message holds \"zebra\"\r\n"), std::string::npos);
  EXPECT_EQ(out.find("found"), std::string::npos);
  // The menu again after it.
  EXPECT_NE(out.find("(Q)uit", out.find("No message holds")), std::string::npos);
  // A search cancelled at any question does nothing either.
  const std::string cancelled = Session(" /modem\r\x1bq");
  EXPECT_EQ(cancelled.find("found"), std::string::npos);
}

TEST_F(FindScreensTest, ASearchFromTheReadingPromptTakesTheAreaOfTheMessage) {
  const std::string out = Session(" r/modem\rab\rnqqqq");
  EXPECT_NE(out.find("Search (A)rea 1 Chat or the (W)hole packet? "), std::string::npos);
  EXPECT_NE(out.find("Search for \"modem\" in headers and texts of area 1 Chat: 2 found"), std::string::npos);
  EXPECT_EQ(Shown(out), (std::vector<int>{1, 1, 4, 1}));  // read, the hits 1 and 4, the message again
}

TEST_F(FindScreensTest, TheListReadsAlongItsOrderAndComesBackWhereItWas) {
  const std::string out = Session(" lo\rnnq" "fmodem\rqq");
  EXPECT_NE(out.find("Messages of all areas: 5, by thread"), std::string::npos);
  // Thread order: 4 answers 1 and stands under it, indented.
  const std::string by_thread = out.substr(0, out.find("Enter to read", out.find("by thread")));
  EXPECT_EQ(ListedNumbers(by_thread), (std::vector<int>{1, 4, 2, 3, 5}));
  EXPECT_NE(by_thread.find(" 1 Ann" + std::string(25, ' ') + "modem trouble"), std::string::npos);
  EXPECT_NE(by_thread.find(" 4 Dee" + std::string(27, ' ') + "Re: modem trouble"), std::string::npos);
  // N follows the list: 1, 4, 2.
  EXPECT_EQ(Shown(out), (std::vector<int>{1, 4, 2}));
  // Back at the list, the cursor on 2, and the three read lose their N.
  const size_t back = out.find("\x1b[2J", out.rfind("Message #:"));
  const std::string list_again = out.substr(back, out.find("Enter to read", back) - back);
  int cursor = 0;
  EXPECT_EQ(ListedNumbers(list_again + "\r\n", &cursor), (std::vector<int>{1, 4, 2, 3, 5}));
  EXPECT_EQ(cursor, 2);
  EXPECT_NE(list_again.find("\r\n         1 "), std::string::npos);
  EXPECT_NE(list_again.find("\r\n N       3 "), std::string::npos);
  // The filter keeps the thread's order.
  EXPECT_NE(out.find("Messages of all areas: 2, by thread, holding \"modem\""), std::string::npos);
  EXPECT_EQ(ListedNumbers(out.substr(0, out.rfind("Enter to read"))), (std::vector<int>{1, 4}));
}

TEST_F(FindScreensTest, TheListPagesAndTheCursorKeysMoveOverIt) {
  PacketBuilder p;
  p.Area(1, "Chat", "CHAT");
  for (uint16_t number = 1; number <= 30; ++number) p.Message(number, 1).Subject("Subject " + std::to_string(number));
  p.Write(dir_);
  // SCREEN 5: five lines a page (the heading, the column heading, the
  // empty line and the prompt take the rest of the nine rows).
  WriteFile("DEFAULTS.VMB", "SCREEN\r\n5\r\nEDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
  const std::string down("\0\x50", 2), up("\0\x48", 2), page_down("\0\x51", 2), home("\0\x47", 2),
      end("\0\x4f", 2);
  const std::string out = Session(" l" + down + down + "+" + end + "-" + home + up + page_down + "qq");
  struct Page {
    int first, cursor;
  } pages[] = {{1, 1}, {1, 2}, {1, 3}, {6, 8}, {26, 30}, {21, 25}, {1, 1}, {1, 1}, {6, 6}};
  size_t at = out.find("Messages of all areas");
  for (const Page& page : pages) {
    ASSERT_NE(at, std::string::npos);
    const size_t end_of_screen = out.find("(Q)uit: ", at);
    int cursor = 0;
    const std::vector<int> numbers = ListedNumbers(out.substr(0, end_of_screen), &cursor);
    ASSERT_EQ(numbers.size(), 5u);
    EXPECT_EQ(numbers.front(), page.first);
    EXPECT_EQ(cursor, page.cursor);
    at = out.find("Messages of all areas", end_of_screen);
  }
}

TEST_F(FindScreensTest, ReadMarksSurviveARestartAndUnreadOnlyWalksTheRest) {
  Session(" rnqq");  // 1 and 2 are shown
  ASSERT_TRUE(FileExists("VMBMARKS.VMB"));
  std::string out = Session(" uanpuqq");
  // The unread ones of the packet: 3, 4, 5; P goes back to 3 though it is
  // read now.
  EXPECT_EQ(Shown(out), (std::vector<int>{3, 4, 3}));
  EXPECT_EQ(Counters(out), (std::vector<std::string>{"[1/3]", "[2/3]", "[1/3]", "[1/3]"}));
  EXPECT_NE(out.find("Marked as not read"), std::string::npos);
  // U made 3 unread again; 4 stays read.
  out = Session(" uaqq");
  EXPECT_EQ(Shown(out), (std::vector<int>{3}));
  EXPECT_EQ(Counters(out), (std::vector<std::string>{"[1/2]"}));
  // One area, chosen in the area list.
  out = Session(" uo2\rqq");
  EXPECT_EQ(Shown(out), (std::vector<int>{5}));
  // Nothing unread: one line.
  out = Session(" uo2\rq");
  EXPECT_NE(out.find("No unread messages in area 2"), std::string::npos);
}

TEST_F(FindScreensTest, BookmarkedMessagesGoIntoOneExportFile) {
  std::string out = Session(" rbnnbqq");
  EXPECT_NE(out.find("Bookmark set"), std::string::npos);
  out = Session(" kMARKED.TXT\rq");
  EXPECT_NE(out.find("Export mar(K)ed messages"), std::string::npos);
  EXPECT_NE(out.find("2 messages written to MARKED.TXT"), std::string::npos);
  ResetReaderState();
  LoadPacketTables();
  ExportMessage("WANTED.TXT", ReadIndexEntry(1));
  ExportMessage("WANTED.TXT", ReadIndexEntry(3));
  EXPECT_EQ(ReadFile("MARKED.TXT"), ReadFile("WANTED.TXT"));
  // A bookmark taken off again; with none the menu does not offer K.
  out = Session(" rbnnbqq");
  EXPECT_NE(out.find("Bookmark taken off"), std::string::npos);
  out = Session(" q");
  EXPECT_EQ(out.find("mar(K)ed"), std::string::npos);
}

TEST_F(FindScreensTest, TheBoardsFilesOpenAndOneListedButMissingIsLeftOut) {
  WriteFile("BULLETQ.KOB", "W HELLO\r\nN BBSNEWS\r\nB BLT-0.1\r\nX JUNK\r\nB ../DEFAULTS.VMB\r\n");
  WriteFile("HELLO", "Welcome to the \x1b[1;33mTest\x1b[0m board\r\n");
  std::string bulletin;
  for (int k = 1; k <= 60; ++k) bulletin += "Bulletin line " + std::to_string(k) + "\r\n";
  bulletin.insert(bulletin.find("Bulletin line 45"), "The needle is here\r\n");
  WriteFile("BLT-0.1", bulletin);
  const std::string out = Session(" b\rq2\r/needle\rqqq");
  EXPECT_NE(out.find("(B)ulletins and new files"), std::string::npos);
  EXPECT_NE(out.find(">  1  Welcome screen  HELLO\r\n   2  Bulletin        BLT-0.1\r\n\r\n"), std::string::npos);
  EXPECT_EQ(out.find("BBSNEWS"), std::string::npos);
  EXPECT_EQ(out.find("JUNK"), std::string::npos);
  EXPECT_NE(out.find("Welcome to the \x1b[1;33mTest\x1b[0m board"), std::string::npos);
  // The bulletin from its start, then from the line the search found.
  EXPECT_NE(out.find("Bulletin line 1\r\n"), std::string::npos);
  const size_t found = out.find("\x1b[2J", out.find("Search for: "));
  ASSERT_NE(found, std::string::npos);
  const std::string page = "\x1b[2J\x1b[1;1H\rThe needle is here\r\nBulletin line 45\r\n";
  EXPECT_EQ(out.compare(found, page.size(), page), 0);
  // Without the files, no menu item.
  WriteFile("BULLETQ.KOB", "N BBSNEWS\r\n");
  EXPECT_EQ(Session(" q").find("(B)ulletins"), std::string::npos);
}

}  // namespace
