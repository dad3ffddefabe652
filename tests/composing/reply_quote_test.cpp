// Replies: the quote header, the quoting rules line by line, and the
// prepared message a reply hands to the editor, read from a real batch file.
#include "platform/locale_charset.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/reply_quote.h"
#include "reader/packet_loading.h"
#include "reader/reader_reset.h"
#include "tests/composing/composing_fixture.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"

namespace {

using LineList = std::vector<std::string>;

// --- The quote header -------------------------------------------------------

TEST(QuoteHeader, TemplateCodesAreFilledIn) {
  const std::string to = "Jane Doe", date = "05 Mar 96 14:07", subject = "Lunch";
  // The codes work in either case. $1 is the first word of the sender and $2 the last, so "John Q
  // Public" gives John and Public, and a one-word name leaves $2 empty. $$ writes one dollar sign.
  // An unknown code goes out together with its character: "a$xb$9c$ d" loses $x, $9 and the dollar
  // with its blank, leaving "abcd". A lone $ at the end disappears.
  struct Case {
    const char* intro;
    const char* from;
    // The result opens with 02h, and $/ ends the line with CR LF and puts another 02h on the next.
    // Some literals are split after "\x02" because a following a-f would be read as more digits of
    // the hex escape.
    std::string line;
  } cases[] = {
      {"In a message to $t <$d> $f wrote:", "John Smith",
       "\x02In a message to Jane Doe <05 Mar 96 14:07> John Smith wrote:"},
      {"$1 wrote on $d:", "Joe", "\x02Joe wrote on 05 Mar 96 14:07:"},
      {"[$1|$2]", "Joe", "\x02[Joe|]"},
      {"[$1|$2]", "John Q Public", "\x02[John|Public]"},
      {"[$1|$2]", "  John   Smith ", "\x02[John|Smith]"},
      {"$T/$F/$D/$S", "John Smith", "\x02Jane Doe/John Smith/05 Mar 96 14:07/Lunch"},
      {"re $s", "x", "\x02re Lunch"},
      {"one$/two", "x", "\x02one\r\n\x02two"},
      {"$$1 costs 100$$", "x", "\x02$1 costs 100$"},
      {"a$xb$9c$ d", "x", "\x02" "abcd"},
      {"ends in $", "x", "\x02" "ends in "},
      {"", "x", "\x02"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandQuoteHeader(c.intro, to, c.from, date, subject), c.line) << c.intro;
  }
  // The full expansion would be 1 + 100 + 4 * 72 = 389 characters. The result is cut to 255 with
  // the leading 02h counted, which leaves 154 of the s characters: two whole subjects and ten
  // characters of the third.
  std::string long_intro(100, 'a');
  EXPECT_EQ(ExpandQuoteHeader(long_intro + "$s$s$s$s", to, "x", date, std::string(72, 's')),
            ("\x02" + long_intro + std::string(288, 's')).substr(0, 255));
}

// Initials are the first letters of the first two words, so a middle name counts and "Mary Ann
// Jones" gives MA, unlike $2, which takes the last word. A single word gives its first two
// characters with their case kept, or fewer if it has fewer.
TEST(QuoteHeader, InitialsComeFromTheFromName) {
  EXPECT_EQ(QuoteInitials("John Smith"), "JS");
  EXPECT_EQ(QuoteInitials("Mary Ann Jones"), "MA");
  EXPECT_EQ(QuoteInitials("Sysop"), "Sy");
  EXPECT_EQ(QuoteInitials("J"), "J");
  EXPECT_EQ(QuoteInitials(""), "");
}

// --- Quoting one line ---------------------------------------------------------

class QuoteLineTest : public ComposingTest {};

// A > near the start marks a line as already quoted: it gets another > and no initials. "a>b"
// counts as such, but four characters before the > as in "abcd>" are too many. The marks of
// special lines must match closely: "----" and "SEEN-BY" without its colon are plain text under
// both answers.
TEST_F(QuoteLineTest, LinesAreQuotedByTheirKind) {
  struct Case {
    std::string line;
    // An empty list means the line is left out of the reply. A list holding one empty string means
    // an empty line is written, without the initials, which is what lines of blanks turn into.
    LineList text;        // answer Y
    LineList everything;  // answer G
  } cases[] = {
      {"Hello there", {" JS> Hello there"}, {" JS> Hello there"}},
      {"JS> Hi", {" >JS> Hi"}, {" >JS> Hi"}},
      {" > older", {" >> older"}, {" >> older"}},
      {" >", {" >>"}, {" >>"}},
      {"a>b", {" >a>b"}, {" >a>b"}},
      {"abcd> not initials", {" JS> abcd> not initials"}, {" JS> abcd> not initials"}},
      {"   indented", {" JS> indented"}, {" JS> indented"}},
      {"trailing   ", {" JS> trailing"}, {" JS> trailing"}},
      {"", {""}, {""}},
      {" ", {""}, {""}},
      {"    ", {""}, {""}},
      {"---", {}, {" JS> -+-"}},
      {"--- Editor 1.0", {}, {" JS> -+- Editor 1.0"}},
      {"----", {" JS> ----"}, {" JS> ----"}},
      {" * Origin: Somewhere (2:250/107)", {}, {" JS> + Origin: Somewhere (2:250/107)"}},
      {"SEEN-BY: 250/107", {}, {" JS> $EEN-BY: 250/107"}},
      {"SEEN-BY 250/107", {" JS> SEEN-BY 250/107"}, {" JS> SEEN-BY 250/107"}},
      {"... tagline", {}, {" JS> ... tagline"}},
      {"In a message to X", {}, {" JS> In a message to X"}},
      {"In a Matrix message to X", {}, {" JS> In a Matrix message to X"}},
      {"\x01MSGID: 2:250/107 1234abcd", {}, {" JS> @MSGID: 2:250/107 1234abcd"}},
      {"\x01", {}, {" JS> @"}},
  };
  // Both answers run with the same width and stripping, so a difference between the two columns
  // comes from the answer alone. Under G the special lines stay but lose the characters that mark
  // them: 01h becomes @, "---" becomes "-+-", the origin's * becomes + and SEEN-BY starts with $.
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteLine(c.line, "JS", false, QuoteLayout{80, false}), c.text) << c.line;
    EXPECT_EQ(QuoteLine(c.line, "JS", true, QuoteLayout{80, false}), c.everything) << c.line;
  }
}

