// Importing the prepared message: the transcript, the stored record and
// text byte by byte, the questions, and every refusal.
#include <sys/stat.h>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/locale_charset.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/prepared_import.h"
#include "tests/composing/composing_fixture.h"

namespace {

// Drives ImportPreparedMessage() from end to end: a test writes EDIT.VMB with header lines and
// text, queues the keys that answer the questions, runs the import, then compares the screen
// transcript, the stored record and the stored text. The fixture opens the reply store and sets up
// seven areas whose access bytes decide which questions come up. Keys must be queued before the
// import that reads them, and the output cleared between imports when one transcript is examined
// alone. An import leaves EDIT.VMB in place, so several tests import the same message again under
// other settings.
const std::string kIntro = "\r\nReading prepared message...\r\n\r\n";

class ImportTest : public ComposingTest {
 protected:
  void SetUp() override {
    ComposingTest::SetUp();
    // The last argument is the access byte: 0x01 allows private messages, 0x02 public ones, 0x10
    // an alias (in the netmail area, the crash flag), and 0x40 requires an alias. So 0x13 is 0x10
    // + 0x02 + 0x01. The first argument must match the position in g_areas, since tests reach the
    // netmail area as g_areas[6].
    AddArea(0, "Local", "LOCAL", 0x03);
    AddArea(1, "Fidonet Chat", "FIDOCHAT", 0x13);  // private, public, alias allowed
    AddArea(2, "Announce", "ANNOUNCE", 0x00);      // read-only
    AddArea(3, "Alias Only", "ALIASONLY", 0x42);   // public, alias required
    AddArea(4, "Private", "PRIV", 0x01);
    AddArea(5, "Public", "PUB", 0x02);
    AddArea(6, "NETMAIL", "NETMAIL", 0x13);        // crash allowed
    OpenReplyFile();
  }

  // The one-second pause after a notice.
  static void ExpectOnePause() {
    // The lower bound shows that the pause took place, the upper one that it took place once, as
    // two would add up to 2000 ms. The total runs from the last ResetSleptMilliseconds(), so reset
    // it before the import to be measured.
    EXPECT_GE(SleptMilliseconds(), 1000u);
    EXPECT_LT(SleptMilliseconds(), 1100u);
  }

