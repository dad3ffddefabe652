// Converting MESSAGES.DAT: body lines, header fields, areas, the index,
// and the faults of a damaged message file.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "converter/qwk_header.h"
#include "tests/converter/qwk_fixture.h"

namespace {

using namespace std::string_literals;

// Cuts the text at each CR LF and keeps empty lines, since an empty line is what divides header
// from body in the batch file. Whatever follows the last CR LF is not returned; the size check
// fails instead, so a batch file with an unfinished last line is noticed by every test that reads
// it.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

// A converted message as it stands in the batch file.
struct BatchMessage {
  std::vector<std::string> header;  // the four header lines
  std::vector<std::string> body;
};

// Splits the batch file into its messages: three lines of opening text,
// then per message four header lines, an empty line, the body and the
// separator.
std::vector<BatchMessage> BatchMessages(const std::string& batch) {
  const std::vector<std::string> lines = SplitCrLf(batch);
  std::vector<BatchMessage> messages;
  size_t k = 3;
  while (k < lines.size()) {
    BatchMessage m;
    // Each read of `lines` is guarded by the size, because the EXPECT macros go on after a
    // failure: a batch file that breaks off in mid-message is reported and the loop still ends
    // within the vector.
    for (int h = 0; h < 4 && k < lines.size(); ++h) m.header.push_back(lines[k++]);
    EXPECT_TRUE(k < lines.size() && lines[k].empty()) << "no empty line after the header";
    ++k;
    while (k < lines.size() && lines[k] != "=-=-=-=-=-=-=") m.body.push_back(lines[k++]);
    EXPECT_LT(k, lines.size()) << "message without separator";
    ++k;
    messages.push_back(m);
  }
  return messages;
}

// Each test writes a MESSAGES.DAT, runs the converter and reads its output files back. `Convert()`
// gives the batch file as split messages, `Index()` the records of the mail index, and `console_`
// holds what the run printed. The console text adds up over several runs, so a test that looks at
// it again after a second run clears it first.
class MessageConversionTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    WriteSmallControl();  // conferences 0 Main and 2 Chat
  }
  // Converts the messages; returns them as the batch file holds them.
  std::vector<BatchMessage> Convert(const std::vector<QwkMessage>& messages) {
    WriteFile("MESSAGES.DAT", MessagesDat(messages));
    // EXPECT and not ASSERT: the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_EQ(Run(), 0) << console_;
    return BatchMessages(ReadFile("BATQMAIL.KOB"));
  }
  // Converts a single message with this text and returns its body lines. `pad` is the byte that
  // fills the last block. An empty body is a proper result for some texts, so a wrong number of
  // messages is reported as a failure of its own and not just by the empty list returned.
  std::vector<std::string> BodyOf(const std::string& text, char pad = ' ') {
    QwkMessage m;
    m.text = text;
    m.pad = pad;
    std::vector<BatchMessage> converted = Convert({m});
    if (converted.size() != 1) {
      ADD_FAILURE() << "expected one message";
      return {};
    }
    return converted[0].body;
  }
  // The index records' fields.
  struct IndexRecord {
    uint16_t number, area;
    uint8_t to_user;
    uint32_t offset;
  };
  std::vector<IndexRecord> Index() {
    const std::string bytes = ReadFile("MAILQIDX.KOB");
    std::vector<IndexRecord> records;
    // By way of unsigned char, so that bytes from 80h up are not sign-extended, and as uint32_t,
    // so that the shift by 24 cannot overflow an int.
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    // The last block is filled up with 1Ah, so an area of 1A1Ah ends the list; a conference
    // numbered 6682 would end it too. The size test comes first and keeps `byte()` inside the file
    // when the records fill it to the end.
    for (size_t k = 0; k + 12 <= bytes.size() && !(byte(k + 2) == 0x1a && byte(k + 3) == 0x1a); k += 12) {
      EXPECT_EQ(byte(k + 5) | byte(k + 6) | byte(k + 7), 0u);
      records.push_back({static_cast<uint16_t>(byte(k) | byte(k + 1) << 8),
                         static_cast<uint16_t>(byte(k + 2) | byte(k + 3) << 8),
                         static_cast<uint8_t>(byte(k + 4)),
                         byte(k + 8) | byte(k + 9) << 8 | byte(k + 10) << 16 | byte(k + 11) << 24});
    }
    return records;
  }
  // The final newline is dropped first, or the last line would be empty. With no newline left
  // `rfind` gives npos, and npos + 1 is 0: the whole text is the line.
  std::string LastLine() {
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
  // A run that fails must leave neither finished files nor their .$$$ counterparts, so both names
  // are checked for each of the five.
  void ExpectNoOutputs() {
    for (const char* name : {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                             "AREASQ.$$$", "USERQ.$$$", "MAILQIDX.$$$", "BATQMAIL.$$$", "SUMMARYQ.$$$"}) {
      EXPECT_FALSE(FileExists(name)) << name;
    }
  }
};