// The setting reaches QuoteLine only through the layout, so the test builds it with QuoteLayoutFor
// instead of by hand. The prefix keeps its own blank: three leading blanks in the line show as
// four after the >.
TEST_F(QuoteLineTest, NostripKeepsLeadingBlanks) {
  g_settings.no_strip = true;
  const QuoteLayout layout = QuoteLayoutFor(CurrentComposingContext());
  EXPECT_TRUE(layout.keep_leading_blanks);
  EXPECT_EQ(QuoteLine("   indented", "JS", false, layout), LineList({" JS>    indented"}));
  EXPECT_EQ(QuoteLine(" * Origin: x", "JS", true, layout), LineList({" JS>  + Origin: x"}));
}

TEST_F(QuoteLineTest, LongQuotedLinesAreSplitOnce) {
  // Quoted as " JS> " + line: quoted position = line position + 5.
  std::string blanks_30_50 = std::string(24, 'a') + " " + std::string(19, 'b') + " " +
                             std::string(40, 'c');
  // 24 + 1 + 19 + 1 + 40 makes 85, and the prefix adds 5. The two blanks stand at the 30th and
  // 50th quoted characters. The split takes the first of them and drops it, and the second line
  // gets the prefix again.
  ASSERT_EQ(blanks_30_50.size() + 5, 90u);
  EXPECT_EQ(QuoteLine(blanks_30_50, "JS", false, QuoteLayout{80, false}),
            LineList({" JS> " + std::string(24, 'a'),
                      " JS> " + std::string(19, 'b') + " " + std::string(40, 'c')}));

  std::string no_blank = std::string(85, 'x');
  // With no blank to break at, the first line ends after 39 characters, prefix included: 5 + 34.
  // The other 51 characters follow behind a new prefix, so nothing of the text is lost.
  EXPECT_EQ(QuoteLine(no_blank, "JS", false, QuoteLayout{80, false}),
            LineList({" JS> " + std::string(34, 'x'), " JS> " + std::string(51, 'x')}));

  // The second line is not split again, however long.
  std::string very_long = std::string(200, 'y');
  // The first line again takes 34 characters and leaves 166, which makes a second line of 171
  // characters, far over the width of 80.
  LineList split = QuoteLine(very_long, "JS", false, QuoteLayout{80, false});
  // An ASSERT, because the next check reads split[1], which must exist.
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[1], " JS> " + std::string(166, 'y'));

  // The prefix of a re-quoted line reaches to its last "> " or " >" within
  // the first 20 characters.
  std::string requoted = "JS> AB> " + std::string(10, 'z') + " " + std::string(70, 'z');
  // The repeated prefix is " >JS> AB> ", ten characters, not just the added " >". Its own blanks
  // are no place to break: the split falls on the blank between the two runs of z, the 21st
  // character.
  EXPECT_EQ(QuoteLine(requoted, "JS", false, QuoteLayout{80, false}),
            LineList({" >JS> AB> " + std::string(10, 'z'), " >JS> AB> " + std::string(70, 'z')}));

  // Below 40 characters a line without a blank to break at is written whole,
  // and the second line is the prefix alone.
  EXPECT_EQ(QuoteLine(std::string(30, 'w'), "JS", false, QuoteLayout{32, false}),
            LineList({" JS> " + std::string(30, 'w'), " JS> "}));
}

