// Header lines on narrow terminals: broken between their fields, each
// field whole where it fits and broken after a word where it does not,
// every row within the width, the line as it stands wherever it fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/kob_batch_header.h"
#include "reader/reading/header_rows.h"

namespace {

// The four header lines of a message, without their line ends.
std::vector<std::string> Lines(const BatchHeader& header) {
  const std::string text = FormatBatchHeader(header);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

BatchHeader Header() {
  BatchHeader header;
  header.to = "Everybody in the World";
  header.from = "Annabel Lee Smith";
  header.subject = "Re:  spaced out subject";
  header.number = 318;
  header.date_text = "15 Jun 93 21:04:00  ";
  header.area_name = "Programming in C";
  header.area_number = 4001;
  return header;
}

TEST(HeaderRowsTest, ALineThatFitsStaysAsItStands) {
  for (const std::string& line : Lines(Header())) {
    ASSERT_LE(line.size(), 79u);
    EXPECT_EQ(HeaderRows(line, 80), std::vector<std::string>{line});
    EXPECT_EQ(HeaderRows(line, line.size()), std::vector<std::string>{line}) << "exactly the width";
  }
}

struct Case {
  size_t line;     // which header line
  size_t columns;  // the terminal's width
  std::vector<std::string> rows;
};

TEST(HeaderRowsTest, ALineTooWideBreaksBetweenFields) {
  const std::vector<std::string> lines = Lines(Header());
  const Case cases[] = {
      {0, 60, {"      To:  Everybody in the World     Message #:  318"}},
      {0, 40, {"      To:  Everybody in the World", "Message #:  318"}},
      {1, 60, {"    From:  Annabel Lee Smith", "Submitted:  15 Jun 93 21:04:00"}},
      // Two blanks inside the subject make no field: it stays whole.
      {2, 40, {" Subject:  Re:  spaced out subject", "  Status:  Public"}},
      {3, 60, {"Received:  No", "   Group:  Programming in C (4001)"}},
      // The group alone is wider than 30 columns: it goes on under its value.
      {3, 30, {"Received:  No", "Group:  Programming in C", "        (4001)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lines[c.line] + " at " + std::to_string(c.columns));
    EXPECT_EQ(HeaderRows(lines[c.line], c.columns), c.rows);
  }
}

struct WrapCase {
  std::string line;
  size_t columns;
  std::vector<std::string> rows;
};

// A field wider than the screen, or a line of one field, goes on below,
// broken after a word: under its value where that leaves half the width,
// at the row's start otherwise; a word longer than the row is cut at the
// width.
TEST(HeaderRowsTest, AFieldTooWideBreaksAfterAWord) {
  const std::string long_line1 =
      "      To:  All                        Message #:  5 (1234567890)  65534 See";
  const std::string number_rest = std::string(50, ' ') + "65535";
  const std::string subject_rest =
      std::string(11, ' ') + "of the nineteen-eighties and the drive-in diners of the south";
  const std::string address_rest = std::string(11, ' ') + "john.smith.longname@example-university.edu";
  const WrapCase cases[] = {
      {long_line1, 60, {"      To:  All", "Message #:  5 (1234567890)  65534 See"}},
      {long_line1, 30, {"      To:  All", "Message #:  5 (1234567890)", "            65534 See"}},
      // A row of its own under column 50: as it stands where it fits, at
      // the row's start where column 50 leaves too little.
      {number_rest, 60, {number_rest}},
      {number_rest, 40, {"65535"}},
      // The first row exactly the width, then one column less.
      {subject_rest, 59, {"           of the nineteen-eighties and the drive-in diners",
                          "           of the south"}},
      {subject_rest, 58, {"           of the nineteen-eighties and the drive-in",
                          "           diners of the south"}},
      {subject_rest, 40, {"           of the nineteen-eighties and",
                          "           the drive-in diners of the",
                          "           south"}},
      {address_rest, 40, {"           john.smith.longname@example-u", "           niversity.edu"}},
      {"  Answers:  3: 324, 325, 332, 340, 341", 20, {"  Answers:  3: 324,", "325, 332, 340, 341"}},
      {"  Answers:  3: 324, 325, 332, 340, 341", 30,
       {"  Answers:  3: 324, 325, 332,", "            340, 341"}},
      {"    From:  A name of many words   Submitted:  15 Jun 93 21:04:00", 24,
       {"    From:  A name of", "           many words", "Submitted:  15 Jun 93", "            21:04:00"}},
      // Blanks at the end are nothing to show; a line of blanks is an empty row.
      {"Submitted:  15 Jun 93 21:04:00  ", 31, {"Submitted:  15 Jun 93 21:04:00"}},
      {std::string(70, ' '), 40, {""}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE("\"" + c.line + "\" at " + std::to_string(c.columns));
    EXPECT_EQ(HeaderRows(c.line, c.columns), c.rows);
  }
}

// The words of `rows`, in order.
std::vector<std::string> Words(const std::vector<std::string>& rows) {
  std::vector<std::string> words;
  for (const std::string& row : rows)
    for (size_t at = row.find_first_not_of(' '); at != std::string::npos;) {
      const size_t end = std::min(row.find(' ', at), row.size());
      words.push_back(row.substr(at, end - at));
      at = row.find_first_not_of(' ', end);
    }
  return words;
}

// At every width from the smallest terminal's to 79, every row of every
// header line fits, and the rows hold the line's words, none broken.
TEST(HeaderRowsTest, EveryRowFitsAndKeepsEveryWord) {
  BatchHeader header = Header();
  header.to = "Everybody in the World and a few more";
  header.thread_text = "  65534 See 65535";
  std::vector<std::string> lines = Lines(header);
  lines.push_back(std::string(11, ' ') + "of the nineteen-eighties and the drive-in diners of the south");
  lines.push_back(std::string(50, ' ') + "65535 See 1234");
  for (const std::string& line : lines)
    for (size_t columns = 40; columns <= 79; ++columns) {
      SCOPED_TRACE("\"" + line + "\" at " + std::to_string(columns));
      const std::vector<std::string> rows = HeaderRows(line, columns);
      for (const std::string& row : rows) EXPECT_LE(row.size(), columns) << row;
      EXPECT_EQ(Words(rows), Words({line}));
    }
}

}  // namespace