  // Imports and checks that nothing was stored.
  void ExpectJunked(const std::string& transcript) {
    // Output and slept time are reset so that both belong to this import alone. The checks below
    // expect a store with no replies and no M012FA6B.VMB, so a test must call this before it
    // stores anything.
    ClearOutput();
    ResetSleptMilliseconds();
    ImportPreparedMessage(CurrentComposingContext());
    EXPECT_EQ(Output(), transcript);
    EXPECT_EQ(ReplyCount(), 0);
    EXPECT_FALSE(FileExists("M012FA6B.VMB"));
    ExpectOnePause();
    // A refused message stays where the editor left it, so its text is not lost with the refusal.
    EXPECT_TRUE(FileExists("EDIT.VMB"));
  }
};

TEST_F(ImportTest, AnAreaMessageIsStoredWithEveryField) {
  g_settings.sign[1] = "First sig";
  g_settings.sign[2] = "Second sig";
  // The quotes are two lines of 5 characters, the answer has 9: 10 of 19 is 52.6, shown as 53%.
  // Line ends are not counted; with them it would be 14 of 25, or 56%.
  WriteEdit({"To: jane doe", "Subject: Hello there", "Area: Fidonet Chat", "", "JS> a",
             "JS> b", "my answer"});
  // One key for each question in the order asked: y for private, 2 for the signature line. Access
  // 0x13 would allow an alias too, but the transcript shows no such question here.
  Keys("y2");
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(Output(), kIntro +
                          "To: jane doe\r\n"
                          "Subject: Hello there\r\n"
                          "Area: Fidonet Chat\r\n"
                          "AREA:FIDOCHAT\r\n"
                          "\r\n"
                          " 53% Quotes in message\r\n"
                          "Is this message private? y\r\n"
                          "\r\n"
                          "1.. First sig\r\n"
                          "2.. Second sig\r\n"
                          "\r\n"
                          "Choose signature line [1-2] or none [0] : 2\r\n");
  ASSERT_EQ(ReplyCount(), 1);
  ReplyRecord expected;
  expected.to = "Jane Doe";
  expected.subject = "Hello there";
  expected.date = "05 Mar 96  14:07:09";
  // The serial is the clock in seconds since 1970, in hex: 0x313c4a8d is 826034829, which is 5
  // March 1996 14:07:09.
  expected.serial = "313c4a8d";
  // In an area message the address fields are used differently: zone -1 marks it as no netmail,
  // and node holds the number of the chosen signature line, here 2.
  expected.zone = -1;
  expected.net = 0;
  expected.node = 2;
  expected.point = 1;
  expected.flags = 0x0001;
  expected.text_stem = "M012FA6B";
  expected.destination = "FIDOCHAT";
  expected.area = 1;
  // The first 192 bytes are record zero, which is no message, so the comparison starts at the
  // first real record.
  EXPECT_EQ(ReadFile("M002FA6B.VMB").substr(192), EncodeReplyRecord(expected));
  EXPECT_EQ(ReadFile("M012FA6B.VMB"), "JS> a\r\nJS> b\r\nmy answer\r\n");
  // The import only reads the prepared message: its header lines and the spelling "jane doe" are
  // unchanged, although the record holds "Jane Doe".
  EXPECT_EQ(ReadFile("EDIT.VMB"), Lines({"To: jane doe", "Subject: Hello there",
                                         "Area: Fidonet Chat", "", "JS> a", "JS> b",
                                         "my answer"}));
}

TEST_F(ImportTest, QwkModeStoresTheShortDateForm) {
  g_user.qwk = true;
  WriteEdit({"To: x", "Subject: s", "Area: Local", "", "text"});
  Keys("n");
  ImportPreparedMessage(CurrentComposingContext());
  ASSERT_EQ(ReplyCount(), 1);
  // Month, day and two-digit year run straight into hours and minutes, with no blank between: 8 +
  // 5 = 13 characters and no seconds.
  EXPECT_EQ(Stored(1).date, "03-05-9614:07");

  // The year 2001 checks that the two-digit year keeps its leading zero, as "01". EDIT.VMB is
  // still there, so only the answer to the private question has to be queued again.
  SetClock(2001, 12, 24, 9, 5, 3);
  Keys("n");
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(Stored(2).date, "12-24-0109:05");
  // The date form follows the setting at the moment of the import, so one store can hold both
  // forms.
  g_user.qwk = false;
  Keys("n");
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(Stored(3).date, "24 Dec 01  09:05:03");
  // 0x3c26efbf is 24 December 2001 09:05:03 in seconds since 1970. The next import finds the clock
  // unchanged and takes the number after it.
  EXPECT_EQ(Stored(2).serial, "3c26efbf");
  EXPECT_EQ(Stored(3).serial, "3c26efc0");  // the same second as message 2
}

TEST_F(ImportTest, MessagesStoredInTheSameSecondGetDistinctSerials) {
  for (int i = 0; i < 3; ++i) {
    WriteEdit({"To: x", "Subject: s", "Area: Local", "", "text"});
    Keys("n");
    ImportPreparedMessage(CurrentComposingContext());
  }
  ASSERT_EQ(ReplyCount(), 3);
  // The clock stands still between the three imports, so the time alone would give the same serial
  // three times. Each later message takes the previous serial plus one: 8d, 8e, 8f.
  EXPECT_EQ(Stored(1).serial, "313c4a8d");
  EXPECT_EQ(Stored(2).serial, "313c4a8e");
  EXPECT_EQ(Stored(3).serial, "313c4a8f");
  // Storing does not change the record being filled while the others are read.
  EXPECT_EQ(Stored(3).text_stem, "M032FA6B");
  // The two digits after the M count the stored texts, so the third one is M03 followed by the
  // part made from the user's address.
  EXPECT_EQ(ReadFile("M032FA6B.VMB"), "text\r\n");
}

TEST_F(ImportTest, NetmailStoresTheParsedAddress) {
  // Each row gives the address as typed, the text kept as destination, and the four numbers. The
  // user's zone is 2: it is filled in when missing ("250/107.3" gives zone 2) and left out of the
  // destination when typed ("2:250/107" becomes "250/107"). A point of 0 is dropped as well, so
  // "3:100/1.0" becomes "3:100/1".
  struct Case {
    const char* at;
    const char* destination;
    int16_t zone, net, node, point;
  } cases[] = {
      {"At: 1:234/56", "1:234/56", 1, 234, 56, 0},
      {"At: 250/107.3", "250/107.3", 2, 250, 107, 3},
      {"At: 2:250/107", "250/107", 2, 250, 107, 0},
      {"At: 3:100/1.0", "3:100/1", 3, 100, 1, 0},
  };
  uint16_t k = 0;
  for (const Case& c : cases) {
    WriteEdit({"To: joe bloggs", "Subject: Netmail", c.at, "", "hello"});
    // Netmail asks two questions here, private and then crash, so each import needs two keys.
    Keys("nn");
    // Cleared on every round, so that the comparison after the loop sees the transcript of the
    // last case only.
    ClearOutput();
    ImportPreparedMessage(CurrentComposingContext());
    // The message count goes up by one with each case. This is an ASSERT because Stored(k) has
    // nothing to read if the import was refused.
    ASSERT_EQ(ReplyCount(), ++k) << c.at;
    ReplyRecord r = Stored(k);
    EXPECT_EQ(r.to, "Joe Bloggs");
    EXPECT_EQ(r.destination, c.destination);
    EXPECT_EQ(r.zone, c.zone);
    EXPECT_EQ(r.net, c.net);
    EXPECT_EQ(r.node, c.node);
    EXPECT_EQ(r.point, c.point);
    // Area 255 marks netmail, which belongs to no numbered area. Flag 0x0080 says the same, and
    // stands alone here because both questions were answered n.
    EXPECT_EQ(r.area, 255);
    EXPECT_EQ(r.flags, 0x0080);
  }
  EXPECT_EQ(Output(), kIntro +
                          "To: joe bloggs\r\n"
                          "Subject: Netmail\r\n"
                          "At: 3:100/1.0\r\n"
                          "\r\n"
                          "  0% Quotes in message\r\n"
                          "Is this message private? n\r\n"
                          "Set crash flag? n\r\n");
}

TEST_F(ImportTest, NetmailFlagsComeFromTheQuestions) {
  WriteEdit({"To: joe", "Subject: s", "At: 250/107", "", "hello"});
  Keys("yy");
  ImportPreparedMessage(CurrentComposingContext());
  // 0x0083 is 0x0080 for netmail, 0x0002 for crash and 0x0001 for private.
  EXPECT_EQ(Stored(1).flags, 0x0083);

  // Without bit 4 in the netmail area there is no crash question.
  g_areas[6].access = 0x03;
  Keys("y");
  ClearOutput();
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(Stored(2).flags, 0x0081);
  EXPECT_EQ(Output().find("crash"), std::string::npos);
}

// With only 0x01 or only 0x02 in the access byte the private flag is settled without asking; with
// both the user is asked. The alias question needs bit 0x10 and a user who has an alias, while
// 0x40 sets the alias flag 0x0004 without a question.
TEST_F(ImportTest, PrivateAndAliasFollowTheAccessByte) {
  struct Case {
    const char* area;
    const char* alias;
    // The order of the keys shows the order of the questions: with "ny" the n goes to private and
    // the y to the alias, giving 0x0004, while "yn" gives 0x0001.
    const char* keys;
    uint16_t flags;
    const char* asked;  // the questions, in order
  } cases[] = {
      {"Area: Private", "", "", 0x0001, ""},
      {"Area: Public", "", "", 0x0000, ""},
      {"Area: Local", "", "y", 0x0001, "P"},
      {"Area: Fidonet Chat", "", "n", 0x0000, "P"},
      {"Area: Fidonet Chat", "Johnny", "ny", 0x0004, "PA"},
      {"Area: Fidonet Chat", "Johnny", "yn", 0x0001, "PA"},
      {"Area: Alias Only", "Johnny", "", 0x0004, ""},
      {"Area: Public", "Johnny", "", 0x0000, ""},  // bit 4 clear: no alias question
  };
  uint16_t k = 0;
  for (const Case& c : cases) {
    // The alias must be set before the import; the rows with an empty one show that bit 0x10 alone
    // does not bring up the question.
    g_user.alias = c.alias;
    WriteEdit({"To: x", "Subject: s", c.area, "", "text"});
    Keys(c.keys);
    ClearOutput();
    ImportPreparedMessage(CurrentComposingContext());
    ASSERT_EQ(ReplyCount(), ++k) << c.area << " " << c.alias;
    EXPECT_EQ(Stored(k).flags, c.flags) << c.area << " " << c.alias;
    std::string asked;
    if (Output().find("Is this message private? ") != std::string::npos) asked += "P";
    if (Output().find("Use your alias? ") != std::string::npos) asked += "A";
    EXPECT_EQ(asked, c.asked) << c.area << " " << c.alias;
  }
}

TEST_F(ImportTest, SignatureChoice) {
  // Each row gives the number of signature lines set, the key pressed and the value expected in
  // the node field. A digit is stored as typed, even above the range offered (7 with two lines
  // stores 7); a key that is no digit stores 0.
  struct Case {
    int lines;
    const char* key;
    int16_t node;
  } cases[] = {{0, "", 0}, {2, "7", 7}, {2, "1", 1}, {2, "0", 0}, {2, "x", 0}, {9, "9", 9}};
  uint16_t k = 0;
  for (const Case& c : cases) {
    // Signature lines are numbered from 1 to 9. All nine are written on each round, so that none
    // is left from the case before.
    for (int i = 1; i <= 9; ++i) g_settings.sign[i] = i <= c.lines ? "Sig " + std::to_string(i) : "";
    // A public-only area asks no private question, so the first key goes to the signature prompt.
    WriteEdit({"To: x", "Subject: s", "Area: Public", "", "text"});
    Keys(c.key);
    ClearOutput();
    ImportPreparedMessage(CurrentComposingContext());
    ASSERT_EQ(ReplyCount(), ++k);
    EXPECT_EQ(Stored(k).node, c.node) << c.lines << " " << c.key;
    // Without signature lines there is no prompt, and no key is read for it.
    bool prompted = Output().find("Choose signature line") != std::string::npos;
    EXPECT_EQ(prompted, c.lines > 0);
  }
  // A gap ends the list: only the lines before it are offered.
  for (int i = 1; i <= 9; ++i) g_settings.sign[i] = "";
  g_settings.sign[1] = "One";
  g_settings.sign[3] = "Three";
  Keys("3");
  ClearOutput();
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_NE(Output().find("\r\n1.. One\r\n\r\nChoose signature line [1-1] or none [0] : 3\r\n"),
            std::string::npos);
  EXPECT_EQ(Stored(ReplyCount()).node, 3);
}

TEST_F(ImportTest, TextIsCopiedFromItsFirstNonEmptyLine) {
  // The first empty line ends the headers and the second is skipped. A line of three blanks is not
  // empty, so the text begins there, and the empty lines after it are kept.
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "", "   ", "", "text", "", "end"});
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(StoredText(1), Lines({"   ", "", "text", "", "end"}));
}