// The alphabet over and over, so that a letter tells its position: 79 % 26 is 1, hence a line
// broken after 79 characters goes on with "b". A break one column off shows in the compared text.
std::string Letters(size_t n) {
  std::string text;
  for (size_t k = 0; k < n; ++k) text.push_back(static_cast<char>('a' + k % 26));
  return text;
}

// The limit and the cut differ: a line of 80 characters stays whole, but a wider one is cut into
// pieces of 79. So 81 characters give 79 and 2, and 200 give 79, 79 and 42. The end of a block
// plays no part: 130 letters run over it and wrap as any other line.
TEST_F(MessageConversionTest, BodyLinesEndAtE3hAndWrapWhenWiderThan80) {
  const std::string l200 = Letters(200);
  struct Case {
    const char* what;
    std::string text;
    char pad;
    std::vector<std::string> lines;
  } cases[] = {
      {"200 characters", l200 + "\xe3", ' ', {l200.substr(0, 79), l200.substr(79, 79), l200.substr(158)}},
      {"exactly 79", Letters(79) + "\xe3", ' ', {Letters(79)}},
      {"80, kept whole", Letters(80) + "\xe3", ' ', {Letters(80)}},
      {"81", Letters(81) + "\xe3", ' ', {Letters(79), "bc"}},
      {"empty lines kept", "a\xe3\xe3" "b\xe3", ' ', {"a", "", "b"}},
      {"blanks before E3h kept", "ab  \xe3" "c\xe3", ' ', {"ab  ", "c"}},
      {"other bytes copied", "\x01MSGID: 1\xe3" "caf\x82 \x1b[1m\x8d\xe3", ' ', {"\x01MSGID: 1", "caf\x82 \x1b[1m\x8d"}},
      {"text over two blocks", Letters(130) + "\xe3" + "end\xe3", ' ', {Letters(79), Letters(130).substr(79), "end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BodyOf(c.text, c.pad), c.lines) << c.what;
}

// Blanks and zero bytes after the last E3h are filling and give no line. Text that lacks its
// closing E3h still counts as a line, with the filling cut off its end. In the second case 4 + 124
// bytes fill the text block exactly, so the blanks there are part of the text itself.
TEST_F(MessageConversionTest, PaddingAfterTheLastLineMakesNoLineAndTextWithoutE3hIsKept) {
  struct Case {
    const char* what;
    // A std::string, for a text may hold zero bytes; the mixed case needs its `s` suffix, as a
    // plain literal would end at the first of them.
    std::string text;
    char pad;
    std::vector<std::string> lines;
  } cases[] = {
      {"blank filling after the last E3h", "one\xe3", ' ', {"one"}},
      {"a block's worth of blanks", "one\xe3" + std::string(124, ' '), ' ', {"one"}},
      {"NUL padding", "one\xe3two\xe3", '\0', {"one", "two"}},
      {"last line without E3h, blanks", "one\xe3two words", ' ', {"one", "two words"}},
      {"last line without E3h, NULs", "one\xe3two words", '\0', {"one", "two words"}},
      {"no E3h at all", "just text", ' ', {"just text"}},
      {"long last line without E3h", Letters(100), ' ', {Letters(79), Letters(100).substr(79)}},
      {"blanks and NULs mixed", "one\xe3 \0 \0"s, '\0', {"one"}},
      {"only padding", std::string(128, ' '), ' ', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(BodyOf(c.text, c.pad), c.lines) << c.what;
}

TEST_F(MessageConversionTest, OneBlockMessageHasHeaderAndSeparatorOnly) {
  QwkMessage m;
  m.text = "";
  const std::vector<BatchMessage> converted = Convert({m, m});
  ASSERT_EQ(converted.size(), 2u);
  EXPECT_TRUE(converted[0].body.empty());
  // The left half of a header line is 11 columns of label and 25 of field, so the right half
  // starts at column 36. Its label takes 14 more, which puts the value at column 50, where the
  // other tests look for it.
  EXPECT_EQ(converted[1].header[0].substr(36), "  Message #:  2");
}

// The block with status 0 is otherwise blank, its length field included. In an ordinary message a
// blank length stops the run; here it must not, and the block counts as one. Such blocks stand
// before the first message and twice in a row between the two, and the messages are still numbered
// 1 and 2.
TEST_F(MessageConversionTest, StatusZeroBlockIsSkippedWithoutUsingANumber) {
  QwkMessage a, b;
  a.subject = "First";
  a.text = "a\xe3";
  b.subject = "Second";
  b.text = "b\xe3";
  std::string file = MessagesDat({});
  std::string zero(128, ' ');
  zero[0] = '\0';
  file += zero + QwkMessageBlocks(a) + zero + zero + QwkMessageBlocks(b);
  WriteFile("MESSAGES.DAT", file);
  ASSERT_EQ(Run(), 0);
  const std::vector<BatchMessage> converted = BatchMessages(ReadFile("BATQMAIL.KOB"));
  ASSERT_EQ(converted.size(), 2u);
  EXPECT_EQ(converted[0].header[0].substr(50), "1");
  EXPECT_EQ(converted[0].body, std::vector<std::string>{"a"});
  EXPECT_EQ(converted[1].header[0].substr(50), "2");
  EXPECT_EQ(converted[1].header[2].substr(11, 25), "Second                   ");
  ASSERT_EQ(Index().size(), 2u);
  EXPECT_EQ(Index()[1].number, 2);
}

// A message whose status byte is 0 is no message, with all its blocks,
// wherever it stands: its text blocks are never read as headers.
TEST_F(MessageConversionTest, StatusZeroMessageIsSkippedWithItsTextWherever) {
  QwkMessage zero;
  zero.status = '\0';
  zero.subject = "Deleted";
  zero.text = "Its text\xe3" + std::string(200, ' ') + "\xe3more\xe3";  // three text blocks, blank padded
  // Before both messages, between them and after them.
  for (size_t place = 0; place <= 2; ++place) {
    SCOPED_TRACE("status 0 message at place " + std::to_string(place));
    std::vector<QwkMessage> messages(2);
    messages[0].subject = "First";
    messages[1].subject = "Second";
    messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(place), zero);
    console_.clear();
    const std::vector<BatchMessage> converted = Convert(messages);
    ASSERT_EQ(converted.size(), 2u) << console_;
    EXPECT_EQ(converted[0].header[2].substr(11, 5), "First");
    EXPECT_EQ(converted[1].header[2].substr(11, 6), "Second");
    EXPECT_EQ(converted[1].header[0].substr(50), "2");
    // The length field of either of its text blocks would be blank, so one of them taken for a
    // header would print a fault line.
    EXPECT_EQ(console_.find("Fault"), std::string::npos) << console_;
  }
}

// A record that is no message (status 0 or "V") whose length runs past the
// end of the file is cut off as a message would be: the same line, and no
// packet, rather than every later block passed over unseen.
TEST_F(MessageConversionTest, ARecordRunningPastTheEndIsAPrematureEndWhateverItsStatus) {
  for (char status : {' ', 'V', '\0'}) {
    SCOPED_TRACE(std::string("status ") + std::to_string(static_cast<int>(status)));
    QwkMessage first, cut, after;
    first.subject = "First";
    cut.status = status;
    // 900 blocks reach far past the end, so the whole message behind this record lies inside its
    // announced length and must not be found as a message.
    cut.blocks = "900";
    after.subject = "After";
    WriteFile("MESSAGES.DAT", MessagesDat({first, cut, after}));
    console_.clear();
    // The exit code is 0 for a damaged message file too; only the last console line and the
    // missing output files tell that the run failed.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(LastLine(), "Premature end of file when reading QWK message body") << console_;
    ExpectNoOutputs();
  }
}

// A conference number found in CONTROL.DAT is the area as it stands. Any other is cut to its low
// 12 bits: 4098 is 4096 + 2 and gives 2, 8193 is 2 * 4096 + 1 and gives 1, and F002h gives 2. The
// listed 4097 shows that the lookup comes before the cut.
TEST_F(MessageConversionTest, AreaIsTheListedNumberElseItsLow12Bits) {
  WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}, {"4097", "Big"}}));
  struct Case {
    uint16_t conference;
    uint16_t area;
    const char* group;  // the end of header line 4
  } cases[] = {
      {2, 2, "Chat (2)"},
      {4097, 4097, "Big (4097)"},    // listed: kept whole
      {4098, 2, "Chat (2)"},         // not listed: 12 bits
      {8193, 1, "Main (1)"},         // area 1 has no conference: slot 0's name
      {0, 0, "Main (0)"},
      {0xF002, 2, "Chat (2)"},
  };
  std::vector<QwkMessage> messages;
  for (const Case& c : cases) {
    QwkMessage m;
    m.conference = c.conference;
    messages.push_back(m);
  }
  const std::vector<BatchMessage> converted = Convert(messages);
  const std::vector<IndexRecord> index = Index();
  // ASSERT, because the loop below indexes both lists by case; a missing message would otherwise
  // be read past the end.
  ASSERT_EQ(converted.size(), std::size(cases));
  ASSERT_EQ(index.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(index[k].area, cases[k].area) << cases[k].conference;
    EXPECT_EQ(converted[k].header[3].substr(42), std::string("Group:  ") + cases[k].group) << cases[k].conference;
  }
}

