// Message lists: which messages, in which order (packet, thread, subject,
// sender, date), the filter, and each line laid out for the width.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/kob_full_headers.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"
#include "reader/reading/message_list.h"
#include "reader/reading/message_table.h"
#include "reader/text_match.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"

namespace {

// Each test describes its messages in packet_, calls Load once they are complete, and then
// compares lists by message number, since the rows themselves carry only a record and a depth.
class MessageListTest : public ReaderTest {
 protected:
  // Writes the packet and reads it back through the reader's own loading, so the lists are tested
  // on parsed header lines and not on the builder's data. A test that changes a packet file
  // afterwards has to call this again.
  void Load() {
    packet_.Write("");
    LoadPacketTables();
  }

  // (message number, depth) of each row.
  std::vector<std::pair<int, int>> Rows(const ListQuery& query) {
    std::vector<std::pair<int, int>> rows;
    // The table is asked for on each call, so a query after a second Load sees the newly loaded
    // packet. A row's record counts from 1, hence the minus one into g_index.records.
    for (const ListRow& row : BuildMessageList(PacketMessageTable(), query))
      rows.push_back({g_index.records[row.record - 1].number, row.depth});
    return rows;
  }
  std::vector<int> Numbers(const ListQuery& query) {
    std::vector<int> numbers;
    for (const auto& row : Rows(query)) numbers.push_back(row.first);
    return numbers;
  }