TEST_F(ImportTest, LongLinesAreSplitAfterTheirLastEarlyBlank) {
  // A long line is broken after the last blank in its early part, and that blank stays at the end
  // of the first piece. Blanks at columns 10, 30 and 31 count; one at column 1 or 41 does not, and
  // such a line is stored whole, as is one with no blank.
  const std::string no_blank(100, 'x');
  const std::string blank_at_30 = std::string(29, 'a') + " " + std::string(70, 'b');
  const std::string blank_at_1 = " " + std::string(85, 'c');
  const std::string blank_at_41 = std::string(40, 'd') + " " + std::string(50, 'e');
  // With blanks at columns 10 and 31 the break comes after 31, so the pieces are 31 and 60
  // characters long.
  const std::string two_blanks = std::string(9, 'f') + " " + std::string(20, 'g') + " " +
                                 std::string(60, 'h');
  // 20 + 1 + 58 is 79 characters, which still counts as short: the line stays whole although its
  // blank at column 21 could serve for a break.
  const std::string just_79 = std::string(20, 'i') + " " + std::string(58, 'j');
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", no_blank, blank_at_30, blank_at_1,
             blank_at_41, two_blanks, just_79});
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(StoredText(1),
            Lines({no_blank, std::string(29, 'a') + " ", std::string(70, 'b'), blank_at_1,
                   blank_at_41, std::string(9, 'f') + " " + std::string(20, 'g') + " ",
                   std::string(60, 'h'), just_79}));
}