// The counterpart of the listed 4097 above: the small control file names only conferences 0 and 2,
// so 4097 loses its upper bits and 4097 - 4096 = 1 is left.
TEST_F(MessageConversionTest, WithoutTheBigConferenceListed4097GivesArea1) {
  QwkMessage m;
  m.conference = 4097;
  Convert({m});
  ASSERT_EQ(Index().size(), 1u);
  EXPECT_EQ(Index()[0].area, 1);
}

// The to-user byte compares names without regard to case and takes zero bytes for blanks. The
// shown name follows rules of its own: capitals or small letters throughout are word-capitalised,
// mixed case is kept. So "John SMITH" is the user's and is still shown unchanged.
TEST_F(MessageConversionTest, ToUserByteAndNameFields) {
  struct Case {
    const char* what;
    std::string to;
    uint8_t to_user;
    std::string shown;  // columns 11..35 of header line 1
  } cases[] = {
      {"capitals", "JOHN SMITH", 1, "John Smith               "},
      {"zero bytes after the name", std::string("JOHN SMITH") + std::string(15, '\0'), 1, "John Smith               "},
      {"small letters", "john smith", 1, "John Smith               "},
      {"another name", "JOHN SMITHS", 0, "John Smiths              "},
      {"zero byte between the words", std::string("JOHN\0SMITH", 10), 1, "John Smith               "},
      // Accented capitals of code page 437 are letters with small forms.
      {"accented capitals", "HANS M\x9aLLER", 0, "Hans M\x81ller              "},
      // A name in mixed case is kept as the board wrote it, and is still
      // the user's; a call sign keeps its capitals.
      {"mixed case", "John SMITH", 1, "John SMITH               "},
      {"mixed case of another", "StingRay", 0, "StingRay                 "},
      {"call sign", "KJ5EKH", 0, "KJ5EKH                   "},
  };
  // All cases go into one packet, in order, so case k is both message k and index record k.
  std::vector<QwkMessage> messages;
  for (const Case& c : cases) {
    QwkMessage m;
    m.to = c.to;
    messages.push_back(m);
  }
  const std::vector<BatchMessage> converted = Convert(messages);
  const std::vector<IndexRecord> index = Index();
  ASSERT_EQ(index.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(index[k].to_user, cases[k].to_user) << cases[k].what;
    EXPECT_EQ(converted[k].header[0].substr(11, 25), cases[k].shown) << cases[k].what;
  }
}

