// Forwarding: the forward block, the filtered copy of the body with and
// without KLUDGES, netmail targets, and storing with or without the editor.
#include "reader/composing/composing_context.h"
#include "reader/composing/forward.h"
#include "reader/packet_loading.h"
#include "tests/composing/composing_fixture.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"

namespace {

// Drives ForwardMessage with queued keys and checks what comes out: the screen output, the
// prepared message in EDIT.VMB and the reply the import stores. SetUp builds a packet of five
// areas and four messages, loads its tables and opens the reply store. A test then queues its
// answers with Keys before the call, picks the original by number through Entry, and names the
// target area last. Expected files are put together from kBlock and a body list with Join and
// Lines, so a change in the block's wording has to be made in one place for the tests that use it.
class ForwardTest : public ComposingTest {
 protected:
  void SetUp() override {
    ComposingTest::SetUp();
    packet_.User("JANE DOE");
    packet_.Area(0, "Local", "LOCAL").Area(1, "Fidonet Chat", "FIDOCHAT");
    packet_.Area(2, "NETMAIL", "NETMAIL").Area(3, "My Area", "MYAREA");
    packet_.Area(4, "Announce", "ANNOUNCE");
    // Area 4 gets access 0x00, which makes it the read-only target of the refusal test; the areas
    // forwarded into have other values.
    packet_.Access(0, 0x03).Access(1, 0x02).Access(2, 0x03).Access(3, 0x02).Access(4, 0x00);
    // Message 1 holds one line for each filter rule. Its RE: line replaces the header subject
    // "Short" in the forward, and its FROM-ADDRESS: line supplies the address shown after the
    // sender's name.
    packet_.Message(1, 3).To("JANE DOE").From("JOHN SMITH").Subject("Short")
        .Date("05 Mar 96 14:07:00  ")
        .Body({"FROM-ADDRESS: 2:250/107", "RE: The long subject", "",
               "\x01MSGID: 2:250/107 1234abcd", "Body line", "Has \x1a ctrl-z",
               "trailing   ", "--- Editor 1.0", " * Origin: Somewhere (2:250/107)",
               "... tagline", "SEEN-BY: 250/107", "JS> quoted", "---"});
    packet_.Message(2, 1).To("ALL").From("SYSOP").Subject("Plain").Body({"Just text"});
    // The empty subject is what makes ForwardMessage ask for one.
    packet_.Message(4, 1).To("ALL").From("ANN").Subject("").Body({"No subject"});
    // This message is added last and has no separator, so its text runs up to the end of the
    // message file.
    packet_.Message(3, 1).From("ANN").Subject("Cut").Body({"Last words"}).NoSeparator();
    packet_.Write("");
    // The packet must be on disk before its tables are loaded, and the reply store must be open
    // before a forward can be stored. Output is cleared last, so tests can compare it from its
    // first byte.
    LoadPacketTables();
    OpenReplyFile();
    ClearOutput();
  }

  // Searches the loaded index from 1 to its count, because a message's number need not be its
  // position. An unknown number records a failure and returns a default entry, so the test goes on
  // instead of stopping here.
  MailIndexEntry Entry(uint16_t number) {
    for (uint16_t i = 1; i <= g_index.count; ++i) {
      if (ReadIndexEntry(i).number == number) return ReadIndexEntry(i);
    }
    ADD_FAILURE() << "no message " << number;
    return MailIndexEntry();
  }

  // Compares just the leading bytes; a file shorter than the expected start fails too.
  void ExpectFileStart(const std::string& name, const std::string& start) {
    EXPECT_EQ(ReadFile(name).substr(0, start.size()), start);
  }