TEST_F(ImportTest, TabsAreExpandedAndEightBitBytesFollowTheSetting) {
  // A tab moves to the next multiple of 8 columns: at the start of a line it becomes 8 blanks,
  // after "ab" only 6.
  WriteFile("EDIT.VMB", Lines({"To: x", "Subject: s", "Area: Public", "", "\tindented",
                               "ab\tcd", "caf\xE9"}));
  ImportPreparedMessage(CurrentComposingContext());
  // Without 8BIT the byte E9 is left out and nothing takes its place, so "caf" is all that
  // remains. The second import reads the same file with the setting on and keeps the byte.
  EXPECT_EQ(StoredText(1), Lines({"        indented", "ab      cd", "caf"}));
  g_settings.eight_bit = true;
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(StoredText(2), Lines({"        indented", "ab      cd", "caf\xE9"}));
}

TEST_F(ImportTest, AUtf8EditorsTextComesBackInCp437AndLossesAreTold) {
  // The terminal's character set decides how the editor's bytes are read:
  // UTF-8 ones become CP 437, so do those of another character set, and
  // text that is UTF-8 is read as UTF-8 whatever the locale says; without
  // 8BIT the 8-bit characters are left out, with a line that says how many
  // and how to keep them.
  struct Case {
    // Used by SCOPED_TRACE to name the row in a failure message.
    const char* what;
    const char* codeset;  // the terminal's character set
    bool eight_bit;
    // The bytes as the editor saved them. One literal is broken before "fine" because f is a hex
    // digit: the compiler would otherwise read \x98f as one escape.
    std::string typed;
    // The CP 437 bytes expected: A4 and 82 are the n with tilde and the e with acute, FE the small
    // square. The Latin-1 row also types an A4, but there it is the currency sign, which CP 437
    // lacks, so it ends as "?".
    std::string stored;
    // Counts are in characters, not bytes: two accented letters take four bytes in UTF-8 and are
    // told as 2. The euro sign becomes "EUR" and the emoji "?", hence 2 changed, 1 of them to "?".
    // The typography row has four curly quotes, an apostrophe, a dash and dots, which make 7 only
    // because the closing quote and the apostrophe are one character used twice.
    std::string told;  // the lines about losses ("" when none)
  } cases[] = {
      {"UTF-8 kept", "UTF-8", true, "Se\xC3\xB1or caf\xC3\xA9.", "Se\xA4or caf\x82.", ""},
      {"UTF-8 without 8BIT", "UTF-8", false, "Se\xC3\xB1or caf\xC3\xA9.", "Seor caf.",
       "2 characters left out: 8BIT in DEFAULTS.VMB keeps accented letters\r\n"},
      // Characters CP 437 lacks take their plain forms; "?" only where
      // there is none (the emoji).
      {"no CP 437 form", "UTF-8", true, "5 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x96\xA0",
       "5 EUR ? \xFE", "2 characters with no CP 437 form changed to plain text (1 to \"?\")\r\n"},
      {"typography", "UTF-8", true,
       "\xE2\x80\x9CSo\xE2\x80\x9D \xE2\x80\x94 it\xE2\x80\x99s \xE2\x80\x98" "fine\xE2\x80\x99\xE2\x80\xA6",
       "\"So\" -- it's 'fine'...", "7 characters with no CP 437 form changed to plain text\r\n"},
      {"not UTF-8: taken as CP 437", "UTF-8", true, "caf\x82 \xC3", "caf\x82 \xC3", ""},
      {"a CP 437 terminal: bytes as they stand", "IBM437", true, "caf\x82 \xC4", "caf\x82 \xC4", ""},
      {"a CP 437 terminal without 8BIT", "IBM437", false, "caf\xE9 \xE9", "caf ",
       "2 characters left out: 8BIT in DEFAULTS.VMB keeps accented letters\r\n"},
      {"a Latin-1 terminal", "ISO-8859-1", true, "Se\xF1or caf\xE9 \xA4", "Se\xA4or caf\x82 ?",
       "1 character with no CP 437 form changed to plain text (1 to \"?\")\r\n"},
      {"UTF-8 text under another locale is read as UTF-8", "ISO-8859-1", true,
       "Se\xC3\xB1or caf\xC3\xA9", "Se\xA4or caf\x82", ""},
      {"... under a CP 437 one too", "IBM437", true, "Se\xC3\xB1or", "Se\xA4or", ""},
  };
  uint16_t stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetTerminalCodesetForTests(c.codeset);
    g_settings.eight_bit = c.eight_bit;
    WriteEdit({"To: x", "Subject: s", "Area: Public", "", c.typed});
    ClearOutput();
    ImportPreparedMessage(CurrentComposingContext());
    ASSERT_EQ(ReplyCount(), ++stored);
    EXPECT_EQ(StoredText(stored), Lines({c.stored}));
    // The lines about losses stand between the empty line that ends the headers and the line with
    // the quote share, so they are cut out by those two marks.
    const std::string header_end = "AREA:PUB\r\n\r\n";
    const size_t share = Output().find("% Quotes in message");
    ASSERT_NE(share, std::string::npos) << Output();
    const size_t told_at = Output().find(header_end) + header_end.size();
    // The percentage fills three columns before the "%", so the line starts at share - 3. With
    // nothing lost this equals told_at and the piece is empty.
    EXPECT_EQ(Output().substr(told_at, share - 3 - told_at), c.told) << Output();
  }
}