// Unlike in the To field, a zero byte inside From reaches the batch file as it is, though it parts
// words for capitalising: "JANE", 0, "DOE" becomes "Jane", 0, "Doe". The subject gets no change of
// case at all.
TEST_F(MessageConversionTest, FromKeepsZeroBytesAndSubjectIsUnchanged) {
  QwkMessage m;
  m.from = std::string("JANE\0DOE", 8);
  m.subject = "re: MIXED case";
  const std::vector<BatchMessage> converted = Convert({m});
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0].header[1].substr(11, 25), std::string("Jane\0Doe", 8) + std::string(17, ' '));
  EXPECT_EQ(converted[0].header[2].substr(11, 25), "re: MIXED case           ");
}

// Every QWK status byte by its meaning: the first of each pair unread.
TEST_F(MessageConversionTest, StatusGivesTheKindAndWhetherItWasRead) {
  struct Case {
    char status;
    const char* privacy;
    // Three columns are compared, hence the blank after "No".
    const char* received;
  } cases[] = {
      {' ', "Public", "No "},           {'-', "Public", "Yes"},
      {'+', "Private", "No "},          {'*', "Private", "Yes"},
      {'~', "To sysop", "No "},         {'`', "To sysop", "Yes"},
      {'%', "Password protected", "No "}, {'^', "Password protected", "Yes"},
      {'!', "Group password", "No "},   {'#', "Group password", "Yes"},
      {'$', "Group password, to all", "No "},
      {'v', "Public", "Yes"},  // a byte of no meaning: as before
  };
  std::vector<QwkMessage> messages;
  // The last case is a small "v", which is a message like any other; only the capital "V" marks a
  // vote record.
  for (const Case& c : cases) {
    QwkMessage m;
    m.status = c.status;
    messages.push_back(m);
  }
  const std::vector<BatchMessage> converted = Convert(messages);
  ASSERT_EQ(converted.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(converted[k].header[2].substr(50), cases[k].privacy) << cases[k].status;
    EXPECT_EQ(converted[k].header[3].substr(11, 3), cases[k].received) << cases[k].status;
  }
}