  PacketBuilder packet_;
};

// The block for message 1. The first empty string ends the header lines of the prepared message,
// and the last one separates the block from the body. The two blanks at the end of the packet's
// date are gone.
const std::vector<std::string> kBlock = {
    "",
    "* Forwarded message from MYAREA",
    "* From   : John Smith (2:250/107)",
    "* To     : Jane Doe",
    "* Subject: The long subject",
    "* Date   : 05 Mar 96 14:07:00",
    "* Message forwarded using VEMBA 1.60",
    "",
};

// Takes the first list by value, so it can be extended and returned while the caller's list stays
// as it was.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ForwardTest, AForwardIntoAnAreaCarriesTheBlockAndTheFilteredBody) {
  Keys("joe\rN");
  ForwardMessage(CurrentComposingContext(), Entry(1), 1);
  // The FROM-ADDRESS: and RE: lines, the blank after them, the MSGID line and the SEEN-BY line are
  // left out. Byte 1Ah becomes #, trailing blanks go, and the tear and origin lines are altered:
  // "---" turns into "-+-" and " * Origin" into " + Origin".
  const std::vector<std::string> body = {
      "Body line", "Has # ctrl-z", "trailing", "-+- Editor 1.0",
      " + Origin: Somewhere (2:250/107)", "... tagline", "JS> quoted", "-+-", "", ""};
  EXPECT_EQ(ReadFile("EDIT.VMB"),
            Lines(Join(Join({"To: joe", "Subject: The long subject", "Area: Fidonet Chat"},
                            kBlock),
                       body)));
  ExpectOutputStart("Forward to: \r\nEdit forwarded message? N\r\n\r\nReading prepared message...");
  // Stored at once, without the editor and without the pending mark.
  ASSERT_EQ(ReplyCount(), 1);
  // The prepared message keeps the name as typed, "joe"; the capital appears in the stored reply.
  EXPECT_EQ(Stored(1).to, "Joe");
  EXPECT_EQ(Stored(1).destination, "FIDOCHAT");
  // The import takes the text after the header's blank line, so the stored text starts at the
  // second entry of kBlock.
  EXPECT_EQ(StoredText(1),
            Lines(Join(std::vector<std::string>(kBlock.begin() + 1, kBlock.end()), body)));
  EXPECT_EQ(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
}

TEST_F(ForwardTest, KludgesShowsControlLinesWithAnAtSign) {
  g_settings.kludges = true;
  Keys("joe\rn");
  ForwardMessage(CurrentComposingContext(), Entry(1), 1);
  // With kludges on, the two control lines stay but are changed: byte 01h is shown as @, and
  // SEEN-BY starts with $. FROM-ADDRESS: and RE: are still left out.
  const std::vector<std::string> body = {"@MSGID: 2:250/107 1234abcd",
                                         "Body line",
                                         "Has # ctrl-z",
                                         "trailing",
                                         "-+- Editor 1.0",
                                         " + Origin: Somewhere (2:250/107)",
                                         "... tagline",
                                         "$EEN-BY: 250/107",
                                         "JS> quoted",
                                         "-+-",
                                         "",
                                         ""};
  EXPECT_EQ(ReadFile("EDIT.VMB"),
            Lines(Join(Join({"To: joe", "Subject: The long subject", "Area: Fidonet Chat"},
                            kBlock),
                       body)));
}

TEST_F(ForwardTest, ANetmailTargetAsksForTheAddress) {
  Keys("Joe Bloggs\r 1:234/56\rNn");
  ForwardMessage(CurrentComposingContext(), Entry(2), 2);
  // The blank typed before the address is kept, hence two blanks after "At:". Message 2 has no
  // FROM-ADDRESS: line, so no address follows "Sysop".
  EXPECT_EQ(ReadFile("EDIT.VMB"), Lines({"To: Joe Bloggs", "Subject: Plain", "At:  1:234/56", "",
                                         "* Forwarded message from FIDOCHAT",
                                         "* From   : Sysop", "* To     : All",
                                         "* Subject: Plain", "* Date   : 15 Jun 93 21:04:00",
                                         "* Message forwarded using VEMBA 1.60", "",
                                         "Just text", "", ""}));
  ExpectOutputStart("Forward to: \r\nFidonet address (eg 2:250/107.3)\r\n: "
                    "Edit forwarded message? N\r\n");
  ASSERT_EQ(ReplyCount(), 1);
  // The stored destination has lost the leading blank.
  EXPECT_EQ(Stored(1).destination, "1:234/56");
  EXPECT_EQ(Stored(1).flags, 0x0080);
}

TEST_F(ForwardTest, ABadNetmailAddressImportsNothing) {
  // "250" has no slash and node, so it is no address. The check comes before EDIT.VMB is written.
  Keys("Joe\r250\r");
  ResetSleptMilliseconds();
  ForwardMessage(CurrentComposingContext(), Entry(2), 2);
  EXPECT_EQ(Output(), "Forward to: \r\nFidonet address (eg 2:250/107.3)\r\n: "
                      "Bad netmail address\r\n");
  EXPECT_GE(SleptMilliseconds(), 1000u);
  EXPECT_FALSE(FileExists("EDIT.VMB"));  // no half-written prepared message
  EXPECT_EQ(ReplyCount(), 0);
}

TEST_F(ForwardTest, QwkModeTreatsTheNetmailAreaAsAnArea) {
  g_user.qwk = true;
  Keys("Joe\rNn");
  ForwardMessage(CurrentComposingContext(), Entry(2), 2);
  // The same target area that asked for an address above now gets an Area: line, and the stored
  // reply has zone -1.
  ExpectFileStart("EDIT.VMB", "To: Joe\r\nSubject: Plain\r\nArea: NETMAIL\r\n\r\n* F");
  ASSERT_EQ(ReplyCount(), 1);
  EXPECT_EQ(Stored(1).zone, -1);
  EXPECT_EQ(Stored(1).destination, "NETMAIL");
}

TEST_F(ForwardTest, AreasThatCannotTakeTheForwardAreRefused) {
  struct Case {
    int16_t area;
    // Negative areas are refused silently, the others with a message. No keys are queued, as the
    // refusal comes before the first prompt.
    const char* output;
  } cases[] = {{-2, ""}, {-1, ""}, {99, "\r\nNot a valid area\r\n"}, {4, "\r\nRead only area\r\n"}};
  for (const Case& c : cases) {
    ClearOutput();
    ForwardMessage(CurrentComposingContext(), Entry(1), c.area);
    EXPECT_EQ(Output(), c.output) << c.area;
    EXPECT_FALSE(FileExists("EDIT.VMB"));
  }
}

TEST_F(ForwardTest, EditingTheForwardRunsTheEditorFirst) {
  UseFakeEditor({"save GIVEN.VMB", "line My note"});
  Keys("Joe\ry");
  ForwardMessage(CurrentComposingContext(), Entry(2), 1);
  // The mark written before the editor ran is cleared once it is stored.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
  ExpectFileStart("GIVEN.VMB", "To: Joe\r\nSubject: Plain\r\nArea: Fidonet Chat\r\n\r\n* F");
  ASSERT_EQ(ReplyCount(), 1);
  std::string text = StoredText(1);
  // The last 24 characters are "Just text" with its line end (11), two empty lines (4) and "My
  // note" with its line end (9). A text shorter than 24 would make substr throw.
  EXPECT_EQ(text.substr(text.size() - 24), "Just text\r\n\r\n\r\nMy note\r\n");
}

// A blank addressee is asked for again; so is the subject of a message
// that has none (the forward would have none), and the block keeps the
// original's.  Esc at the subject cancels.
TEST_F(ForwardTest, ABlankAddresseeOrSubjectIsAskedForAgain) {
  const struct {
    uint16_t message;
    const char* keys;
    const char* output;
    const char* to;
    const char* subject;
  } cases[] = {
      {2, "\r  \rJoe\rN",
       "Forward to: A message needs an addressee (Esc cancels)\r\n"
       "Forward to: A message needs an addressee (Esc cancels)\r\n"
       "Forward to: \r\n",
       "Joe", "Plain"},
      {4, "Joe\r\r \rAbout it\rN",
       "Forward to: \r\nSubject: A message needs a subject (Esc cancels)\r\n"
       "Subject: A message needs a subject (Esc cancels)\r\nSubject: Edit forwarded message? N\r\n",
       "Joe", "About it"},
  };
  // Replies pile up over the cases, so this running count is both the expected total and the
  // number of the newest reply.
  uint16_t stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearOutput();
    Keys(c.keys);
    ForwardMessage(CurrentComposingContext(), Entry(c.message), 1);
    EXPECT_EQ(Output().find(c.output), 0u) << Output();
    ASSERT_EQ(ReplyCount(), ++stored);
    EXPECT_EQ(Stored(stored).to, c.to);
    EXPECT_EQ(Stored(stored).subject, c.subject);
  }
  ExpectFileStart("EDIT.VMB", Lines({"To: Joe", "Subject: About it", "Area: Fidonet Chat", "",
                                     "* Forwarded message from FIDOCHAT", "* From   : Ann",
                                     "* To     : All", "* Subject: "}));
  ClearOutput();
  // The empty subject is refused once, then Esc ends the second try; the count must stay at that
  // of the two cases above.
  Keys("Joe\r\r\x1b");
  ForwardMessage(CurrentComposingContext(), Entry(4), 1);
  EXPECT_NE(Output().find("Cancelled\r\n"), std::string::npos) << Output();
  EXPECT_EQ(ReplyCount(), stored);
}