// The share is the characters in quote lines over the characters of text, rounded. A quote needs
// its ">" within the first 10 columns. Kludges (01h), lines made by the program (02h) and "In a
// message to ... wrote:" lines count on neither side.
TEST_F(ImportTest, QuoteShareCountsQuotesHeadersAndKludges) {
  struct Case {
    std::vector<std::string> text;
    // Worked values: 5 of 14 is 36%, 25 of 26 is 96%, and 5 of 7 is 71%. Were the 8-character
    // kludge line in the last row counted as a quote, that share would come to 13 of 7.
    const char* share;  // "" when junked for lack of text
  } cases[] = {
      {{"JS> a", "JS> b", "my answer"}, " 53"},
      {{"\x01REPLY: 2:250/107 1234abcd", "\x02In a message to X wrote:", "", "JS> a",
        "my answer"},
       " 36"},
      {{"In a message to Jane Doe <05 Mar 96 14:07> John Smith wrote:", "new"}, "  0"},
      {{"          > not a quote (11th)", "x"}, "  0"},
      {{"         > a quote (10th)", "x"}, " 96"},
      {{"answer", std::string(90, '>')}, "  0"},  // long lines never count as quotes
      // Lines that are no text (made by the program, kludges) are no
      // quotes either, so the share stays within 100%.
      {{"\x02JS> a line the program made", "ok"}, "  0"},
      {{"\x01>kludge", "JS> a", "ok"}, " 71"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"To: x", "Subject: s", "Area: Public", ""};
    lines.insert(lines.end(), c.text.begin(), c.text.end());
    WriteEdit(lines);
    ClearOutput();
    ImportPreparedMessage(CurrentComposingContext());
    // The line break before the number and the padding to three columns are part of the match, so
    // "  0" cannot be found inside a larger number.
    EXPECT_NE(Output().find(std::string("\r\n") + c.share + "% Quotes in message\r\n"),
              std::string::npos)
        << c.share << Output();
  }
}