// Synchronet's vote and poll records (status "V") are passed over whole,
// whatever their length, and use up no message number.
TEST_F(MessageConversionTest, VoteRecordsAreNoMessages) {
  QwkMessage first, vote, ballot, last;
  first.subject = "First";
  vote.status = 'V';
  vote.conference = 2;
  ballot.status = 'V';
  ballot.text = std::string(200, 'x');  // a poll with text blocks: none read as a header
  // Byte 128 starts the second text block, and "*" is the status of a private message that was
  // read. If the walk took that block for a header, it would look like a genuine one.
  ballot.text[128] = '*';
  last.subject = "Last";
  last.conference = 2;
  const std::vector<BatchMessage> converted = Convert({first, vote, ballot, last});
  ASSERT_EQ(converted.size(), 2u);
  EXPECT_EQ(converted[0].header[2].substr(11, 5), "First");
  EXPECT_EQ(converted[1].header[2].substr(11, 4), "Last");
  EXPECT_EQ(converted[1].header[0].substr(50), "2");
  const std::vector<IndexRecord> index = Index();
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1].number, 2);
  EXPECT_EQ(index[1].area, 2);
  const std::string summary = ReadFile("SUMMARYQ.KOB");
  // Equal positions mean that the summary does not list the first message a second time.
  EXPECT_EQ(summary.find("Subj: First"), summary.rfind("Subj: First"));
  EXPECT_NE(summary.find("    2 Chat       From: Jane Doe"), std::string::npos) << summary;
}