// A maxquote below 32 counts as unset and gives 79, and one above 80 is held to 80. QWK mode then
// limits the result to 64, so a maxquote of 0 first becomes 79 and ends as 64, while 40 stays 40.
TEST_F(QuoteLineTest, TheWidthComesFromMaxquoteAndQwkMode) {
  struct Case {
    bool qwk;
    uint16_t max_quote;
    size_t width;
  } cases[] = {{false, 79, 79}, {false, 60, 60}, {false, 20, 79}, {false, 31, 79},
               {false, 32, 32}, {false, 100, 80}, {true, 79, 64}, {true, 40, 40},
               {true, 0, 64}};
  for (const Case& c : cases) {
    g_user.qwk = c.qwk;
    g_settings.max_quote = c.max_quote;
    size_t width = QuoteLayoutFor(CurrentComposingContext()).width;
    EXPECT_EQ(width, c.width) << c.qwk << " " << c.max_quote;
    // A quoted line as long as the width is split, one shorter is not.
    std::string at_width(width - 5, 'x'), below(width - 6, 'x');
    // The prefix takes 5 characters, so width - 5 of text fills the width exactly and is split. At
    // width 32 this still gives two lines, the second being the bare prefix, since there is no
    // blank and the line is under 40 characters.
    EXPECT_EQ(QuoteLine(at_width, "JS", false, QuoteLayout{width, false}).size(), 2u);
    EXPECT_EQ(QuoteLine(below, "JS", false, QuoteLayout{width, false}).size(), 1u);
  }
}

// --- Whole replies from the batch file ---------------------------------------

const LineList kBody = {
    "RE: The full subject of this thread",
    "",
    "\x01MSGID: 2:250/107 1234abcd",
    "\x01PID: Editor 1.0",
    "Hello there",
    "JS> Hi",
    " > older",
    "   indented",
    "",
    "   ",
    "--- Editor 1.0",
    " * Origin: Somewhere (2:250/107)",
    "SEEN-BY: 250/107",
};

// Holds a small packet that the tests may extend or replace. A test that changes packet_ must call
// Configure() again before it replies, or the reader still has the tables loaded from the earlier
// packet.
class ReplyTest : public ComposingTest {
 protected:
  void SetUp() override {
    ComposingTest::SetUp();
    packet_.User("JANE DOE");
    packet_.Area(0, "Local", "LOCAL").Area(1, "Fidonet Chat", "FIDOCHAT");
    packet_.Area(2, "NETMAIL", "NETMAIL").Area(3, "My Area", "MYAREA");
    // The header has room for only part of the subject; the "RE:" line that opens kBody carries
    // the whole of it. The reply takes its subject from there, and neither that line nor the empty
    // one after it is quoted, even under G.
    packet_.Message(1, 1).To("JANE DOE").From("JOHN SMITH").Subject("The full subje")
        .Date("05 Mar 96 14:07:00  ").Body(kBody);
    // Netmail carries its sender's address in a FROM-ADDRESS line of the text. Message 3 has empty
    // lines around it, message 4 has no such line, and these differences are what the netmail
    // tests rest on.
    packet_.Message(2, 2).To("JANE DOE").From("JOHN SMITH").Subject("Netmail")
        .Date("06 Mar 96 10:00:00  ").Body({"FROM-ADDRESS: 1:234/56", "Hi Jane", "Bye"});
    packet_.Message(3, 2).To("BOB BROWN").From("JOHN SMITH").Subject("Netmail")
        .Date("06 Mar 96 10:00:00  ").Body({"", "FROM-ADDRESS: 2:250/99.1", "", "Hi Bob"});
    packet_.Message(4, 2).To("JANE DOE").From("JOHN SMITH").Subject("No address")
        .Body({"Hi Jane"});
    packet_.Message(5, 3).To("ALL").From("SYSOP").Subject("Plain").Body({"Just text"});
    Configure();
  }

  // Writes the packet as stated and loads it.
  void Configure() {
    // The packet has to be on disk before the tables are loaded from it. The editor is set after
    // the reset so that the reset cannot undo it, and the output is cleared last, so a test that
    // compares all of Output() sees just what the reply printed.
    packet_.Write("");
    ResetReaderState();
    g_settings.editor = std::string(VEMBA_TOOLS_DIR) + "/fake_editor $1";
    LoadPacketTables();
    OpenReplyFile();
    ClearOutput();
  }