// A header needs its exact name, a colon and a blank; "To:jane" and "subject: s" both fail. The
// wrong line is shown with a "*" before it, and the remaining headers are still shown, so a file
// with just one line gives two empty starred ones. No keys are queued, as these refusals come
// before the questions.
TEST_F(ImportTest, RefusedHeadersStoreNothing) {
  struct Case {
    std::vector<std::string> edit;
    std::string transcript;  // after the intro lines
  } cases[] = {
      {{"To:jane", "Subject: s", "Area: Local", "", "text"},
       "*To:jane\r\nSubject: s\r\nArea: Local\r\n\r\n"},
      {{"To: jane", "subject: s", "Area: Local", "", "text"},
       "To: jane\r\n*subject: s\r\nArea: Local\r\n\r\n"},
      {{"To: jane", "Subject: s", "Area:Local", "", "text"},
       "To: jane\r\nSubject: s\r\n*Area:Local\r\n\r\n"},
      {{"To: jane"}, "To: jane\r\n*\r\n*\r\n\r\n"},
      {{"To: jane", "Subject: s", "At: 250", "", "text"},
       "To: jane\r\nSubject: s\r\nAt: 250\r\nBad address\r\n\r\n"},
      {{"To: jane", "Subject: s", "At: 250/", "", "text"},
       "To: jane\r\nSubject: s\r\nAt: 250/\r\nBad address\r\n\r\n"},
      {{"To: jane", "Subject: s", "Area: 99", "", "text"},
       "To: jane\r\nSubject: s\r\nArea: 99\r\nUnknown area\r\n\r\n"},
      {{"To: jane", "Subject: s", "Area: Announce", "", "text"},
       "To: jane\r\nSubject: s\r\nArea: Announce\r\nAREA:ANNOUNCE\r\nRead only area\r\n\r\n"},
  };
  for (const Case& c : cases) {
    WriteEdit(c.edit);
    ExpectJunked(kIntro + c.transcript + "Error in message format\r\nJunking message\r\n");
  }
}

