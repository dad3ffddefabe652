// New area messages and netmail: the questions, the prepared message handed
// to the (scripted) editor, the pending mark, and the refusals.
#include <sys/stat.h>

#include "platform/clock.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/message_entry.h"
#include "tests/composing/composing_fixture.h"

namespace {

// Runs EnterMessage and EnterNetmail from the first prompt to the stored reply, with a scripted
// editor in place of a real one. Keys queues the answers, the entry code writes EDIT.VMB and a
// pending mark in VMBSTATE.VMB, the editor script runs on the prepared message, and the import
// stores the result. Tests look at each stage: the output, the copy GIVEN.VMB that the script
// saves, the state file and the reply store. A script covers one run, so tests that enter several
// messages set it again before each of them.
const std::string kClear = "\x0c\x1b[2J\x1b[1;1H\r";

// The area table has a gap at 3 and a read-only area 2 for the refusals, and a netmail area 6 that
// leads to other prompts.
class MessageEntryTest : public ComposingTest {
 protected:
  void SetUp() override {
    ComposingTest::SetUp();
    AddArea(0, "Local", "LOCAL", 0x03);
    AddArea(1, "Fidonet Chat", "FIDOCHAT", 0x02);
    AddArea(2, "Announce", "ANNOUNCE", 0x00);
    AddArea(6, "NETMAIL", "NETMAIL", 0x03);
    OpenReplyFile();
    // By default the editor keeps a copy of what it was given and adds a line.
    UseFakeEditor({"save GIVEN.VMB", "line Typed text"});
  }
  // The prepared message as the editor received it, before the script added its line. EDIT.VMB
  // itself no longer shows that state after the run.
  std::string Given() { return ReadFile("GIVEN.VMB"); }

};

TEST_F(MessageEntryTest, NewAreaMessageGoesThroughTheEditorIntoTheStore) {
  Keys("jane doe\rHello there\r");
  EnterMessage(CurrentComposingContext(), 1);
  // The name is still as typed here; the stored reply below has it capitalised. The empty last
  // line separates the header from the text, and only what follows it is stored.
  EXPECT_EQ(Given(), Lines({"To: jane doe", "Subject: Hello there", "Area: Fidonet Chat", ""}));
  ExpectOutputStart("\r\nTo: Subject: \r\n\r\nReading prepared message...\r\n\r\n"
                    "To: jane doe\r\n");
  ASSERT_EQ(ReplyCount(), 1);
  EXPECT_EQ(Stored(1).to, "Jane Doe");
  EXPECT_EQ(Stored(1).destination, "FIDOCHAT");
  EXPECT_EQ(StoredText(1), "Typed text\r\n");
  // The pending mark saved before the editor ran is cleared once the
  // message is stored, so a later stop cannot import it twice.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
  EXPECT_TRUE(ReplyFileIsOpen());
}

TEST_F(MessageEntryTest, TheHeaderPromptsAreEditedAndNeverLeftBlank) {
  // Cursor and function keys arrive as a zero byte and a second code, so the length 2 is needed to
  // keep the string from ending at the zero.
  const std::string left("\0\x4b", 2), home("\0\x47", 2), f1("\0\x3b", 2);
  struct Case {
    const char* what;
    std::string keys;
    std::string given;  // the prepared message's first two lines; "" when cancelled
  };
  // In the first case the cursor steps back over the last l of "All", so x goes in before it and
  // gives "Alxl"; Home then puts y in front of "Test".
  const Case cases[] = {
      {"cursor keys edit the line", "All" + left + "x\rTest" + home + "y\r", "To: Alxl\r\nSubject: yTest"},
      {"keys that are no text", "A\x04\x09" + f1 + "l\x1a" "l\rS\x0e\r", "To: All\r\nSubject: S"},
      {"blank answers are asked again", "\r  \rBob\r\r \rHi\r", "To: Bob\r\nSubject: Hi"},
      {"Esc at To:", "Bo\x1b", ""},
      {"Ctrl-C at Subject:", "Bob\rHi\x03", ""},
      {"Ctrl-G after a blank To:", "\r\x07", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy left by the case before would make a cancelled entry look as if the editor had run.
    DosDelete("GIVEN.VMB");
    UseFakeEditor({"save GIVEN.VMB", "line Typed text"});
    ClearOutput();
    Keys(c.keys);
    EnterMessage(CurrentComposingContext(), 1);
    if (c.given.empty()) {
      EXPECT_FALSE(FileExists("GIVEN.VMB")) << "the editor ran";
      EXPECT_NE(Output().find("Cancelled\r\n"), std::string::npos) << Output();
    } else {
      EXPECT_EQ(Given().substr(0, c.given.size()), c.given);
    }
  }
  // Three of the six cases end in a message; the three cancelled ones add nothing.
  EXPECT_EQ(ReplyCount(), 3);
}

TEST_F(MessageEntryTest, ThePreparedMessageIsPrivate) {
  Keys("x\rs\r");
  EnterMessage(CurrentComposingContext(), 1);
  struct stat st;
  ASSERT_EQ(stat("EDIT.VMB", &st), 0);
  // Neither the group nor others have any right to the file.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

// The subject is cut to its 72 characters as it is typed; an addressee is
// never cut: one longer than the packet carries (35 characters in a
// FidoNet packet, 72 in one from QWK) is refused with the limit, and typed
// again.
TEST_F(MessageEntryTest, ALongerAddresseeIsRefusedWithItsLimitAndTypedAgain) {
  const std::string address = "john.smith.longname@example-university.edu";  // 42
  // The 42-character address is refused, and the next answer goes to the same prompt. A name of
  // exactly 35 passes, and the 80 typed characters of the subject end up as 72.
  Keys(address + "\r" + std::string(35, 'n') + "\r" + std::string(80, 's') + "\r");
  EnterMessage(CurrentComposingContext(), 1);
  EXPECT_NE(Output().find("To: Addressee longer than 35 characters: type it again\r\nTo: "), std::string::npos)
      << Output();
  EXPECT_EQ(Given(), Lines({"To: " + std::string(35, 'n'), "Subject: " + std::string(72, 's'),
                            "Area: Fidonet Chat", ""}));
  // With the limit now 72, the address refused above goes through unchanged.
  g_user.qwk = true;
  ClearOutput();
  UseFakeEditor({"save GIVEN.VMB", "line Typed text"});
  Keys(address + "\r" + "Hello\r");
  EnterMessage(CurrentComposingContext(), 1);
  EXPECT_EQ(Output().find("Addressee longer"), std::string::npos) << Output();
  EXPECT_EQ(Given(), Lines({"To: " + address, "Subject: Hello", "Area: Fidonet Chat", ""}));
  ClearOutput();
  UseFakeEditor({"save GIVEN.VMB", "line Typed text"});
  // Both sides of the limit: 73 characters are refused, 72 are accepted.
  Keys(std::string(73, 'x') + "\r" + std::string(72, 'x') + "\r" + "Hello\r");
  EnterMessage(CurrentComposingContext(), 1);
  EXPECT_NE(Output().find("Addressee longer than 72 characters: type it again"), std::string::npos);
  EXPECT_EQ(Given(), Lines({"To: " + std::string(72, 'x'), "Subject: Hello", "Area: Fidonet Chat", ""}));
}

TEST_F(MessageEntryTest, AnEditorThatDoesNotStartImportsNothing) {
  g_settings.editor = "/no/such/editor $1";
  Keys("x\rs\r");
  ResetSleptMilliseconds();
  EnterMessage(CurrentComposingContext(), 1);
  EXPECT_EQ(Output(), "\r\nTo: Subject: \r\nDos error\r\n");
  // The menu's next screen would wipe "Dos error" at once: it stays for
  // the pause of the other one-line errors.
  EXPECT_GE(SleptMilliseconds(), 1000u);
  // The upper bound shows that the pause is taken once, not twice.
  EXPECT_LT(SleptMilliseconds(), 1100u);
  EXPECT_EQ(ReplyCount(), 0);
  EXPECT_EQ(ReadFile("EDIT.VMB"), Lines({"To: x", "Subject: s", "Area: Fidonet Chat", ""}));
  // The mark and the prepared message both stay after a failed start; the mark is cleared only in
  // the runs that store the message.
  EXPECT_NE(ReadFile("VMBSTATE.VMB").find("\r\nE\r\n"), std::string::npos);
}

TEST_F(MessageEntryTest, LeavingTheEditorUnchangedJunksForLackOfText) {
  // An empty script leaves the file as prepared: header lines and a blank line, with no text after
  // them.
  UseFakeEditor({});
  Keys("x\rs\r");
  EnterMessage(CurrentComposingContext(), 0);
  EXPECT_NE(Output().find("No text in message... junking\r\n"), std::string::npos);
  EXPECT_EQ(ReplyCount(), 0);
}

TEST_F(MessageEntryTest, AreasThatCannotTakeAMessageAreRefused) {
  struct Case {
    int16_t area;
    const char* output;
  } cases[] = {
      {-1, ""},
      {-2, ""},
      {3, "\r\nNot a valid area\r\n"},
      {99, "\r\nNot a valid area\r\n"},
      {2, "\r\nRead only area\r\n"},
  };
  for (const Case& c : cases) {
    ClearOutput();
    ResetSleptMilliseconds();
    EnterMessage(CurrentComposingContext(), c.area);
    EXPECT_EQ(Output(), c.output) << c.area;
    // Compares two truths: the pause happens exactly when a message is shown, so the silent
    // refusals of -1 and -2 must not wait.
    EXPECT_EQ(SleptMilliseconds() >= 1000, *c.output != '\0') << c.area;
    EXPECT_FALSE(FileExists("EDIT.VMB"));
    // The refusal comes before the pending mark is saved.
    EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
  }
}

TEST_F(MessageEntryTest, NetmailAddressesAreWrittenInNormalForm) {
  struct Case {
    const char* typed;
    // The user's zone is 2, so that zone is left out while 3 and 1 are kept. A point of 0 is
    // dropped, and "+2:250/0107" loses its sign and leading zero.
    const char* at;
  } cases[] = {
      {"250/107", "At: 250/107"},
      {"2:250/107.3", "At: 250/107.3"},
      {"3:100/1", "At: 3:100/1"},
      {"2:250/107.0", "At: 250/107"},
      {"1:234/56.7", "At: 1:234/56.7"},
      {" +2:250/0107", "At: 250/107"},
  };
  for (const Case& c : cases) {
    // The script adds no text, so these entries bring no message into the store and only the
    // header is of interest.
    UseFakeEditor({"save GIVEN.VMB"});
    Keys(std::string("Joe\r") + c.typed + "\rSubj\r");
    ClearOutput();
    EnterNetmail(CurrentComposingContext());
    EXPECT_EQ(Given(), Lines({"To: Joe", "Subject: Subj", c.at, ""})) << c.typed;
  }
  // Output is cleared in each round, so this looks at the last case only.
  ExpectOutputStart(kClear +
                    "Enter Netmail message\r\n\r\n"
                    "To: Fidonet address (eg 2:250/107.3)\r\n"
                    ": Subject: \r\n\r\nReading prepared message...");
}

TEST_F(MessageEntryTest, ABadNetmailAddressWritesNothing) {
  // An empty address is refused like a malformed one and ends the entry; it is not asked again, as
  // an empty To: or Subject: would be. The address comes before the subject, so no subject is
  // queued.
  for (const char* typed : {"250", "250/", "2:250/x", ""}) {
    // Known old contents show that a refused address leaves the prepared message untouched.
    WriteFile("EDIT.VMB", "old prepared message");
    Keys(std::string("Joe\r") + typed + "\r");
    ClearOutput();
    ResetSleptMilliseconds();
    EnterNetmail(CurrentComposingContext());
    EXPECT_EQ(Output(), kClear +
                            "Enter Netmail message\r\n\r\n"
                            "To: Fidonet address (eg 2:250/107.3)\r\n"
                            ": Bad address\r\n")
        << typed;
    EXPECT_GE(SleptMilliseconds(), 1000u);
    EXPECT_EQ(ReadFile("EDIT.VMB"), "old prepared message");
    EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
    EXPECT_FALSE(FileExists("GIVEN.VMB"));
  }
}

TEST_F(MessageEntryTest, TheNetmailAreaLeadsToNetmailEntryExceptInQwkMode) {
  UseFakeEditor({"save GIVEN.VMB"});
  Keys("Joe\r250/107\rSubj\r");
  // EnterMessage on the netmail area shows the netmail screen and asks for an address.
  EnterMessage(CurrentComposingContext(), 6);
  ExpectOutputStart(kClear + "Enter Netmail message\r\n");
  EXPECT_EQ(Given(), Lines({"To: Joe", "Subject: Subj", "At: 250/107", ""}));

  // In QWK mode the same area gives the ordinary two prompts and an Area: line, so no address is
  // queued.
  g_user.qwk = true;
  UseFakeEditor({"save GIVEN.VMB"});
  Keys("Joe\rSubj\r");
  ClearOutput();
  EnterMessage(CurrentComposingContext(), 6);
  ExpectOutputStart("\r\nTo: Subject: \r\n\r\nReading");
  EXPECT_EQ(Given(), Lines({"To: Joe", "Subject: Subj", "Area: NETMAIL", ""}));
}

TEST_F(MessageEntryTest, NetmailIsStoredWithItsAddress) {
  UseFakeEditor({"line Hello Joe"});
  Keys("joe bloggs\r1:234/56.7\rSubj\rn");
  EnterNetmail(CurrentComposingContext());
  ASSERT_EQ(ReplyCount(), 1);
  ReplyRecord r = Stored(1);
  EXPECT_EQ(r.to, "Joe Bloggs");
  EXPECT_EQ(r.destination, "1:234/56.7");
  // The address is stored both as text and as numbers, so the zone and point are checked on their
  // own.
  EXPECT_EQ(r.zone, 1);
  EXPECT_EQ(r.point, 7);
  EXPECT_EQ(r.flags, 0x0080);
  EXPECT_EQ(StoredText(1), "Hello Joe\r\n");
}

}  // namespace
