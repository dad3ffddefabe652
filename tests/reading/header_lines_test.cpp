// The header a message is shown with: the batch file's four lines as they
// stand, unless the packet's full-header and board-number files tell more.
// Then long fields continue on lines of their own (never past column 79),
// the board's number stands beside the packet's, a message of several
// answers says how many and which, and the text leaves out the extended
// lines that only gave the fields again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kob_format.h"
#include "reader/board_numbers.h"
#include "reader/message_header.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"
#include "reader/reading/message_display.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"

namespace {

const std::string kSubject = "Favorite fast food items of the nineteen-eighties";
const std::string kSender = "Maximiliana Von Habsburg-Lothringen";

std::string BoardNumbers(const std::vector<uint32_t>& numbers) {
  std::string file(4 * numbers.size(), '\0');
  for (size_t k = 0; k < numbers.size(); ++k) PutLong(file, 4 * k, numbers[k]);
  return file;
}

class HeaderLinesTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    packet_.ConverterUser("JANE DOE", "TESTBBS");
    packet_.Area(1, "DOVE-Net General", "DOVE-Net General");
    // 1 is answered by 2, 3 and 4; its sender and subject are long, and its
    // text begins with the subject's extended line.
    packet_.Message(1, 1).To("All").From(kSender.substr(0, 25)).Subject(kSubject.substr(0, 25))
        .Thread(" See 2").Date("31 Dec 25 16:25:00  ").Body({"Subject: " + kSubject, "Hello all"});
    for (uint16_t n = 2; n <= 4; ++n)
      packet_.Message(n, 1).To("Maximiliana").From("Bob").Subject("Re: Favorite").Thread("  1").Body({"Hi"});
  }

  // The full-header file: message 1's fields and answers, the answers'
  // links to one another.
  void WriteFullHeaders() {
    std::vector<FullHeaderRecord> records = AnswerRecords(4, 1, {2, 3, 4});
    records[0].extended_lines = 1;
    std::vector<FullHeaderFields> fields(4);
    fields[0].from = kSender;
    fields[0].subject = kSubject;
    WriteFile(kFullHeaderFileName, EncodeFullHeaderFile(records, fields));
  }

  void Load() {
    packet_.Write("");
    LoadPacketTables();
    ClearOutput();
  }

  std::string Show(uint16_t position) {
    int32_t previous = 0, next = 0;
    unsigned char key = 0;
    ClearOutput();
    ShowMessage(false, ReadIndexEntry(position), previous, next, key);
    return Output();
  }

  PacketBuilder packet_;
};

