// Header lines on narrow terminals: broken between their fields, each
// field whole, the line as it stands wherever it fits.
#include <gtest/gtest.h>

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
      {3, 30, {"Received:  No", "Group:  Programming in C (4001)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lines[c.line] + " at " + std::to_string(c.columns));
    EXPECT_EQ(HeaderRows(lines[c.line], c.columns), c.rows);
  }
}

// What has no second field, or only fields wider than the screen, is left
// to the terminal to wrap: nothing is cut.
TEST(HeaderRowsTest, WhatCannotBreakStaysWhole) {
  const std::string one_field = "  Answers:  3: 324, 325, 332, 340, 341";
  EXPECT_EQ(HeaderRows(one_field, 20), std::vector<std::string>{one_field});
  EXPECT_EQ(HeaderRows(std::string(70, ' '), 40), std::vector<std::string>{std::string(70, ' ')});
  const std::vector<std::string> rows =
      HeaderRows("    From:  A name of many words   Submitted:  15 Jun 93 21:04:00", 12);
  EXPECT_EQ(rows, (std::vector<std::string>{"    From:  A name of many words", "Submitted:  15 Jun 93 21:04:00"}));
}

}  // namespace
