// A message's header fields read from its bytes: the four header lines,
// the full values of the information lines, the thread link, where the
// text begins, and the dates' order.
#include <gtest/gtest.h>

#include <string>

#include "common/kob_batch_header.h"
#include "reader/batch_view.h"
#include "reader/message_fields.h"

namespace {

std::string Header(const std::string& to, const std::string& from, const std::string& subject,
                   const std::string& thread = "") {
  BatchHeader h;
  h.to = to;
  h.from = from;
  h.subject = subject;
  h.number = 7;
  h.thread_text = thread;
  h.date_text = "05 Mar 96 14:07:09  ";
  h.area_name = "Chat";
  h.area_number = 3;
  return FormatBatchHeader(h) + "\r\n";
}

MessageFields Parse(const std::string& bytes, bool qwk) {
  return ParseMessageFields(bytes.data(), bytes.size(), qwk);
}

TEST(MessageFieldsTest, ReadsTheHeaderAndWhereTheTextBegins) {
  const std::string header = Header("John Smith", "Jane Doe", "Hello there", "  3 See 9");
  const std::string bytes = header + "First line\r\n=-=-=-=-=-=-=\r\n";
  const MessageFields f = Parse(bytes, false);
  EXPECT_EQ(f.to, "John Smith");
  EXPECT_EQ(f.from, "Jane Doe");
  EXPECT_EQ(f.subject, "Hello there");
  EXPECT_EQ(f.date, "05 Mar 96 14:07:09");
  EXPECT_EQ(f.reply_to, 3);
  EXPECT_EQ(f.text, header.size());
  EXPECT_EQ(f.text_after_information, header.size());
  EXPECT_EQ(Parse(Header("A", "B", "C", " See 9") + "x\r\n", false).reply_to, -1);
}

TEST(MessageFieldsTest, InformationLinesGiveFullValues) {
  const std::string long_subject = "A subject that is longer than its field";
  const std::string long_to = "john.smith.longname@example-university.edu";
  const std::string header = Header(long_to, "Jane Doe", long_subject);
  const std::string info = "Subject: " + long_subject + "\r\nTo: " + long_to + "\r\n";
  const std::string bytes = header + info + "\r\nThe text\r\n";
  const MessageFields qwk = Parse(bytes, true);
  EXPECT_EQ(qwk.subject, long_subject);
  EXPECT_EQ(qwk.to, long_to);
  EXPECT_EQ(qwk.text, header.size());
  EXPECT_EQ(qwk.text_after_information, header.size() + info.size() + 2);
  // Only a QWK packet has extended lines; any packet may give "RE: ".
  EXPECT_EQ(Parse(bytes, false).subject, "A subject that is longer");
  EXPECT_EQ(Parse(Header("A", "B", "Short") + "RE: The whole subject\r\ntext\r\n", false).subject,
            "The whole subject");
  // A line that only looks like one keeps the header's value.
  EXPECT_EQ(Parse(Header("A", "B", long_subject) + "Subject: something else entirely here\r\n", true).subject,
            "A subject that is longer");
}

TEST(MessageFieldsTest, ADamagedHeaderNeverRunsPastItsBytes) {
  const std::string cases[] = {"", "      To:  Jo", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n",
                               std::string(300, 'x')};
  for (const std::string& bytes : cases) {
    const MessageFields f = Parse(bytes, true);
    EXPECT_LE(f.text, bytes.size());
    EXPECT_LE(f.text_after_information, bytes.size());
  }
  // Without an empty line the text begins after four header lines.
  EXPECT_EQ(Parse("1\r\n2\r\n3\r\n4\r\ntext\r\nmore\r\n", false).text, 12u);
}

TEST(MessageFieldsTest, DatesSortInTimeOrder) {
  const char* in_order[] = {"31 Dec 85 23:59:59", "01 Jan 86 00:00:00", "01 Jan 86 00:00:01",
                            "28 Feb 99 10:00:00", "01 Mar 99 09:00:00", "15 Jun 03 21:04:00",
                            "02 Jan 26 12:30:00"};
  for (size_t k = 1; k < sizeof in_order / sizeof in_order[0]; ++k)
    EXPECT_LT(DateSortKey(in_order[k - 1]), DateSortKey(in_order[k])) << in_order[k];
  EXPECT_EQ(DateSortKey("no date"), 0u);
  EXPECT_EQ(DateSortKey("15 Xyz 93 21:04:00"), 0u);
  EXPECT_GT(DateSortKey("15 Jun 93"), 0u);
}

TEST(MessageFieldsTest, EachMessageEndsWhereTheNextInTheFileBegins) {
  MailIndex index;
  // Reading order differs from the file's order; two records share an
  // offset; one lies beyond the file.
  index.records = {{1, 0, 0, 300}, {2, 0, 0, 100}, {3, 0, 0, 200}, {4, 0, 0, 200}, {5, 0, 0, 900}};
  index.count = 5;
  EXPECT_EQ(MessageEnds(index, 500), (std::vector<uint64_t>{500, 200, 300, 300, 900}));
}

}  // namespace