  // Finds the entry by message number, not by position: the index is searched from 1 up to its
  // count and the first match is returned. A number that is not there fails the test but lets it
  // run on with an empty entry.
  MailIndexEntry Entry(uint16_t number) {
    for (uint16_t i = 1; i <= g_index.count; ++i) {
      if (ReadIndexEntry(i).number == number) return ReadIndexEntry(i);
    }
    ADD_FAILURE() << "no message " << number;
    return MailIndexEntry();
  }

  // Replies to `number` with the quote answer `key`; the editor saves what
  // it was given (returned) and changes nothing.
  std::string ReplyGiven(uint16_t number, const std::string& key) {
    UseFakeEditor({"save GIVEN.VMB"});
    // Without this, a reply that never starts the editor would return the file saved by the reply
    // before it. With it the result is then "", which the cancel tests take as proof that the
    // editor did not run.
    DosDelete("GIVEN.VMB");
    // The answers must be waiting before the reply starts, as ReplyToMessage asks its questions
    // while it runs. Keys beyond the first answer later questions, such as the private question in
    // QWK mode.
    Keys(key);
    ReplyToMessage(CurrentComposingContext(), Entry(number));
    return ReadFile("GIVEN.VMB");
  }

  PacketBuilder packet_;
};

// What message 1 gives before any quoting: the sender's capitals turned into a normal name, the
// subject from the "RE:" line, and a REPLY line that repeats the id of the answered message's
// MSGID line.
const std::string kHead =
    "To: John Smith\r\n"
    "Subject: Re: The full subject of this thread\r\n"
    "Area: Fidonet Chat\r\n"
    "\r\n"
    "\x01REPLY: 2:250/107 1234abcd\r\n";

TEST_F(ReplyTest, NoQuoteGivesTheHeaderAndTheReplyKludge) {
  EXPECT_EQ(ReplyGiven(1, "N"), kHead);
  ExpectOutputStart("\r\nQuote original message? (Y/G/N) N\r\n\r\nReading prepared message...");
  // Any other key quotes nothing either; the import then finds no text.
  EXPECT_EQ(ReplyGiven(1, "x"), kHead);
  EXPECT_NE(Output().find("No text in message... junking"), std::string::npos);
}

// Esc must act before anything is prepared, so not even EDIT.VMB is created. This differs from
// netmail without an address, where the file is already begun.
TEST_F(ReplyTest, EscAtTheQuoteQuestionStartsNoReply) {
  EXPECT_EQ(ReplyGiven(1, "\x1b"), "");  // the editor never ran
  EXPECT_EQ(Output(), "\r\nQuote original message? (Y/G/N) \r\n");
  EXPECT_FALSE(FileExists("EDIT.VMB"));
  EXPECT_EQ(ReplyCount(), 0);
}

TEST_F(ReplyTest, QuotingTheTextDropsKludgesAndTearLines) {
  // The three empty lines at the end are the body's "" and "   " plus one that closes the quote.
  // The empty line after the intro belongs to the intro, not to the message.
  const std::string expected = kHead +
                               "\x02In a message to Jane Doe <05 Mar 96 14:07> John Smith wrote:\r\n"
                               "\r\n"
                               " JS> Hello there\r\n"
                               " >JS> Hi\r\n"
                               " >> older\r\n"
                               " JS> indented\r\n"
                               "\r\n"
                               "\r\n"
                               "\r\n";
  EXPECT_EQ(ReplyGiven(1, "Y"), expected);
  EXPECT_EQ(ReplyGiven(1, "y"), expected);
}

// The initials are taken from the CP 437 name, where the u with umlaut is one byte. Cutting two
// bytes from the UTF-8 name would split that character. The date is the packet builder's default,
// as the message states none.
TEST_F(ReplyTest, AUtf8EditorGetsTheQuoteInUtf8) {
  // Under a UTF-8 locale each CP 437 character reaches the editor as its
  // Unicode form (Synchronet's origin mark FEh as U+25A0, not Latin-1
  // "thorn"); the control bytes 01h and 02h stay bytes.
  packet_.Message(6, 1).To("JANE DOE").From("J\x9aRGEN").Subject("Caf\x82")
      .Body({"\x01MSGID: 1:2/3 5", "Se\xA4or caf\x82 \xC4\xC4", " \xFE Synchronet \xFE"});
  Configure();
  SetTerminalCodesetForTests("UTF-8");
  EXPECT_EQ(ReplyGiven(6, "g"),
            "To: J\xC3\xBCrgen\r\n"
            "Subject: Re: Caf\xC3\xA9\r\n"
            "Area: Fidonet Chat\r\n"
            "\r\n"
            "\x01REPLY: 1:2/3 5\r\n"
            "\x02In a message to Jane Doe <15 Jun 93 21:04> J\xC3\xBCrgen wrote:\r\n"
            "\r\n"
            " J\xC3\xBC> @MSGID: 1:2/3 5\r\n"
            " J\xC3\xBC> Se\xC3\xB1or caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80\r\n"
            " J\xC3\xBC> \xE2\x96\xA0 Synchronet \xE2\x96\xA0\r\n"
            "\r\n");
  // Puts the codeset back for the tests that follow. The check above is an EXPECT, so this line is
  // reached even when the texts differ.
  SetTerminalCodesetForTests("IBM437");
}

