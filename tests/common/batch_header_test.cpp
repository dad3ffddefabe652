// Header lines of the message batch, their fields, thread numbers, and the
// summary line.
#include <gtest/gtest.h>

#include "common/kob_format.h"

namespace {

// Pins down the exact text of a message's four header lines and of the one-line summary, and the
// functions that take header fields and thread numbers back out by column. Header cases start from
// one filled-in sample, change a few fields, format it and split the result into lines. Parsing is
// tried on hand-built lines as well as on formatted ones, so writer and reader are held to the
// same columns. Columns count from 0, and the second field of a header line starts at 50.
BatchHeader ChatHeader() {
  BatchHeader header;
  header.to = "John Smith";
  header.from = "Jane Doe";
  header.subject = "Hello";
  header.number = 1;
  header.date_text = "15 Jun 93 21:04:00  ";
  header.area_name = "Chat";
  header.area_number = 2;
  return header;
}

// Cuts at each CR LF and leaves the pair out of the pieces. `start` ends up just past the last
// pair, so bytes left over behind it fail the check; an empty text passes and gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

// The sample sets no status, received flag or thread text, so the first comparison also fixes
// their defaults: Public, No, and nothing after the number.
TEST(BatchHeader, ConverterLayoutIsByteExact) {
  EXPECT_EQ(FormatBatchHeader(ChatHeader()),
            "      To:  John Smith                 Message #:  1\r\n"
            "    From:  Jane Doe                   Submitted:  15 Jun 93 21:04:00  \r\n"
            " Subject:  Hello                         Status:  Public\r\n"
            "Received:  No                             Group:  Chat (2)\r\n");

  BatchHeader header = ChatHeader();
  header.status = "Private";
  header.received = true;
  header.number = 65535;
  // Thread text follows the number directly, so it has to bring its own leading blanks.
  header.thread_text = "  100 See 130";
  header.area_number = 4095;
  const std::vector<std::string> lines = SplitLines(FormatBatchHeader(header));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "      To:  John Smith                 Message #:  65535  100 See 130");
  EXPECT_EQ(lines[2], " Subject:  Hello                         Status:  Private");
  EXPECT_EQ(lines[3], "Received:  Yes                            Group:  Chat (4095)");
}

// A long area name closes the gap before "Group:" so that the line ends
// within 79 columns; two blanks always stay.
TEST(BatchHeader, LongAreaNamesKeepLineFourWithinTheScreen) {
  // With a four-digit area a 21-character name ends at 50 + 21 + 7 = 78 and keeps the full gap. A
  // 36-character name would end at 93, so 14 of the 29 blanks before the label go and the line is
  // exactly 79 long.
  const struct {
    const char* name;
    uint16_t area;
    const char* line;
  } cases[] = {
      {"DOVE-Net Synchronet", 4014,
       "Received:  No                             Group:  DOVE-Net Synchronet (4014)"},
      {"DOVE-Net Synchronet D", 4014,
       "Received:  No                             Group:  DOVE-Net Synchronet D (4014)"},
      {"DOVE-Net Hardware/Software Help Desk", 4005,
       "Received:  No               Group:  DOVE-Net Hardware/Software Help Desk (4005)"},
      {"A name of thirty-six characters long", 65535,
       "Received:  No              Group:  A name of thirty-six characters long (65535)"},
  };
  for (const auto& c : cases) {
    BatchHeader header = ChatHeader();
    header.area_name = c.name;
    header.area_number = c.area;
    const std::vector<std::string> lines = SplitLines(FormatBatchHeader(header));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], c.line);
    EXPECT_LE(lines[3].size(), 79u);
  }
}

// Cut, empty and short fields must not move the second column: 11 columns of label, 25 of text and
// 14 of second label add up to 50. The 40-character addressee is therefore cut to 25.
TEST(BatchHeader, EverySecondFieldStartsAtColumn50) {
  BatchHeader header = ChatHeader();
  header.to = "An addressee name too long for the field";
  header.from = "";
  header.subject = "S";
  const std::vector<std::string> lines = SplitLines(FormatBatchHeader(header));
  ASSERT_EQ(lines.size(), 4u);
  const char* labels[] = {"  Message #:  ", "  Submitted:  ", "     Status:  ", "      Group:  "};
  // The date is expected without the two blanks that end it in the sample, since reading a field
  // drops trailing blanks.
  const char* seconds[] = {"1", "15 Jun 93 21:04:00", "Public", "Chat (2)"};
  const char* firsts[] = {"An addressee name too lon", "", "S", "No"};
  for (size_t k = 0; k < 4; ++k) {
    // Index 50 is read below, so a shorter line has to stop the test here.
    ASSERT_GE(lines[k].size(), 51u) << k;
    EXPECT_EQ(lines[k].substr(36, 14), labels[k]) << "line " << k + 1;
    EXPECT_NE(lines[k][50], ' ') << "line " << k + 1;
    EXPECT_EQ(HeaderSecondField(lines[k]), seconds[k]) << "line " << k + 1;
    EXPECT_EQ(HeaderFirstField(lines[k]), firsts[k]) << "line " << k + 1;
  }
}

