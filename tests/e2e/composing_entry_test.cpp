// New messages and netmail from the main menu of the built reader, the
// import left pending by a reader killed during the edit, and the life of
// the reply store across runs.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_search.h"
#include "tests/e2e/composing_e2e.h"
#include "tests/support/screen_check.h"

namespace {

// Types keys at the menu prompts of the built reader and then checks what the scripted editor was
// given, what the screen shows and what the reply store holds on disk. Each test writes its
// settings, and any editor script, before StartReader, because the reader finds them in the test
// directory; the store is read after the reader has ended. The packet built here serves all tests
// but the QWK one, and its area 3, with access 0x00, is the one refused as read-only.
// RestartReader opens a fresh session on the same files, showing what one run leaves to the next.
PacketBuilder EntryPacket() {
  PacketBuilder packet;
  packet.Area(0, "Local", "LOCAL").Area(1, "Fidonet Chat", "FIDOCHAT");
  packet.Area(2, "NETMAIL", "NETMAIL").Area(3, "Announce", "ANNOUNCE");
  packet.Access(0, 0x03).Access(1, 0x13).Access(2, 0x13).Access(3, 0x00);
  packet.Message(1, 1).To("ALL").From("JANE DOE").Subject("Hello").Body({"Hi all"});
  return packet;
}

// Fixed date and serial make equal calls give equal bytes, so the delete test can both fill the
// store with these records and compare the result with them. Zone -1 marks a reply to an area;
// netmail carries a real zone there.
ReplyRecord AreaReply(const std::string& to, const std::string& stem) {
  ReplyRecord r;
  r.to = to;
  r.subject = "About " + to;
  r.date = "05 Mar 96  14:07:09";
  r.serial = "313c4a8d";
  r.zone = -1;
  r.point = 1;
  r.text_stem = stem;
  r.destination = "FIDOCHAT";
  r.area = 1;
  return r;
}

class ComposingEntryE2e : public ComposingE2eTest {};

TEST_F(ComposingEntryE2e, NewMessagesAndNetmailFromTheMenu) {
  Settings();
  // 29 + 1 + 70 = 100 characters, more than one stored line takes: the text file must hold a piece
  // of 30, its blank kept at the end, and a piece of 70.
  const std::string long_line = std::string(29, 'a') + " " + std::string(70, 'b');
  // Sections are used up one per editor run, so their order must follow the entries typed below.
  // The doubled backslashes pass \t and \xE9 on as text for the editor to turn into single bytes.
  // The last section adds no line, which leaves that message empty.
  EditorScript({"save GIVEN_E.VMB", "line \\tTabbed text", "line " + long_line,
                "line caf\\xE9!", "next",
                "save GIVEN_N.VMB", "line Netmail text", "next",
                "save GIVEN_EN.VMB"});
  StartReader(EntryPacket());
  ASSERT_TRUE(ToMenu());
  EXPECT_NE(pty().Output().find("(N)etmail enter"), std::string::npos);

  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("1\r", "To: "));
  ASSERT_TRUE(Step("jane doe\r", "Subject: "));
  // The editor runs between the subject and this question, so the question arriving also means
  // that the editor has ended and its text has been read in.
  ASSERT_TRUE(Step("A new message\r", "Is this message private? "));
  EXPECT_TRUE(ScreenBecomes(pty(), {
                                       "Num  Area Name            Num  Area Name            Num  Area Name",
                                       "",
                                       "  0  Local                  1 *Fidonet Chat           2  NETMAIL",
                                       "  3  Announce",
                                       "",
                                       "Which area or (Q)uit? 1",
                                       "",
                                       "To: jane doe",
                                       "Subject: A new message",
                                       "",
                                       "",
                                       "Reading prepared message...",
                                       "",
                                       "To: jane doe",
                                       "Subject: A new message",
                                       "Area: Fidonet Chat",
                                       "AREA:FIDOCHAT",
                                       "",
                                       "1 character left out: 8BIT in DEFAULTS.VMB keeps accented letters",
                                       "  0% Quotes in message",
                                       "Is this message private?",
                                   }));
  ASSERT_TRUE(Step("n", "(Q)uit"));