TEST_F(ReplyTest, QuotingEverythingKeepsThemDefused) {
  EXPECT_EQ(ReplyGiven(1, "g"),
            kHead +
                "\x02In a message to Jane Doe <05 Mar 96 14:07> John Smith wrote:\r\n"
                "\r\n"
                " JS> @MSGID: 2:250/107 1234abcd\r\n"
                " JS> @PID: Editor 1.0\r\n"
                " JS> Hello there\r\n"
                " >JS> Hi\r\n"
                " >> older\r\n"
                " JS> indented\r\n"
                "\r\n"
                "\r\n"
                " JS> -+- Editor 1.0\r\n"
                " JS> + Origin: Somewhere (2:250/107)\r\n"
                " JS> $EEN-BY: 250/107\r\n"
                "\r\n");
}

TEST_F(ReplyTest, ACustomIntroTemplate) {
  // For the sender SYSOP, $1 is Sysop and $2 is empty, which leaves "()". Dropping $x keeps the
  // blank on either side of it, hence the two blanks before "gone:".
  g_settings.intro = "$1 ($2) wrote on $d about $s$/Costs $$5, $x gone:";
  std::string given = ReplyGiven(5, "Y");
  EXPECT_EQ(given,
            "To: Sysop\r\nSubject: Re: Plain\r\nArea: My Area\r\n\r\n"
            "\x02Sysop () wrote on 15 Jun 93 21:04 about Plain\r\n"
            "\x02" "Costs $5,  gone:\r\n"
            "\r\n"
            " Sy> Just text\r\n"
            "\r\n");
}

// The reply has an At: line where other areas have Area:. Message 2 is addressed to the user and
// gets the "you wrote" intro; message 3, addressed to someone else, names both people. The address
// line and the empty lines around it are not quoted.
TEST_F(ReplyTest, NetmailRepliesGoToTheAuthorsAddress) {
  EXPECT_EQ(ReplyGiven(2, "Y"),
            "To: John Smith\r\nSubject: Re: Netmail\r\nAt: 1:234/56\r\n\r\n"
            "\x02In a Matrix message of <06 Mar 96 10:00> you wrote:\r\n"
            "\r\n"
            " JS> Hi Jane\r\n"
            " JS> Bye\r\n"
            "\r\n");
  EXPECT_EQ(ReplyGiven(3, "Y"),
            "To: John Smith\r\nSubject: Re: Netmail\r\nAt: 2:250/99.1\r\n\r\n"
            "\x02In a Matrix message to Bob Brown <06 Mar 96 10:00> John Smith wrote:\r\n"
            "\r\n"
            " JS> Hi Bob\r\n"
            "\r\n");
}

// The address is missed only after the quote question has been answered and the To: line written,
// so EDIT.VMB stays behind with that one line. The editor is not started and no state file is
// made, and the error stays up for at least a second.
TEST_F(ReplyTest, NetmailWithoutAnAddressCannotBeAnswered) {
  ResetSleptMilliseconds();
  EXPECT_EQ(ReplyGiven(4, "Y"), "");
  EXPECT_EQ(Output(), "\r\nQuote original message? (Y/G/N) Y\r\nBad netmail address\r\n");
  EXPECT_GE(SleptMilliseconds(), 1000u);
  EXPECT_EQ(ReadFile("EDIT.VMB"), "To: John Smith\r\n");
  EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
}