TEST_F(ImportTest, NetmailNeedsANetmailArea) {
  // The netmail area was added last, so pop_back() removes it. The flag is kept apart from the
  // list and has to be cleared with it.
  g_areas.pop_back();
  g_netmail_present = false;
  WriteEdit({"To: jane", "Subject: s", "At: 250/107", "", "text"});
  ExpectJunked(kIntro +
               "To: jane\r\nSubject: s\r\nAt: 250/107\r\n\r\n"
               "You do not have netmail priviledges.\r\n"
               "Error in message format\r\nJunking message\r\n");
}

TEST_F(ImportTest, AnAreaThatRequiresAnAliasRefusesAUserWithout) {
  // "aliasonly" matches the area's tag ALIASONLY in any case, where other tests give the
  // descriptive name. 0x42 requires an alias and the user has none, so the message is refused
  // before any question.
  WriteEdit({"To: jane", "Subject: s", "Area: aliasonly", "", "text"});
  ExpectJunked(kIntro +
               "To: jane\r\nSubject: s\r\nArea: aliasonly\r\nAREA:ALIASONLY\r\n\r\n"
               "You must have an alias to post in this area.\r\nJunking message\r\n");
  // The same for netmail when the netmail area requires it.
  g_areas[6].access = 0x43;
  WriteEdit({"To: jane", "Subject: s", "At: 250/107", "", "text"});
  ExpectJunked(kIntro +
               "To: jane\r\nSubject: s\r\nAt: 250/107\r\n\r\n"
               "You must have an alias to post in this area.\r\nJunking message\r\n");
}

TEST_F(ImportTest, EmptyTextsAndAllQuoteTextsAreJunked) {
  const std::string head = "To: x\r\nSubject: s\r\nArea: Public\r\nAREA:PUB\r\n\r\n";
  // Three ways to have no text: empty lines only, a quote header only, and a kludge only. They end
  // before the quote share is worked out, so no percentage is shown.
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "", ""});
  ExpectJunked(kIntro + head + "No text in message... junking\r\n");
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "In a message to Jane wrote:"});
  ExpectJunked(kIntro + head + "No text in message... junking\r\n");
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "\x01REPLY: 2:250/107 1"});
  ExpectJunked(kIntro + head + "No text in message... junking\r\n");
  // The empty line between the quotes adds no characters, so the share is 10 of 10.
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "JS> a", "", "JS> b"});
  ExpectJunked(kIntro + head + "100% Quotes in message\r\nMessage all quote... junking\r\n");
}

TEST_F(ImportTest, AMissingPreparedMessageIsSkippedSilently) {
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(Output(), kIntro);
  EXPECT_EQ(ReplyCount(), 0);
}

TEST_F(ImportTest, FastDriveNamesTheDirectoryOfThePreparedMessage) {
  // EDIT.VMB is written only inside the work directory, so a stored reply proves that it was read
  // from there. The setting carries its own trailing slash.
  ASSERT_EQ(mkdir("work", 0700), 0);
  g_settings.fast_drive = "work/";
  WriteFile("work/EDIT.VMB", Lines({"To: x", "Subject: s", "Area: Public", "", "text"}));
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(ReplyCount(), 1);
  EXPECT_EQ(StoredText(1), "text\r\n");
}

TEST_F(ImportTest, TooManyStoredRepliesKeepsThePreparedMessage) {
  static const char kHex[] = "0123456789ABCDEF";
  // Takes the text names M01 to MFF, the number written as two hex digits: 18 gives M122FA6B.VMB.
  // 00 is left out because M002FA6B.VMB is the store itself. Files alone are enough to use up the
  // names, with no records behind them.
  for (int c = 1; c <= 255; ++c) {
    WriteFile(std::string("M") + kHex[c >> 4] + kHex[c & 15] + "2FA6B.VMB", "x");
  }
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "text"});
  ResetSleptMilliseconds();
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(Output(), kIntro + "To: x\r\nSubject: s\r\nArea: Public\r\nAREA:PUB\r\n\r\n" +
                          "Too many replies stored. Pack them first.\r\n");
  EXPECT_EQ(ReplyCount(), 0);
  // No existing text is overwritten when the names run out, and EDIT.VMB stays for another import
  // once there is room.
  EXPECT_EQ(ReadFile("M012FA6B.VMB"), "x");
  EXPECT_EQ(ReadFile("EDIT.VMB"), Lines({"To: x", "Subject: s", "Area: Public", "", "text"}));
  ExpectOnePause();
}