  ASSERT_TRUE(Step("n", "Enter Netmail message"));
  ASSERT_TRUE(Expect("To: "));
  ASSERT_TRUE(Step("Bob\r", "Fidonet address (eg 2:250/107.3)"));
  // Zone 2 is the user's own and point 0 adds nothing, so the editor is given "At: 250/107". The
  // address 1:234/56.7 further down keeps both its zone and its point.
  ASSERT_TRUE(Step("2:250/107.0\r", "Subject: "));
  ASSERT_TRUE(Step("Net\r", "Is this message private? "));
  // Only netmail gets the crash question; the area message above went back to the menu straight
  // after the private one.
  ASSERT_TRUE(Step("y", "Set crash flag? "));
  EXPECT_TRUE(ScreenBecomes(pty(), {
                                       "Enter Netmail message",
                                       "",
                                       "To: Bob",
                                       "Fidonet address (eg 2:250/107.3)",
                                       ": 2:250/107.0",
                                       "Subject: Net",
                                       "",
                                       "",
                                       "Reading prepared message...",
                                       "",
                                       "To: Bob",
                                       "Subject: Net",
                                       "At: 250/107",
                                       "",
                                       "  0% Quotes in message",
                                       "Is this message private? y",
                                       "Set crash flag?",
                                   }));
  ASSERT_TRUE(Step("n", "(Q)uit"));

  // The first address has no slash, the second no node number. Both must fail before the editor
  // starts: a run here would use up the script's third section, and GIVEN_EN.VMB would not hold
  // the message to Cy.
  for (const char* bad : {"250\r", "250/\r"}) {
    ASSERT_TRUE(Step("n", "Enter Netmail message"));
    ASSERT_TRUE(Expect("To: "));
    ASSERT_TRUE(Step("Bob\r", "Fidonet address (eg 2:250/107.3)"));
    ASSERT_TRUE(Step(bad, "Bad address"));
    ASSERT_TRUE(Expect("(Q)uit"));
  }

  // The netmail area picked from the area list is netmail entry.
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("2\r", "Enter Netmail message"));
  ASSERT_TRUE(Expect("To: "));
  ASSERT_TRUE(Step("Cy\r", "Fidonet address (eg 2:250/107.3)"));
  ASSERT_TRUE(Step("1:234/56.7\r", "Subject: "));
  // The editor saved the header and added nothing, so the message is dropped without a private
  // question. That is why the store holds two replies at the end, not three.
  ASSERT_TRUE(Step("X\r", "No text in message... junking"));
  ASSERT_TRUE(Expect("(Q)uit"));

  // A read-only area is refused before anything is asked.
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("3\r", "Read only area"));
  ASSERT_TRUE(Expect("(Q)uit"));
  QuitFromMenu();

  // These copies were saved before the editor added its lines, so they show the prepared header
  // alone, ending in an empty line. The name is still as typed; the store has it as "Jane Doe".
  EXPECT_EQ(ReadFile("GIVEN_E.VMB"),
            Lines({"To: jane doe", "Subject: A new message", "Area: Fidonet Chat", ""}));
  EXPECT_EQ(ReadFile("GIVEN_N.VMB"), Lines({"To: Bob", "Subject: Net", "At: 250/107", ""}));
  EXPECT_EQ(ReadFile("GIVEN_EN.VMB"), Lines({"To: Cy", "Subject: X", "At: 1:234/56.7", ""}));

  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].to, "Jane Doe");
  EXPECT_EQ(replies[0].subject, "A new message");
  EXPECT_EQ(replies[0].destination, "FIDOCHAT");
  EXPECT_EQ(replies[0].flags, 0);
  // The tab has become eight blanks, the long line is cut after its blank, and the accented letter
  // is gone because 8BIT is not set.
  EXPECT_EQ(ReadFile(replies[0].text_stem + ".VMB"),
            Lines({"        Tabbed text", std::string(29, 'a') + " ", std::string(70, 'b'),
                   "caf!"}));
  EXPECT_EQ(replies[1].to, "Bob");
  // The destination is the short form, while zone, net and node hold the full address. Area 255
  // stands for netmail.
  EXPECT_EQ(replies[1].destination, "250/107");
  EXPECT_EQ(replies[1].zone, 2);
  EXPECT_EQ(replies[1].net, 250);
  EXPECT_EQ(replies[1].node, 107);
  EXPECT_EQ(replies[1].area, 255);
  // Private was answered yes and crash no. The netmail in the reply tests with both answered yes
  // has 0x0083, so crash adds 2; a private area message has just 1.
  EXPECT_EQ(replies[1].flags, 0x0081);
}