TEST_F(ReplyTest, QwkModeTreatsNetmailAsAnAreaAndQuotesNarrower) {
  // Starts from an empty builder to drop the areas and messages of SetUp, so number 1 can be used
  // again. At the QWK width of 64, 60 characters plus the prefix make 65 and are split 34 and 26,
  // while 58 make 63 and stay whole.
  packet_ = PacketBuilder();
  packet_.ConverterUser("JANE DOE", "TESTBBS");
  packet_.Area(2, "NETMAIL", "NETMAIL");
  packet_.Message(1, 2).To("JANE DOE").From("JOHN SMITH").Subject("Q")
      .Date("05 Mar 96 14:07:00  ").Body({std::string(60, 'x'), std::string(58, 'y')});
  Configure();
  EXPECT_EQ(ReplyGiven(1, "Y"),
            "To: John Smith\r\nSubject: Re: Q\r\nArea: NETMAIL\r\n\r\n"
            "\x02In a message to Jane Doe <05 Mar 96 14:07> John Smith wrote:\r\n"
            "\r\n"
            " JS> " + std::string(34, 'x') + "\r\n" +
            " JS> " + std::string(26, 'x') + "\r\n" +
            " JS> " + std::string(58, 'y') + "\r\n"
            "\r\n");
}

// A reply in a QWK packet keeps the board's number of the message it
// answers, from the converter's board numbers file; without that file it
// answers nothing the board knows of.
TEST_F(ReplyTest, QwkReplyKeepsTheBoardsNumberOfTheAnsweredMessage) {
  packet_ = PacketBuilder();
  packet_.ConverterUser("JANE DOE", "TESTBBS");
  packet_.Area(4001, "DOVE-Net General", "DOVE-Net General");
  packet_.Message(1, 4001).From("JOHN SMITH").Subject("First").Body({"one"});
  packet_.Message(2, 4001).From("ANN").Subject("Second").Body({"two"});
  Configure();
  // Each number takes four bytes, low byte first, in message order: 14h 1Eh is 30 * 256 + 20 =
  // 7700. The length is given because the zero bytes would otherwise end the string. The file is
  // written after loading and still found, so it is looked up when the reply is made.
  WriteFile("QWKNUMQ.KOB", std::string("\x14\x1e\0\0\x17\x1e\0\0", 8));  // 7700, 7703
  // Answering message 2 first shows that the number follows the answered message and not the order
  // of the replies. The third reply answers message 2 again with the file gone and gets 0.
  for (uint16_t number : {uint16_t{2}, uint16_t{1}}) {
    UseFakeEditor({"line My answer"});
    Keys("Nn");  // no quote, not private
    ReplyToMessage(CurrentComposingContext(), Entry(number));
  }
  DosDelete("QWKNUMQ.KOB");
  UseFakeEditor({"line My answer"});
  Keys("Nn");  // no quote, not private
  ReplyToMessage(CurrentComposingContext(), Entry(2));
  ASSERT_EQ(ReplyCount(), 3);
  EXPECT_EQ(Stored(1).reference, 7703u);
  EXPECT_EQ(Stored(2).reference, 7700u);
  EXPECT_EQ(Stored(3).reference, 0u);
}

TEST(ReplySubjectTest, ReBeforeTheAnsweredSubjectOnce) {
  // An existing "Re:" counts in any case and without a blank after it, and is left as it stands.
  // The colon is required, so "Reply" and a bare "Re" get the prefix. The result is cut to 72
  // characters: 4 for "Re: " and 68 of the subject.
  const struct {
    std::string answered, reply;
  } cases[] = {
      {"Hello", "Re: Hello"},          {"Re: Hello", "Re: Hello"},  {"RE:Hello", "RE:Hello"},
      {"re: hello", "re: hello"},      {"Reply", "Re: Reply"},      {"Re", "Re: Re"},
      {"", "Re: "},                    {std::string(70, 's'), "Re: " + std::string(68, 's')},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplySubject(c.answered), c.reply) << c.answered;
}

// Extended QWK: a name or subject longer than the header's 25 characters
// stands whole in a line at the start of the text.  A reply takes them
// whole and does not quote them; a line that does not go on from the
// header's field is text.
TEST_F(ReplyTest, QwkExtendedLinesGiveFullNamesAndSubject) {
  const std::string to = "Bartholomew Featherstonehaugh";
  const std::string from = "Maximiliana Von Habsburg-Lothringen";
  const std::string subject = "Favorite fast food items of the nineteen-eighties";
  packet_ = PacketBuilder();
  packet_.ConverterUser("JANE DOE", "TESTBBS");
  packet_.Area(4001, "DOVE-Net General", "DOVE-Net General");
  // The header gets the first 25 characters of each field and the text the whole of it. The second
  // "Subject:" line does not continue the header's subject, so it is the first line to be quoted.
  packet_.Message(1, 4001).To(to.substr(0, 25)).From(from.substr(0, 25)).Subject(subject.substr(0, 25))
      .Date("31 Dec 25 16:25:00  ")
      .Body({"To: " + to, "From: " + from, "Subject: " + subject, "Subject: another thing", "Hello"});
  Configure();
  EXPECT_EQ(ReplyGiven(1, "Yn"),
            "To: " + from + "\r\nSubject: Re: " + subject + "\r\nArea: DOVE-Net General\r\n\r\n"
            "\x02In a message to " + to + " <31 Dec 25 16:25> " + from + " wrote:\r\n\r\n"
            " MV> Subject: another thing\r\n MV> Hello\r\n\r\n");
  // The same lines in a FidoNet packet are text like any other.
  packet_ = PacketBuilder();
  packet_.User("JANE DOE").Area(1, "Fidonet Chat", "FIDOCHAT");
  packet_.Message(1, 1).From(from.substr(0, 25)).Subject(subject.substr(0, 25)).Body({"Subject: " + subject, "Hi"});
  Configure();
  const std::string given = ReplyGiven(1, "Y");
  // The 25th character of the subject is the blank after "items", and it is gone from the reply's
  // subject line.
  EXPECT_NE(given.find("Subject: Re: Favorite fast food items\r\n"), std::string::npos) << given;
  EXPECT_NE(given.find("> Subject: " + subject), std::string::npos) << given;
}

