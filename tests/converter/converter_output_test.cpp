// The files and console lines of a whole run over a small packet, byte by
// byte.
#include <gtest/gtest.h>

#include "tests/converter/qwk_fixture.h"

namespace {

// Converts one packet of two messages and compares the resulting files and console text with
// expectations spelled out in full. SetUp only writes the input; each test runs the converter
// itself and looks at one side of the result. The expected texts serve twice: the batch file is
// compared with them, and the lengths of the opening text and the first message give the offsets
// expected in the index.
std::string Blanks(size_t n) { return std::string(n, ' '); }

const std::string kOpeningText =
    "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n"
    "=  VEMBQWK 0.10 - QWK to KOB converter  =\r\n"
    "=-=-=-=-=-=-=\r\n";

const std::string kSummaryPreface =
    "Converted by VEMBQWK 0.10\r\n\r\n\r\nMessages that you selected to read\r\n\r\n";

class SmallPacketTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    WriteSmallControl();
    QwkMessage first;  // to the user, in Chat
    first.to = "JOHN SMITH";
    first.from = "JANE DOE";
    first.subject = "Hello";
    first.conference = 2;
    // The literal is in two parts because B is a hexadecimal digit and would otherwise be taken
    // into the escape before it. Each E3h ends a line of the body.
    first.text = "Hi John\xe3" "Bye\xe3";
    QwkMessage second;  // private, read, in Main, no text
    second.status = '*';
    second.to = "ALL";
    second.from = "JOHN SMITH";
    second.subject = "Re: Hello";
    // The input has the month first and no seconds; the header is expected to read 01 Dec 94
    // 08:30:00.
    second.date = "12-01-94";
    second.time = "08:30";
    second.conference = 0;
    WriteFile("MESSAGES.DAT", MessagesDat({first, second}));
  }

  std::string FirstMessage() {
    // Names arrive in capitals and are expected word-capitalised, padded to 25 columns: 10
    // characters and 15 blanks for John Smith. SetUp gives this message no date, so the one here
    // is the default of QwkMessage.
    return "      To:  John Smith" + Blanks(15) + "  Message #:  1\r\n" +
           "    From:  Jane Doe" + Blanks(17) + "  Submitted:  15 Jun 93 21:04:00  \r\n" +
           " Subject:  Hello" + Blanks(20) + "     Status:  Public\r\n" +
           "Received:  No " + Blanks(28) + "Group:  Chat (2)\r\n" +
           "\r\n" +
           "Hi John\r\nBye\r\n" +
           "=-=-=-=-=-=-=\r\n";
  }
  std::string SecondMessage() {
    return "      To:  All" + Blanks(22) + "  Message #:  2\r\n" +
           "    From:  John Smith" + Blanks(15) + "  Submitted:  01 Dec 94 08:30:00  \r\n" +
           " Subject:  Re: Hello" + Blanks(16) + "     Status:  Private\r\n" +
           "Received:  Yes" + Blanks(28) + "Group:  Main (0)\r\n" +
           "\r\n" +
           "=-=-=-=-=-=-=\r\n";
  }
};

TEST_F(SmallPacketTest, AreaListHasNoLineBreaksAndAnEmptyEntryForTheMissingConference) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("AREASQ.KOB"), "Main|Main|||Chat|Chat|");
}

TEST_F(SmallPacketTest, UserFileCarriesNameSystemTypeBbsIdAndSum) {
  ASSERT_EQ(Run(), 0);
  // Bytes that no line below sets are expected to hold this 1Ah filler. The name stays in capitals
  // as read, unlike in the messages.
  std::string expected(128, '\x1a');
  expected.replace(0, 25, "JOHN SMITH" + Blanks(15));
  expected.replace(25, 2, std::string(2, '\0'));
  expected.replace(27, 4, "cQWK");
  expected.replace(33, 2, std::string(2, '\0'));
  // The length is passed because the text would otherwise end at the first NUL. The identifier is
  // padded with NULs here but with blanks at 120.
  expected.replace(35, 8, std::string("MYBBS\0\0\0", 8));
  expected.replace(120, 8, "MYBBS   ");
  // The sum the reader checks: the name bytes and the five words at 33 to
  // 41 (here the identifier's characters), with the marker bit 8000h.
  uint32_t sum = 0;
  for (char c : "JOHN SMITH" + Blanks(15)) sum += static_cast<unsigned char>(c);
  sum += 0;                  // word at 33
  sum += 'M' + 'Y' * 256;    // 35
  sum += 'B' + 'B' * 256;    // 37
  sum += 'S';                // 39
  sum += 0;                  // 41
  // The 25 name bytes add up to 1204 and the words to 22861, 16962 and 83, together 41110 or
  // A096h. Bit 8000h is already set in it, so byte 31 is 96h and byte 32 is A0h.
  sum = (sum & 0xFFFF) | 0x8000;
  expected[31] = static_cast<char>(sum & 0xFF);
  expected[32] = static_cast<char>(sum >> 8);
  EXPECT_EQ(ReadFile("USERQ.KOB"), expected);
}