TEST_F(HeaderLinesTest, FullFieldsBoardNumberAndAnswersAreShown) {
  WriteFullHeaders();
  WriteFile("QWKNUMQ.KOB", BoardNumbers({488, 489, 490, 491}));
  Load();
  const std::string shown = Show(1);
  const std::string header =
      "      To:  All                        Message #:  1 (488) See 2\r\n"
      "    From:  Maximiliana Von            Submitted:  31 Dec 25 16:25:00  \r\n"
      "           Habsburg-Lothringen\r\n"
      " Subject:  Favorite fast food items      Status:  Public\r\n"
      "           of the nineteen-eighties\r\n"
      "Received:  No                             Group:  DOVE-Net General (1)\r\n"
      " Answers:  3: 2, 3, 4\r\n"
      "\r\n"
      "Hello all\r\n";
  EXPECT_NE(shown.find(header), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Subject: " + kSubject), std::string::npos) << "the extended line is shown again";
  // The whole of it is also what search and the lists read.
  const MessageHeader read = ReadMessageHeader("", ReadIndexEntry(1));
  EXPECT_EQ(read.from, kSender);
  EXPECT_EQ(read.subject, kSubject);
  EXPECT_EQ(read.to, "All");
  EXPECT_EQ(read.board_number, 488u);
  EXPECT_EQ(read.answer_count, 3);
  // An answer shows its board number; its place among the answers is the
  // reading prompt's business.
  EXPECT_NE(Show(3).find("Message #:  3 (490)  1\r\n"), std::string::npos);
  EXPECT_EQ(ReadMessageHeader("", ReadIndexEntry(3)).next_answer, 4);
  EXPECT_EQ(ReadMessageHeader("", ReadIndexEntry(3)).previous_answer, 2);
}

// Without the packet's files (a door's packet, or one converted before they
// were written) the header lines and the text are shown as they stand.
TEST_F(HeaderLinesTest, WithoutTheFilesTheLinesStandAsTheyAre) {
  Load();
  const std::string shown = Show(1);
  EXPECT_NE(shown.find("      To:  All                        Message #:  1 See 2\r\n"
                       "    From:  Maximiliana Von Habsburg-  Submitted:  31 Dec 25 16:25:00  \r\n"
                       " Subject:  Favorite fast food items      Status:  Public\r\n"
                       "Received:  No                             Group:  DOVE-Net General (1)\r\n"
                       "\r\nSubject: " + kSubject + "\r\nHello all\r\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Answers"), std::string::npos);
}

// The converter's files left from an old converted packet beside a door's
// packet (system type other than cQWK) are not that packet's: its header
// lines, text and links stand as they are.
TEST_F(HeaderLinesTest, TheConvertersFilesBesideADoorsPacketAreNotRead) {
  WriteFullHeaders();
  WriteFile("QWKNUMQ.KOB", BoardNumbers({488, 489, 490, 491}));
  packet_.SystemType("MAXI");
  Load();
  const std::string shown = Show(1);
  EXPECT_NE(shown.find("      To:  All                        Message #:  1 See 2\r\n"
                       "    From:  Maximiliana Von Habsburg-  Submitted:  31 Dec 25 16:25:00  \r\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Answers"), std::string::npos) << shown;
  const MessageHeader read = ReadMessageHeader("", ReadIndexEntry(1));
  EXPECT_EQ(read.from, kSender.substr(0, 25));
  EXPECT_EQ(read.board_number, 0u);
  EXPECT_EQ(read.answer_count, 0);
  EXPECT_TRUE(ReadFullHeaderFile("", 4).bytes.empty());
  EXPECT_TRUE(ReadBoardNumbers("", 4).empty());
}

// A damaged full-header file (a field's length above 72, an offset past
// its end) leaves the header lines' own fields.
TEST_F(HeaderLinesTest, ADamagedFileLeavesTheLinesFields) {
  std::vector<FullHeaderRecord> records(4);
  std::vector<FullHeaderFields> fields(4);
  fields[0].subject = kSubject;
  std::string file = EncodeFullHeaderFile(records, fields);
  file[4 * kFullHeaderRecordSize] = static_cast<char>(200);  // the To's length
  WriteFile(kFullHeaderFileName, file);
  Load();
  const std::string cut = kSubject.substr(0, 24);  // the 25 columns end in a blank
  EXPECT_EQ(ReadMessageHeader("", ReadIndexEntry(1)).subject, cut);
  // A record of nothing but FFh bytes: a field offset past the file's end,
  // and more extended lines than the text begins with; the text is shown.
  WriteFile(kFullHeaderFileName, std::string(kFullHeaderRecordSize, '\xff'));
  EXPECT_EQ(ReadMessageHeader("", ReadIndexEntry(1)).subject, cut);
  EXPECT_NE(Show(1).find("\r\n\r\nHello all\r\n"), std::string::npos);
  packet_ = PacketBuilder();
  packet_.ConverterUser("JANE DOE", "TESTBBS").Area(1, "DOVE-Net General", "DOVE-Net General");
  packet_.Message(1, 1).To("All").From("Bob").Subject(kSubject.substr(0, 25)).Body({"Hello all", "Subject: " + kSubject});
  Load();
  EXPECT_NE(Show(1).find("\r\n\r\nHello all\r\nSubject: " + kSubject + "\r\n"), std::string::npos);
}

// No header line goes past column 79: a long addressee continues below,
// and so does line 1's number part when the board's number makes it long.
TEST_F(HeaderLinesTest, NoLineGoesPastColumn79) {
  const std::string to = "john.smith.longname@example-university.edu.and.some.more.text";
  packet_.Message(5, 1).To(to.substr(0, 25)).From("Bob").Subject("Mail").Thread("  65534 See 65535")
      .Body({"Hi"});
  std::vector<FullHeaderRecord> records(5);
  std::vector<FullHeaderFields> fields(5);
  fields[4].to = to;
  WriteFile(kFullHeaderFileName, EncodeFullHeaderFile(records, fields));
  WriteFile("QWKNUMQ.KOB", BoardNumbers({1, 2, 3, 4, 1234567890}));
  Load();
  const std::string shown = Show(5);
  EXPECT_NE(shown.find("      To:  john.smith.longname@examp  Message #:  5 (1234567890)  65534 See\r\n"
                       "                                                  65535\r\n"
                       "           le-university.edu.and.some.more.text\r\n"),
            std::string::npos)
      << shown;
  for (size_t start = 0, end; (end = shown.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 79u) << shown.substr(start, end - start);
}

}  // namespace