// The packet's full-header file (HEADERS.DAT's fields, when the board
// sent one) stands over the extended lines; those are still not quoted.
TEST_F(ReplyTest, TheFullHeaderFileGivesTheNamesAndSubjectWhole) {
  const std::string from = "Maximiliana Von Habsburg-Lothringen";
  const std::string subject = "Favorite fast food items of the nineteen-eighties";
  packet_ = PacketBuilder();
  packet_.ConverterUser("JANE DOE", "TESTBBS");
  packet_.Area(4001, "DOVE-Net General", "DOVE-Net General");
  // The From: line in the text is itself cut to 30 characters, so it differs from the 35-character
  // name in the full-header file. The reply can only show the whole name if the file is preferred.
  packet_.Message(1, 4001).To("All").From(from.substr(0, 25)).Subject(subject.substr(0, 25))
      .Date("31 Dec 25 16:25:00  ").Body({"From: " + from.substr(0, 30), "Hello"});
  std::vector<FullHeaderRecord> records(1);
  // Counts the one extended line at the start of the text. Records and fields are parallel lists,
  // with entry 0 of both for message 1.
  records[0].extended_lines = 1;
  std::vector<FullHeaderFields> fields(1);
  fields[0].from = from;
  fields[0].subject = subject;
  WriteFile(kFullHeaderFileName, EncodeFullHeaderFile(records, fields));
  Configure();
  EXPECT_EQ(ReplyGiven(1, "Yn"),
            "To: " + from + "\r\nSubject: Re: " + subject + "\r\nArea: DOVE-Net General\r\n\r\n"
            "\x02In a message to All <31 Dec 25 16:25> " + from + " wrote:\r\n\r\n MV> Hello\r\n\r\n");
}

// A reply goes to the name as the message shows it: mixed case and call
// signs as the board wrote them, a name in capitals capitalised.
TEST_F(ReplyTest, TheReplyGoesToTheNameAsWritten) {
  // KJ5EKH is all capitals too, but it holds a digit and is kept, while a plain SYSOP becomes
  // Sysop. One lower-case letter is enough to keep a name as it is. Capitalising starts afresh
  // after an apostrophe or a hyphen.
  const struct {
    const char* from;
    const char* to;
  } cases[] = {{"StingRay", "StingRay"}, {"KJ5EKH", "KJ5EKH"}, {"ARRL de WD1CKS", "ARRL de WD1CKS"},
               {"JOHN O'BRIEN-SMITH", "John O'Brien-Smith"}};
  uint16_t number = 6;
  for (const auto& c : cases) packet_.Message(number++, 1).From(c.from).Subject("Names").Body({"Hi"});
  Configure();
  // The numbers go on after the five messages of SetUp and restart here, so each reply meets the
  // message made from the same case.
  number = 6;
  for (const auto& c : cases) {
    const std::string given = ReplyGiven(number++, "N");
    EXPECT_EQ(given.substr(0, given.find("\r\n")), std::string("To: ") + c.to) << c.from;
  }
}