// A conference name of up to 36 characters stands whole in the Group line,
// which ends within 79 columns; the summary keeps its column of 10.
TEST_F(MessageConversionTest, LongConferenceNamesInGroupLineAndSummary) {
  WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"4014", "DOVE-Net Synchronet Discussion"}}));
  QwkMessage m;
  m.conference = 4014;
  const std::vector<BatchMessage> converted = Convert({m});
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0].header[3],
            "Received:  No" + std::string(21, ' ') + "Group:  DOVE-Net Synchronet Discussion (4014)");
  EXPECT_EQ(converted[0].header[3].size(), 79u);
  EXPECT_NE(ReadFile("SUMMARYQ.KOB").find("    1 DOVE-Net S From: "), std::string::npos);
}

TEST_F(MessageConversionTest, MonthNames) {
  struct Case {
    const char* field;
    const char* name;
  } cases[] = {
      {"01", "Jan"}, {" 6", "Jun"}, {"06", "Jun"}, {"12", "Dec"}, {"13", "???"},
      {"00", "???"}, {"  ", "???"}, {"6 ", "???"}, {"x1", "???"}, {" 9", "Sep"},
  };
  for (const Case& c : cases) EXPECT_EQ(MonthName(c.field), c.name) << c.field;
}

TEST_F(MessageConversionTest, DateLineTakesDayMonthYearAndTime) {
  QwkMessage june, bad;
  june.date = " 6-15-93";
  june.time = "21:04";
  bad.date = "13-01-99";
  bad.time = "00:00";
  const std::vector<BatchMessage> converted = Convert({june, bad});
  ASSERT_EQ(converted.size(), 2u);
  EXPECT_EQ(converted[0].header[1].substr(36), "  Submitted:  15 Jun 93 21:04:00  ");
  EXPECT_EQ(converted[1].header[1].substr(36), "  Submitted:  01 ??? 99 00:00:00  ");
}

// Eleven records of 12 bytes take 132 bytes, 4 more than a block, so the file grows to 256 and the
// other 124 bytes are 1Ah. That filling is also what ends the list in `Index()`.
TEST_F(MessageConversionTest, ElevenMessagesFillTwoIndexBlocks) {
  std::vector<QwkMessage> messages(11);
  // Bodies of 0 to 300 letters, so the messages differ in length and an offset worked out from a
  // fixed size would miss.
  for (size_t k = 0; k < messages.size(); ++k) messages[k].text = Letters(k * 30) + "\xe3";
  const std::vector<BatchMessage> converted = Convert(messages);
  ASSERT_EQ(converted.size(), 11u);
  const std::string bytes = ReadFile("MAILQIDX.KOB");
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes.substr(132), std::string(124, '\x1a'));
  const std::vector<IndexRecord> index = Index();
  ASSERT_EQ(index.size(), 11u);
  // Each record points at its message's first header line.
  const std::string batch = ReadFile("BATQMAIL.KOB");
  // The separator with its CR LF is 15 bytes long and stands right before every header. This holds
  // for the first message too, where it closes the opening text.
  for (size_t k = 0; k < index.size(); ++k) {
    EXPECT_EQ(index[k].number, k + 1);
    EXPECT_EQ(batch.substr(index[k].offset, 50), converted[k].header[0].substr(0, 50)) << k;
    EXPECT_EQ(batch.substr(index[k].offset - 15, 15), "=-=-=-=-=-=-=\r\n") << k;
  }
}