TEST_F(SmallPacketTest, BatchFileHoldsOpeningTextAndBothMessages) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("BATQMAIL.KOB"), kOpeningText + FirstMessage() + SecondMessage());
}

TEST_F(SmallPacketTest, IndexRecordsPointAtTheFirstHeaderLines) {
  ASSERT_EQ(Run(), 0);
  const uint32_t first = static_cast<uint32_t>(kOpeningText.size());
  const uint32_t second = static_cast<uint32_t>(kOpeningText.size() + FirstMessage().size());
  std::string expected;
  // A record takes 12 bytes, low byte first: message number, conference, two more words and the
  // offset in the batch file. Both offsets are below 64K, so their upper two bytes are 0.
  expected += std::string("\x01\x00\x02\x00\x01\x00\x00\x00", 8);
  expected += std::string({static_cast<char>(first & 0xFF), static_cast<char>(first >> 8), 0, 0});
  expected += std::string("\x02\x00\x00\x00\x00\x00\x00\x00", 8);
  expected += std::string({static_cast<char>(second & 0xFF), static_cast<char>(second >> 8), 0, 0});
  expected.resize(128, '\x1a');
  EXPECT_EQ(ReadFile("MAILQIDX.KOB"), expected);
}

TEST_F(SmallPacketTest, SummaryListsEveryMessage) {
  ASSERT_EQ(Run(), 0);
  // The sender gets 22 columns here, against 25 in the batch file.
  EXPECT_EQ(ReadFile("SUMMARYQ.KOB"),
            kSummaryPreface +
                "    1 Chat       From: Jane Doe" + Blanks(14) + " Subj: Hello" + Blanks(20) + "\r\n" +
                "    2 Main       From: John Smith" + Blanks(12) + " Subj: Re: Hello" + Blanks(16) + "\r\n");
}

TEST_F(SmallPacketTest, ConsoleShowsBannerBoardAndSummaryLines) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(console_,
            "VEMBQWK 0.10\n"
            "\n"
            "BBS name:  Test Board\n"
            "Location:  Springfield\n"
            "Phone no:  555-1234\n"
            "Sysop   :  Jane Sysop\n"
            "Date    :  06-15-1993,21:04:00\n"
            "User    :  JOHN SMITH\n"
            "    1 Chat       From: Jane Doe" + Blanks(14) + " Subj: Hello" + Blanks(20) + "\n" +
            "    2 Main       From: John Smith" + Blanks(12) + " Subj: Re: Hello" + Blanks(16) + "\n");
}

TEST_F(SmallPacketTest, NoTemporaryFileIsLeftAndInputIsKept) {
  ASSERT_EQ(Run(), 0);
  for (const char* name : {"AREASQ.$$$", "USERQ.$$$", "MAILQIDX.$$$", "BATQMAIL.$$$", "SUMMARYQ.$$$"}) {
    EXPECT_FALSE(FileExists(name)) << name;
  }
  EXPECT_TRUE(FileExists("CONTROL.DAT"));
  EXPECT_TRUE(FileExists("MESSAGES.DAT"));
}

// A packet of its header block only.
TEST_F(ConverterTest, HeaderBlockOnlyGivesEmptyPacket) {
  WriteSmallControl();
  WriteFile("MESSAGES.DAT", MessagesDat({}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("BATQMAIL.KOB"), kOpeningText);
  // Without records there is no filler either: the index is 0 bytes long, not a block of 1Ah.
  EXPECT_EQ(ReadFile("MAILQIDX.KOB"), "");
  EXPECT_EQ(ReadFile("SUMMARYQ.KOB"), kSummaryPreface);
}

}  // namespace
