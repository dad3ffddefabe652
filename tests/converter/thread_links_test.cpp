// The board's reply threads: the header's message and reference numbers
// become the links of the first header line, and the board numbers file
// keeps each message's number for the replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kob_full_headers.h"
#include "converter/thread_links.h"
#include "tests/converter/qwk_fixture.h"

namespace {

TEST(BoardNumberFieldTest, ADecimalNumberBetweenBlanks) {
  const struct {
    const char* field;  // 7 characters
    uint32_t number;
  } cases[] = {
      {"488    ", 488}, {"   12  ", 12}, {"9999999", 9999999}, {"0      ", 0}, {"       ", 0},
      {"12 3   ", 0},   {"12a    ", 0},  {"-5     ", 0},       {"\0\0\0\0\0\0\0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BoardNumberField(c.field, 7), c.number) << c.field;
}

class ThreadLinksTest : public ConverterTest {};

TEST_F(ThreadLinksTest, ReferencesLinkMessagesOfTheSameConference) {
  WriteSmallControl();  // conferences 0 and 2
  struct Case {
    uint16_t conference;
    const char* number;
    const char* reference;
    const char* line1;  // header line 1 from column 50
  } cases[] = {
      {2, "100", "0", "1 See 2"},
      {2, "101", "100", "2  1 See 8"},
      {0, "102", "100", "3"},  // another conference's 100
      {2, "103", "100", "4  1"},
      {2, "104", "999", "5"},  // answers a message not in the packet
      {2, "", "abc", "6"},
      {2, "105", "106", "7"},  // answers a later message: reading goes back only
      {2, "106", "101", "8  2"},
  };
  std::vector<QwkMessage> messages;
  for (const Case& c : cases) {
    QwkMessage m;
    m.conference = c.conference;
    m.number = c.number;
    m.reference = c.reference;
    m.text = "text\xe3";
    messages.push_back(m);
  }
  WriteFile("MESSAGES.DAT", MessagesDat(messages));
  ASSERT_EQ(Run(), 0) << console_;
  const std::string batch = ReadFile("BATQMAIL.KOB");
  std::vector<std::string> lines1;
  for (size_t at = batch.find("      To:  "); at != std::string::npos; at = batch.find("      To:  ", at + 1))
    lines1.push_back(batch.substr(at + 50, batch.find("\r\n", at) - at - 50));
  ASSERT_EQ(lines1.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(lines1[k], cases[k].line1) << k + 1;

  // The board numbers, 4 bytes each, 0 where the field held none.
  const std::string numbers = ReadFile("QWKNUMQ.KOB");
  const uint32_t expected[] = {100, 101, 102, 103, 104, 0, 105, 106};
  ASSERT_EQ(numbers.size(), 4 * std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    uint32_t value = 0;
    for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<unsigned char>(numbers[4 * k + b]);
    EXPECT_EQ(value, expected[k]) << k + 1;
  }

  // Message 1 has two answers in the packet, 2 and 4: the full-header file
  // counts them and links each to the other.
  const std::string full = ReadFile("QWKHDRQ.KOB");
  ASSERT_EQ(full.size(), kFullHeaderRecordSize * std::size(cases));
  const struct {
    uint16_t count, next, previous;
  } answers[] = {{2, 0, 0}, {1, 4, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (size_t k = 0; k < std::size(answers); ++k) {
    const FullHeaderRecord record = DecodeFullHeaderRecord(full, k * kFullHeaderRecordSize);
    EXPECT_EQ(record.answer_count, answers[k].count) << k + 1;
    EXPECT_EQ(record.next_answer, answers[k].next) << k + 1;
    EXPECT_EQ(record.previous_answer, answers[k].previous) << k + 1;
    EXPECT_EQ(record.fields_offset, 0u) << k + 1;
  }
}

}  // namespace