TEST_F(ImportTest, ReplyTextsAreReadableByTheirOwnerOnly) {
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "text"});
  ImportPreparedMessage(CurrentComposingContext());
  struct stat st;
  ASSERT_EQ(stat("M012FA6B.VMB", &st), 0);
  // The mask 077 covers all permissions of group and others, each of which must be off.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(ImportTest, AFullDiskLeavesNoHalfWrittenReply) {
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "one", "two", "three"});
  // The fault is set after WriteEdit() so that writing the prepared message cannot use it up. The
  // second write from here on fails with error 101, when the text has already been started.
  InjectFault(FaultKind::kWrite, 2, 101);
  EXPECT_EQ(RunCaught([] { ImportPreparedMessage(CurrentComposingContext()); }), 101);
  ClearFaults();
  // The text file that was begun is removed again and no record is added, so neither is left
  // without the other.
  EXPECT_FALSE(FileExists("M012FA6B.VMB"));
  EXPECT_EQ(ReplyCount(), 0);
  EXPECT_TRUE(FileExists("EDIT.VMB"));
}

// The subject is cut to its field; the addressee is kept whole up to the
// longest the packet carries and refused beyond it, with the reason.  In
// a QWK packet one longer than the record's 36 characters stands whole in
// the text's first line (marked 03h), which is no text of the message.
TEST_F(ImportTest, TheSubjectIsCutAndTheAddresseeKeptWholeOrRefused) {
  // Outside QWK the limit is 35 characters, one less than the record field holds. This case comes
  // first because ExpectJunked() needs a store without replies.
  WriteEdit({"To: " + std::string(36, 'n'), "Subject: s", "Area: Public", "", "text"});
  ExpectJunked("\r\nReading prepared message...\r\n\r\nTo: " + std::string(36, 'n') +
               "\r\nSubject: s\r\nArea: Public\r\nAREA:PUB\r\nAddressee longer than 35 characters\r\n\r\n"
               "Error in message format\r\nJunking message\r\n");
  WriteEdit({"To: " + std::string(35, 'n'), "Subject: " + std::string(80, 's'), "Area: Public", "", "text"});
  ImportPreparedMessage(CurrentComposingContext());
  ReplyRecord r = Stored(1);
  // At 35 characters the name is kept whole, with its first letter made a capital. The subject is
  // cut from 80 to 72 characters without a refusal.
  EXPECT_EQ(r.to, "N" + std::string(34, 'n'));
  EXPECT_EQ(r.subject, std::string(72, 's'));
  EXPECT_EQ(StoredText(1), Lines({"text"}));
  // A QWK packet: 72 characters, an Internet address kept as written.
  g_user.qwk = true;
  const std::string address = "john.smith.longname@example-university.edu.and.a.much.longer.domains.org";
  ASSERT_EQ(address.size(), 72u);
  WriteEdit({"To: " + address, "Subject: s", "Area: Public", "", "text"});
  ImportPreparedMessage(CurrentComposingContext());
  r = Stored(2);
  EXPECT_EQ(r.to, address.substr(0, 36));
  // The record field keeps the first 36 of the 72 characters, and the 03h line at the head of the
  // text carries all of them. The address gets no capital letter, unlike a plain name.
  EXPECT_EQ(StoredText(2), Lines({"\x03" + address, "text"}));
  EXPECT_NE(Output().find("% Quotes"), std::string::npos);
  // With 73 characters the QWK limit is passed as well, and the count stays at 2.
  WriteEdit({"To: " + address + "x", "Subject: s", "Area: Public", "", "text"});
  ClearOutput();
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_NE(Output().find("Addressee longer than 72 characters\r\n"), std::string::npos) << Output();
  EXPECT_EQ(ReplyCount(), 2);
}

}  // namespace