TEST_F(ForwardTest, EscAtAPromptCancelsAndWritesNothing) {
  // Esc is tried on an empty line and after typed text, then Ctrl-C at the address prompt, which
  // is reached because area 2 is the netmail area.
  for (const char* keys : {"\x1b", "Joe\x1b", "Joe\r\x03"}) {
    SCOPED_TRACE(keys);
    Keys(keys);
    ResetSleptMilliseconds();
    ForwardMessage(CurrentComposingContext(), Entry(2), 2);
    EXPECT_NE(Output().find("Cancelled\r\n"), std::string::npos) << Output();
    EXPECT_FALSE(FileExists("EDIT.VMB"));
    EXPECT_EQ(ReplyCount(), 0);
    ClearOutput();
  }
}

TEST_F(ForwardTest, AMessageWithoutItsEndLineStopsAtTheEndOfTheFile) {
  Keys("Joe\rN");
  ForwardMessage(CurrentComposingContext(), Entry(3), 1);
  std::string given = ReadFile("EDIT.VMB");
  // The 16 characters are the end of the block's blank line (2), "Last words" with its line end
  // (12) and one empty line (2). Messages that have their end line get two empty lines here.
  EXPECT_EQ(given.substr(given.size() - 16), "\r\nLast words\r\n\r\n");
}

}  // namespace