// A message without a sender gives the reply no addressee: the reader asks
// for one, again while the answer is blank; Esc or Ctrl-C cancels, and the
// editor never sees a reply with an empty To:.
TEST_F(ReplyTest, AMessageWithoutASenderAsksForTheAddressee) {
  packet_.Message(6, 1).From("").Subject("Anonymous").Body({"Who am I"});
  packet_.Message(7, 1).From("     ").Subject("Blank").Body({"Still nobody"});
  Configure();
  // The first key answers the quote question and the rest go to the To: prompt. In the second case
  // two blanks with Enter and then a bare Enter both count as blank, so the need for a name is
  // said twice. Ctrl-C cancels even after a letter has been typed.
  const struct {
    uint16_t number;
    std::string keys;
    std::string given;  // the prepared message's first line; "" when cancelled
    unsigned asked;     // times the need for an addressee was said
  } cases[] = {
      {6, "N\rBob\r", "To: Bob", 1},
      {7, "N  \r\rAnn Lee\r", "To: Ann Lee", 2},
      {6, "Y\x1b", "", 0},
      {7, "N\rB\x03", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // A case that goes through leaves an EDIT.VMB behind, which would break the check of the next
    // cancelled case that none exists.
    DosDelete("EDIT.VMB");
    ClearOutput();
    const std::string given = ReplyGiven(c.number, c.keys);
    const std::string& out = Output();
    unsigned asked = 0;
    for (size_t at = out.find("A message needs an addressee (Esc cancels)\r\n"); at != std::string::npos;
         at = out.find("A message needs an addressee", at + 1))
      ++asked;
    EXPECT_EQ(asked, c.asked) << out;
    EXPECT_NE(out.find("Quote original message? (Y/G/N) "), std::string::npos) << out;
    EXPECT_NE(out.find("\r\nTo: "), std::string::npos) << out;
    if (c.given.empty()) {
      EXPECT_EQ(given, "") << "the editor ran";
      EXPECT_FALSE(FileExists("EDIT.VMB"));
      EXPECT_NE(out.find("Cancelled\r\n"), std::string::npos) << out;
    } else {
      EXPECT_EQ(given.substr(0, given.find("\r\n")), c.given);
    }
  }
  // A message with a sender asks nothing more than the quote question.
  ClearOutput();
  EXPECT_EQ(ReplyGiven(1, "N"), kHead);
  // Equal positions mean that the first "To: " on the screen already has the name behind it, so no
  // empty prompt came before.
  EXPECT_EQ(Output().find("To: "), Output().find("To: John Smith")) << Output();
}

TEST_F(ReplyTest, AMessageWithoutItsEndLineStopsAtTheEndOfTheFile) {
  packet_.Message(6, 1).From("ANN").Body({"Last words", "  more  "}).NoSeparator();
  Configure();
  std::string given = ReplyGiven(6, "Y");
  // The two quoted lines with their line ends and the closing empty line are exactly 30
  // characters: 17 + 11 + 2.
  EXPECT_EQ(given.substr(given.size() - 30), " An> Last words\r\n An> more\r\n\r\n");
}

// The header breaks off after the subject with a stray "R" and no date. The intro then shows empty
// brackets for the date, and the quote still begins at the real text.
TEST_F(ReplyTest, ADamagedHeaderDoesNotRunIntoTheText) {
  packet_.Message(6, 1).RawHeader({"      To:  X", "    From:  BOB", " Subject:  S", "R"})
      .Body({"text"});
  Configure();
  EXPECT_EQ(ReplyGiven(6, "Y"),
            "To: Bob\r\nSubject: Re: S\r\nArea: Fidonet Chat\r\n\r\n"
            "\x02In a message to X <> Bob wrote:\r\n\r\n Bo> text\r\n\r\n");
}

TEST_F(ReplyTest, TheEditedReplyIsStored) {
  UseFakeEditor({"line My answer"});
  Keys("Y");
  ReplyToMessage(CurrentComposingContext(), Entry(1));
  ASSERT_EQ(ReplyCount(), 1);
  ReplyRecord r = Stored(1);
  EXPECT_EQ(r.to, "John Smith");
  EXPECT_EQ(r.subject, "Re: The full subject of this thread");
  // The record stores the area's tag, while the prepared message shows its name, "Fidonet Chat".
  // The To:, Subject: and Area: lines become fields of the record, so the stored text starts at
  // the REPLY line.
  EXPECT_EQ(r.destination, "FIDOCHAT");
  EXPECT_EQ(r.area, 1);
  EXPECT_EQ(StoredText(1),
            "\x01REPLY: 2:250/107 1234abcd\r\n"
            "\x02In a message to Jane Doe <05 Mar 96 14:07> John Smith wrote:\r\n"
            "\r\n"
            " JS> Hello there\r\n"
            " >JS> Hi\r\n"
            " >> older\r\n"
            " JS> indented\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "My answer\r\n");
  // The percentage depends on the quoted lines and the answer, so a change to kBody or to the
  // editor's line changes it too.
  EXPECT_NE(Output().find(" 84% Quotes in message"), std::string::npos) << Output();
  // Stored, so the pending mark is cleared again.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
}

}  // namespace