TEST(BatchHeader, FieldsByColumns) {
  struct Case {
    std::string line;
    std::string first, second;
  };
  const std::string pad50 = std::string(50, ' ');
  // A line that ends before a field gives an empty string for it. Blanks are dropped at the end
  // only: " 7  " reads as " 7".
  const Case cases[] = {
      {"", "", ""},
      {"      To:  ", "", ""},
      {"      To:  Bob", "Bob", ""},
      // Columns 36 and 37 still belong to the first field, 38 does not.
      {"      To:  " + std::string(25, 'x') + "yzQ", std::string(25, 'x') + "yz", ""},
      {pad50 + "7", "", "7"},
      {pad50 + " 7  ", "", " 7"},
      {"      To:  Bob" + std::string(36, ' ') + "Area (3)   ", "Bob", "Area (3)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeaderFirstField(c.line), c.first) << '[' << c.line << ']';
    EXPECT_EQ(HeaderSecondField(c.line), c.second) << '[' << c.line << ']';
  }
}

// The first number is the message's own and is passed over; then come the reply-to and the next in
// the thread. A word or a value above 65535 in the reply-to place leaves that one unset, yet the
// number behind it still counts as next, as in "123 See 130".
TEST(ThreadNumbers, Cases) {
  struct Case {
    std::string after_column_50;
    // Separate flags are needed because 0 can itself be read as a number, as in the "65535 0"
    // case.
    bool has_reply_to;
    uint16_t reply_to;
    bool has_next;
    uint16_t next;
  };
  const Case cases[] = {
      {"123", false, 0, false, 0},
      {"123  100 See 130", true, 100, true, 130},
      {"123 See 130", false, 0, true, 130},
      {"123   ", false, 0, false, 0},
      {"123  100", true, 100, false, 0},
      {"123 100 130", true, 100, true, 130},
      {"123 100-> 130 <-", true, 100, true, 130},
      {"123 65535 0", true, 65535, true, 0},
      {"123 65536 5", false, 0, true, 5},       // too large for 16 bits
      {"123 5 99999", true, 5, false, 0},
      {"123\r\n", false, 0, false, 0},
      {"", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    const std::string line = "      To:  John Smith                 Message #:  " + c.after_column_50;
    // Guards the prefix itself: 10 characters of label and two blanks must put the text under test
    // at column 50.
    ASSERT_EQ(line.find("Message #:") + 12, 50u);
    ThreadNumbers thread = ParseThreadNumbers(line);
    EXPECT_EQ(thread.has_reply_to, c.has_reply_to) << c.after_column_50;
    EXPECT_EQ(thread.reply_to, c.reply_to) << c.after_column_50;
    EXPECT_EQ(thread.has_next, c.has_next) << c.after_column_50;
    EXPECT_EQ(thread.next, c.next) << c.after_column_50;
  }
  // The line ends before column 50, so there is no number to find.
  EXPECT_FALSE(ParseThreadNumbers("      To:  John").has_next);
}

TEST(ThreadNumbers, ReadBackFromAFormattedHeader) {
  BatchHeader header = ChatHeader();
  header.number = 42;
  // Written straight after 42, this gives "42 17 Next: 58" from column 50; the word between the
  // numbers is skipped.
  header.thread_text = " 17 Next: 58";
  const std::string line1 = SplitLines(FormatBatchHeader(header))[0];
  ThreadNumbers thread = ParseThreadNumbers(line1);
  EXPECT_TRUE(thread.has_reply_to);
  EXPECT_EQ(thread.reply_to, 17);
  EXPECT_TRUE(thread.has_next);
  EXPECT_EQ(thread.next, 58);
}

TEST(SummaryLine, Layout) {
  EXPECT_EQ(FormatSummaryLine(7, "Chat", "John Smith", "Hello"),
            "    7 Chat       From: John Smith             Subj: Hello                    \r\n");
  // Area cut to 10, sender to 22, subject to 25; five digits fill the number.
  const std::string line =
      FormatSummaryLine(65535, "Fidonet Chat", "Bartholomew Fitzgerald III",
                        "A subject well beyond its twenty-five characters");
  EXPECT_EQ(line,
            "65535 Fidonet Ch From: Bartholomew Fitzgerald Subj: A subject well beyond its\r\n");
  // Five for the number, a blank and 10 for the area reach 16; " From: " and 22 reach 45; " Subj:
  // " and 25 reach 77, and CR LF makes 79.
  EXPECT_EQ(line.size(), 79u);
  EXPECT_EQ(line.find(" From: "), 16u);
  EXPECT_EQ(line.find(" Subj: "), 45u);
  // Empty fields are padded to their full width, so the length stays the same.
  EXPECT_EQ(FormatSummaryLine(0, "", "", "").size(), 79u);
}

}  // namespace