// The same accented line as in the first test, now with 8BIT set: the byte E9 must reach the text
// file unchanged instead of being left out.
TEST_F(ComposingEntryE2e, EightBitKeepsHighCharacters) {
  Settings("8BIT\r\n");
  EditorScript({"line caf\\xE9!"});
  StartReader(EntryPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("0\r", "To: "));
  ASSERT_TRUE(Step("Jane\r", "Subject: "));
  ASSERT_TRUE(Step("S\r", "Is this message private? "));
  ASSERT_TRUE(Step("n", "(Q)uit"));
  QuitFromMenu();
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(ReadFile(replies[0].text_stem + ".VMB"), "caf\xE9!\r\n");
}

// In a converted QWK packet an area called NETMAIL is an ordinary one: the menu offers no netmail
// entry, no address is asked, and the header names an area.
TEST_F(ComposingEntryE2e, QwkModeTreatsTheNetmailAreaAsAnArea) {
  Settings();
  EditorScript({"save GIVEN.VMB", "line In QWK"});
  PacketBuilder packet;
  packet.ConverterUser("JOHN SMITH", "TESTBBS");
  packet.Area(0, "NETMAIL", "NETMAIL").Area(1, "GENERAL", "GENERAL");
  packet.Message(1, 1).From("JANE DOE").Subject("Hello").Body({"Hi"});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  EXPECT_EQ(pty().Output().find("(N)etmail enter"), std::string::npos);
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("0\r", "To: "));
  // Looked for only once "To: " has arrived, since the netmail heading would have come before it.
  EXPECT_EQ(pty().Output().find("Enter Netmail message"), std::string::npos);
  ASSERT_TRUE(Step("Jane\r", "Subject: "));
  ASSERT_TRUE(Step("Q mail\r", "Is this message private? "));
  ASSERT_TRUE(Step("y", "(Q)uit"));
  QuitFromMenu();
  EXPECT_EQ(ReadFile("GIVEN.VMB"), Lines({"To: Jane", "Subject: Q mail", "Area: NETMAIL", ""}));
  // This user's store has another name than the default of StoredReplies, so it is searched for.
  // The pattern finds the store and not the texts, whose names start at M01.
  std::string store = FindFirstFile("M00*.VMB");
  ASSERT_FALSE(store.empty());
  std::vector<ReplyRecord> replies = StoredReplies(store);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].zone, -1);
  EXPECT_EQ(replies[0].destination, "NETMAIL");
  EXPECT_EQ(replies[0].flags, 1);
  // The QWK date form: month-day-year and hours:minutes, 13 characters.
  const std::string& date = replies[0].date;
  // Eight characters of date and five of time stand with no blank between them, as in
  // 03-05-9614:07, which puts the colon at index 10.
  ASSERT_EQ(date.size(), 13u) << date;
  EXPECT_EQ(date[2], '-');
  EXPECT_EQ(date[5], '-');
  EXPECT_EQ(date[10], ':');
}

// Kills the reader while the editor is open, then starts it twice: the first start must import the
// edited text, the second must find nothing left to import.
TEST_F(ComposingEntryE2e, AReaderKilledDuringTheEditImportsAtTheNextStart) {
  Settings();
  // The line comes before the pid, so once EDITOR.PID can be read the text is already written. The
  // sleep keeps the editor open while the reader is killed.
  EditorScript({"line Written before the kill", "pid EDITOR.PID", "sleep 30"});
  StartReader(EntryPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("1\r", "To: "));
  ASSERT_TRUE(Step("Jane\r", "Subject: "));
  // Sent without waiting for a prompt, because the editor now runs and the pid file is the signal
  // to go on.
  ASSERT_TRUE(pty().Send("Killed\r"));
  pid_t editor = WaitForPid("EDITOR.PID");
  // Must hold before the kill below: kill() with 0 or a negative number signals whole groups of
  // processes, the test's own among them.
  ASSERT_GT(editor, 0);
  pty().Kill(SIGKILL);
  pty().WaitExit();
  // The editor is a process of its own and can outlive the reader, so it is ended here before the
  // next run uses the same files.
  kill(editor, SIGKILL);
  // The reader had no chance to write anything on SIGKILL, so the E line must have been saved
  // before the editor was started.
  EXPECT_NE(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
  EXPECT_EQ(StoredReplies().size(), 0u);

  RestartReader();
  ASSERT_TRUE(Expect("Reading prepared message..."));
  ASSERT_TRUE(Expect("AREA:FIDOCHAT"));
  ASSERT_TRUE(Expect("Is this message private? "));
  // The import comes before the opening "Press a key", so its question is answered first and the
  // usual start follows.
  ASSERT_TRUE(Step("n", "Press a key "));
  ASSERT_TRUE(Step(" ", "(Q)uit"));
  QuitFromMenu();
  EXPECT_EQ(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].to, "Jane");
  EXPECT_EQ(replies[0].subject, "Killed");
  EXPECT_EQ(ReadFile(replies[0].text_stem + ".VMB"), "Written before the kill\r\n");

  // The mark is gone: a third start imports nothing.
  RestartReader();
  ASSERT_TRUE(Expect("Press a key "));
  EXPECT_EQ(pty().Output().find("Reading prepared message..."), std::string::npos);
  ASSERT_TRUE(Step(" ", "(Q)uit"));
  QuitFromMenu();
  EXPECT_EQ(StoredReplies().size(), 1u);
}