// The fault line shows the field with its blanks dropped, " -2" as "-2" and "1 a" as "1a", and
// control bytes as hexadecimal in angle brackets. A field of nothing but blanks would leave the
// line without a value, so it reads "(blank)".
TEST_F(MessageConversionTest, LengthFieldThatIsNoNumberStopsTheRun) {
  struct Case {
    // A std::string, because the field of six zero bytes needs its length given.
    std::string field;
    const char* message;
  } cases[] = {
      {"x1", "Fault in length value: x1"},
      {" -2", "Fault in length value: -2"},
      {"1 a", "Fault in length value: 1a"},
      // The line always names what the field holds: a blank field, and the
      // control bytes of a field of zeros.
      {"      ", "Fault in length value: (blank)"},
      {std::string("\0\0\0\0\0\0", 6), "Fault in length value: <00><00><00><00><00><00>"},
      {"2\x1b", "Fault in length value: 2<1B>"},
  };
  for (const Case& c : cases) {
    // The sound message comes first: even with one message converted, a later bad length leaves no
    // packet.
    QwkMessage good, bad;
    bad.blocks = c.field;
    WriteFile("MESSAGES.DAT", MessagesDat({good, bad}));
    console_.clear();
    EXPECT_EQ(Run(), 0) << c.field;
    EXPECT_EQ(LastLine(), c.message) << c.field;
    ExpectNoOutputs();
  }
}

// The digit stands between blanks and still reads as 3. Were the length taken as 1, the body would
// be empty and the text would be read as the next header.
TEST_F(MessageConversionTest, BlanksInsideTheLengthFieldAreDropped) {
  QwkMessage m;
  m.text = std::string(200, 'x') + "\xe3";  // three blocks with the header
  m.blocks = " 3    ";
  std::vector<BatchMessage> converted = Convert({m});
  ASSERT_EQ(converted.size(), 1u);
  // Three lines because 200 characters wrap to 79, 79 and 42; that the message also has three
  // blocks is chance.
  EXPECT_EQ(converted[0].body.size(), 3u);
}

TEST_F(MessageConversionTest, FileEndingInsideAMessageBodyStopsTheRun) {
  QwkMessage m;
  m.text = "short\xe3";
  m.blocks = "3";  // one text block present, two announced
  WriteFile("MESSAGES.DAT", MessagesDat({m}));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LastLine(), "Premature end of file when reading QWK message body");
  ExpectNoOutputs();
  // A body block cut short counts the same.
  WriteFile("MESSAGES.DAT", MessagesDat({QwkMessage{}, QwkMessage{}}) + QwkMessageBlocks(m).substr(0, 200));
  console_.clear();
  // The cut leaves the header and 72 bytes of the first text block. The two whole messages before
  // it do not save the run.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LastLine(), "Premature end of file when reading QWK message body");
}

// Fewer than 128 bytes left over after a complete message are no fault, in contrast to a body
// block that a message's length announces and the file does not hold in full.
TEST_F(MessageConversionTest, BytesAfterTheLastWholeBlockAreNotRead) {
  WriteFile("MESSAGES.DAT", MessagesDat({QwkMessage{}}) + std::string(100, 'Z'));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Index().size(), 1u);
}

// `SetUp()` writes only the control file, so there is no MESSAGES.DAT to open. This is a refusal
// with exit code 0, not the disk error of a file that opens but is too short.
TEST_F(MessageConversionTest, MissingMessageFileIsRefused) {
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LastLine(), "Can't open MESSAGES.DAT");
  ExpectNoOutputs();
}

// Not even the first block can be read from these files, which is a different failure from a
// damaged message: exit code 100 in place of 0, a line on the console and a report on stderr that
// names the code.
TEST_F(MessageConversionTest, MessageFileShorterThanABlockIsADiskReadError) {
  for (size_t size : {0, 1, 127}) {
    WriteFile("MESSAGES.DAT", std::string(size, ' '));
    console_.clear();
    testing::internal::CaptureStderr();
    // EXPECT, so that the test always goes on to fetch the captured stderr; a capture left open
    // would make the next `CaptureStderr()` abort.
    EXPECT_EQ(Run(), 100) << size;
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastLine(), "Disk read error") << size;
    EXPECT_NE(report.find("100"), std::string::npos) << report;
    ExpectNoOutputs();
  }
}

}  // namespace