  PacketBuilder packet_;
};

TEST_F(MessageListTest, ThreadOrderPutsEveryAnswerUnderTheMessageItAnswers) {
  packet_.Area(1, "Chat", "CHAT").Area(2, "Tech", "TECH");
  packet_.Message(10, 1).Subject("root A");
  packet_.Message(11, 1).Subject("root B");
  // The first number is the message this one answers, so 12 goes under 10. The number after "See"
  // points forward, and 14 names 12 as its own parent.
  packet_.Message(12, 1).Subject("A's first answer").Thread("  10 See 14");
  packet_.Message(13, 1).Subject("B's answer").Thread("  11");
  packet_.Message(14, 1).Subject("answer to 12").Thread("  12");
  packet_.Message(15, 1).Subject("A's second answer").Thread("  10");
  packet_.Message(16, 2).Subject("in another area").Thread("  10");
  // In the list of area 1 its parent 16 is left out, so 17 stands at depth 0, just as 18 does,
  // whose parent 99 is nowhere in the packet.
  packet_.Message(17, 1).Subject("answers 16, elsewhere").Thread("  16");
  packet_.Message(18, 1).Subject("answers one not here").Thread("  99");
  // 19 and 20 answer each other, so neither is reached from a message without a parent. They must
  // still be listed, once each: the loop comes after the ordinary roots, opened at its earliest
  // message, giving 19 at depth 0, 20 at depth 1 and 22 at depth 2. Message 21, its own parent,
  // counts as an ordinary root and so precedes them.
  packet_.Message(19, 1).Subject("loop one").Thread("  20");
  packet_.Message(20, 1).Subject("loop two").Thread("  19");
  packet_.Message(21, 1).Subject("answers itself").Thread("  21");
  packet_.Message(22, 1).Subject("answers the loop").Thread("  20");
  Load();
  ListQuery area1{1, ListOrder::kThread, ""};
  EXPECT_EQ(Rows(area1), (std::vector<std::pair<int, int>>{{10, 0}, {12, 1}, {14, 2}, {15, 1}, {11, 0}, {13, 1},
                                                           {17, 0}, {18, 0}, {21, 0}, {19, 0}, {20, 1}, {22, 2}}));
  // In all areas the answer in area 2 joins its thread, and 17 goes under it.
  ListQuery all{kAllAreas, ListOrder::kThread, ""};
  EXPECT_EQ(Rows(all), (std::vector<std::pair<int, int>>{{10, 0}, {12, 1}, {14, 2}, {15, 1}, {16, 1}, {17, 2},
                                                         {11, 0}, {13, 1}, {18, 0}, {21, 0}, {19, 0}, {20, 1},
                                                         {22, 2}}));
  // A filter keeps the order and the depths of what it keeps.
  ListQuery answers{1, ListOrder::kThread, "ANSWER"};
  // 12 keeps depth 1 although its parent 10 is filtered out, and 22 keeps depth 2 without 19 and
  // 20.
  EXPECT_EQ(Rows(answers), (std::vector<std::pair<int, int>>{{12, 1}, {14, 2}, {15, 1}, {13, 1}, {17, 0}, {18, 0},
                                                             {21, 0}, {22, 2}}));
}

TEST_F(MessageListTest, SortsBySubjectSenderAndDateKeepingPacketOrderAmongEquals) {
  packet_.Area(1, "Chat", "CHAT").Area(2, "Tech", "TECH");
  packet_.Message(1, 1).From("bob").To("All").Subject("Re: modems").Date("02 Jan 26 10:00:00  ");
  packet_.Message(2, 1).From("Ann").To("Bob").Subject("Modems").Date("01 Jan 26 10:00:00  ");
  // The year 99 has to sort before 26, as 1999 before 2026; comparing the two digits alone would
  // put this message last in date order.
  packet_.Message(3, 2).From("Cid").To("Ann").Subject("apples").Date("31 Dec 99 23:00:00  ");
  // Both answer marks come off and case is ignored, so this sorts as "apples", equal to message 3,
  // and follows it because it comes later in the packet. By sender it ties with message 1 in the
  // same way.
  packet_.Message(4, 1).From("BOB").To("Cid").Subject("RE:Re: Apples").Date("01 Jan 26 10:00:00  ");
  // The first letter is above the ASCII range: it sorts after Cid, and the filter "\x84RNI" must
  // find it, so case folding has to cover such letters too.
  packet_.Message(5, 1).From("\x8E" "rni").To("Ann").Subject("zebras").Date("01 Jan 26 09:59:59  ");
  Load();
  struct Case {
    ListQuery query;
    std::vector<int> numbers;
  } cases[] = {
      {{kAllAreas, ListOrder::kPacket, ""}, {1, 2, 3, 4, 5}},
      {{kAllAreas, ListOrder::kSubject, ""}, {3, 4, 1, 2, 5}},
      {{kAllAreas, ListOrder::kSender, ""}, {2, 1, 4, 3, 5}},
      {{kAllAreas, ListOrder::kDate, ""}, {3, 5, 2, 4, 1}},
      {{1, ListOrder::kSubject, ""}, {4, 1, 2, 5}},
      {{2, ListOrder::kPacket, ""}, {3}},
      {{7, ListOrder::kPacket, ""}, {}},
      // The filter looks at From, To, Subject and the date, in any case.
      {{kAllAreas, ListOrder::kPacket, "ann"}, {2, 3, 5}},
      {{kAllAreas, ListOrder::kSubject, "MODEM"}, {1, 2}},
      {{kAllAreas, ListOrder::kPacket, "dec 99"}, {3}},
      {{kAllAreas, ListOrder::kPacket, "\x84RNI"}, {5}},
      {{kAllAreas, ListOrder::kPacket, "nobody"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.query.order));
    SCOPED_TRACE(c.query.filter);
    EXPECT_EQ(Numbers(c.query), c.numbers);
  }
}

TEST_F(MessageListTest, LongSubjectsWithCommonBeginningsSortLikeAPlainSort) {
  // A fixed seed with plain remainders gives the same 400 subjects on every standard library; the
  // results of the library's distributions may differ between implementations.
  std::mt19937 random(7);
  const char* const beginnings[] = {"[hispamsx] ", "[hispamsx] Re: ", "Re: [hispamsx] ", "", "Re: "};
  std::vector<std::pair<std::string, int>> expected;
  packet_.Area(1, "Chat", "CHAT");
  for (int number = 1; number <= 400; ++number) {
    std::string subject = beginnings[random() % 5];
    // Few letters in both cases, with blanks among them, make many keys that are equal or differ
    // only near the end.
    for (size_t k = 0, n = 1 + random() % 12; k < n; ++k) subject += "aAbB "[random() % 5];
    // The longest beginning has 15 characters and up to 12 follow, so a subject can reach 27. It
    // is cut to the 25 of the header field so that the expected key holds nothing the packet
    // lacks.
    subject = subject.substr(0, 25);
    packet_.Message(static_cast<uint16_t>(number), 1).Subject(subject);
    std::string key = subject;
    // The answer marks off, as the list takes them off.
    for (;;) {
      while (!key.empty() && key[0] == ' ') key.erase(0, 1);
      // Setting bit 0x20 makes R and r alike. Only leading marks go: "Re: Re: ab" becomes "ab",
      // but "[hispamsx] Re: ab" keeps its inner mark.
      if (key.size() >= 3 && (key[0] | 0x20) == 'r' && (key[1] | 0x20) == 'e' && key[2] == ':') {
        key.erase(0, 3);
        continue;
      }
      break;
    }
    while (!key.empty() && key.back() == ' ') key.pop_back();
    expected.push_back({FoldedText(key), number});
  }
  Load();
  // The comparison looks at the key alone, so the sort must be stable to leave equal subjects in
  // packet order.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> numbers;
  for (const auto& e : expected) numbers.push_back(e.second);
  EXPECT_EQ(Numbers({kAllAreas, ListOrder::kSubject, ""}), numbers);
}

TEST_F(MessageListTest, ColumnsTakeTheWidthAndGiveWayOnANarrowTerminal) {
  struct Case {
    size_t width;
    bool board;
    size_t from, to, subject, date;
  } cases[] = {
      {79, false, 13, 13, 29, 9},
      {79, true, 11, 11, 25, 9},
      {159, false, 33, 33, 69, 9},
      {250, false, 36, 36, 154, 9},
      {50, false, 0, 0, 0, 0},  // filled in below
  };
  for (const Case& c : cases) {
    const ListColumns columns = LayOutListColumns(c.width, c.board);
    // 11 characters hold the marks and the number, and each column shown adds its width and one
    // blank. At width 79 without a board that is 11 + 14 + 14 + 30 + 10 = 79.
    const size_t used = 11 + (columns.board ? columns.board + 1 : 0) + (columns.from ? columns.from + 1 : 0) +
                        (columns.to ? columns.to + 1 : 0) + (columns.subject ? columns.subject + 1 : 0) +
                        (columns.date ? columns.date + 1 : 0);
    EXPECT_LE(used, c.width + 1) << c.width;  // the last blank is trimmed
    // Width 50 is checked by rule and not by exact widths; the continue keeps its zeros in the
    // table from being compared.
    if (c.width == 50) {
      EXPECT_EQ(columns.date, 0u);  // the date gives way first
      EXPECT_GT(columns.subject, columns.from);
      continue;
    }
    EXPECT_EQ(columns.from, c.from) << c.width;
    EXPECT_EQ(columns.to, c.to) << c.width;
    EXPECT_EQ(columns.subject, c.subject) << c.width;
    EXPECT_EQ(columns.date, c.date) << c.width;
  }
  EXPECT_EQ(LayOutListColumns(30, false).to, 0u);
}

TEST_F(MessageListTest, ALineShowsTheMarksTheFieldsAndTheIndent) {
  packet_.Area(1, "Chat", "CHAT");
  packet_.Message(7, 1).From("Jane Doe").To("John Smith").Subject("Hello there").Date("15 Jun 93 21:04:00  ");
  packet_.Message(8, 1).ToUser().From("A sender with a long name indeed").To("You")
      .Subject("An answer").Thread("  7");
  Load();
  const MessageTable& table = PacketMessageTable();
  ReadMarks marks;
  marks.marks.assign(2, 0);
  // Marks are addressed by record number from 1, so this is message 8, not message 7.
  SetMark(marks, 2, kMarkRead, true);
  SetMark(marks, 2, kMarkBookmark, true);
  const ListColumns columns = LayOutListColumns(79, false);
  const std::vector<ListRow> rows = BuildMessageList(table, {1, ListOrder::kThread, ""});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(ListLine(table, rows[0], columns, marks, true),
            ">N       7 Jane Doe      John Smith    Hello there                   15 Jun 93");
  // Being read removes the N, and the bookmark adds the B. Depth 1 indents the subject by two
  // blanks, taken from the subject's own 29 characters, so the date stays in its column.
  EXPECT_EQ(ListLine(table, rows[1], columns, marks, false),
            "  PB     8 A sender with You             An answer                   15 Jun 93");
  EXPECT_EQ(ListHeading(columns), "       Num From          To            Subject                       Date");
}

// A converted packet's full fields (QWKHDRQ.KOB) are what the lists show,
// sort and filter: two subjects alike in their first 25 characters sort by
// their ends, a filter finds a word past the header line's field, and a
// wide terminal's line shows the subject whole.  A damaged file leaves the
// header lines' fields.
TEST_F(MessageListTest, TheListsTakeTheFullFieldsOfAConvertedPacket) {
  const std::string zebra = "The subject that is long the zebra at its end";
  const std::string apple = "The subject that is long an apple at its end";
  const std::string sender = "A sender whose name is longer than the field";
  packet_.ConverterUser("JANE DOE", "TESTBBS").Area(1, "Chat", "CHAT");
  packet_.Message(1, 1).From("Ann").To("All").Subject(zebra.substr(0, 25));
  packet_.Message(2, 1).From(sender.substr(0, 25)).To("All").Subject(apple.substr(0, 25));
  packet_.Message(3, 1).From("Bob").To("All").Subject("Short");
  // Fields left unset here fall back to the header line: message 1 still sorts by sender as "Ann",
  // after "A sender", where an empty name would come first.
  FullHeaderFields one, two;
  one.subject = zebra;
  two.from = sender;
  two.subject = apple;
  // Three records match the three messages, but only the first two get full fields; message 3
  // keeps its header line's "Short".
  const std::string file = EncodeFullHeaderFile(std::vector<FullHeaderRecord>(3), {one, two});
  WriteFile("QWKHDRQ.KOB", file);
  Load();
  struct Case {
    ListQuery query;
    std::vector<int> numbers;
  } cases[] = {
      {{kAllAreas, ListOrder::kSubject, ""}, {3, 2, 1}},
      {{kAllAreas, ListOrder::kSender, ""}, {2, 1, 3}},
      {{kAllAreas, ListOrder::kPacket, "ZEBRA"}, {1}},
      {{kAllAreas, ListOrder::kPacket, "than the field"}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.filter);
    EXPECT_EQ(Numbers(c.query), c.numbers);
  }
  const MessageTable& table = PacketMessageTable();
  // Table entries count from 0, so entries[1] is message 2, the same message as record 2 in the
  // ListRow below.
  EXPECT_EQ(EntrySubject(table, table.entries[1]), apple);
  EXPECT_EQ(EntryFrom(table, table.entries[1]), sender);
  ReadMarks marks;
  marks.marks.assign(3, 0);
  const ListColumns columns = LayOutListColumns(250, false);
  const std::string line = ListLine(table, {2, 0}, columns, marks, false);
  EXPECT_NE(line.find(sender.substr(0, columns.from) + " "), std::string::npos) << line;  // as far as it goes
  EXPECT_NE(line.find(apple + " "), std::string::npos) << line;

  // A length byte above 72 where message 1's fields begin: they are
  // damaged, its header line's subject stands; message 2's still read.
  std::string damaged = file;
  damaged[DecodeFullHeaderRecord(file, 0).fields_offset] = static_cast<char>(200);
  WriteFile("QWKHDRQ.KOB", damaged);
  Load();
  // The header line's subject stops after "long ", before the word zebra, so finding nothing shows
  // that the damaged fields were dropped.
  EXPECT_EQ(Numbers({kAllAreas, ListOrder::kPacket, "zebra"}), std::vector<int>{});
  EXPECT_EQ(Numbers({kAllAreas, ListOrder::kPacket, "apple"}), std::vector<int>{2});
}

}  // namespace