// The E line and EDIT.VMB are written by hand to stand for an interrupted edit. "To:jane" lacks
// the blank after the colon, so the header is refused and the line is shown with a star.
TEST_F(ComposingEntryE2e, APendingImportThatIsRefusedIsReported) {
  Settings();
  WriteFile("VMBSTATE.VMB", "E\r\n");
  WriteFile("EDIT.VMB", Lines({"To:jane", "Subject: s", "Area: Local", "", "text"}));
  StartReader(EntryPacket());
  ASSERT_TRUE(Expect("*To:jane"));
  ASSERT_TRUE(Expect("Error in message format"));
  ASSERT_TRUE(Expect("Junking message"));
  ASSERT_TRUE(ToMenu());
  QuitFromMenu();
  EXPECT_FALSE(FileExists("M002FA6B.VMB"));
  // The refused text stays on disk, so the user can still get at it, although nothing was stored.
  EXPECT_TRUE(FileExists("EDIT.VMB"));
}

// Leaving with (Q)uit removes a store without replies; saving the position from the reading loop
// keeps it. What is kept is the 192-byte head alone, which StoredReplies skips before the first
// record.
TEST_F(ComposingEntryE2e, AnEmptyStoreIsGoneAfterQuitButStaysAfterSave) {
  Settings();
  StartReader(EntryPacket());
  ASSERT_TRUE(ToMenu());
  QuitFromMenu();
  EXPECT_FALSE(FileExists("M002FA6B.VMB"));

  RestartReader();
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "(H)elp:"));
  ASSERT_TRUE(Step("s", "Will resume from saved position..."));
  EXPECT_EQ(pty().WaitExit(), 0);
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), std::string(192, '\0'));
}

// Starts from a store of a head and three records, 4 * 192 = 768 bytes, and deletes the first
// reply; 576 bytes must remain.
TEST_F(ComposingEntryE2e, DeletingAReplyMovesTheLaterOnesDown) {
  Settings();
  std::string store(192, '\0');
  const char* stems[] = {"M012FA6B", "M022FA6B", "M032FA6B"};
  const char* names[] = {"Ann", "Bob", "Cy"};
  for (int k = 0; k < 3; ++k) {
    store += EncodeReplyRecord(AreaReply(names[k], stems[k]));
    WriteFile(std::string(stems[k]) + ".VMB", std::string("Text of ") + names[k] + "\r\n");
  }
  WriteFile("M002FA6B.VMB", store);
  StartReader(EntryPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("v", "(D)elete (Q)uit : "));
  EXPECT_TRUE(ScreenBecomes(pty(), {
                                       "   !  !To                  !Subject                      !Area",
                                       "---+--+--------------------+-----------------------------+--------------------",
                                       "  1!  !Ann                 !About Ann                    !FIDOCHAT",
                                       "  2!  !Bob                 !About Bob                    !FIDOCHAT",
                                       "  3!  !Cy                  !About Cy                     !FIDOCHAT",
                                       "---+--+--------------------+-----------------------------+--------------------",
                                       "",
                                       "(E)dit (S)how (F)orward (D)elete (Q)uit :",
                                   }));
  ASSERT_TRUE(Step("d", "Which message? "));
  ASSERT_TRUE(Step("1\r", "(Q)uit"));
  QuitFromMenu();
  // Bob's record moves from offset 384 to 192 and Cy's from 576 to 384, each otherwise unchanged.
  // They keep their text stems, so the text files need no renaming when records move.
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), std::string(192, '\0') +
                                          EncodeReplyRecord(AreaReply("Bob", stems[1])) +
                                          EncodeReplyRecord(AreaReply("Cy", stems[2])));
  // The deleted reply takes its own text file with it.
  EXPECT_FALSE(FileExists("M012FA6B.VMB"));
  EXPECT_FALSE(FileExists("MESSINDX.$$$"));
}

}  // namespace
