// Replies and forwards from the reading loop of the built reader, with the
// scripted editor: what the editor is given, and what the store holds after.
#include <string>
#include <vector>

#include "tests/e2e/composing_e2e.h"
#include "tests/support/screen_check.h"

namespace {

// Answers and forwards messages from the reading loop, with the scripted editor saving the
// prepared text it is given before adding lines. Each test waits for this prompt to know that a
// reply or forward is over and the next key will be read by the loop. The saved copies show what
// was prepared, the reply store and its text files what was kept after the questions. Editor
// sections are used one per run, so a reply that starts no editor leaves its section for the next.
const std::string kPrompt = "(H)elp:";

// Area 1 allows private messages and the alias, the netmail area the crash
// flag; #1 is an echo message to the user, #2 netmail with its address.
PacketBuilder ComposingPacket() {
  PacketBuilder packet;
  packet.Area(0, "Local", "LOCAL").Area(1, "Fidonet Chat", "FIDOCHAT");
  packet.Area(2, "NETMAIL", "NETMAIL");
  packet.Access(0, 0x03).Access(1, 0x13).Access(2, 0x13);
  // The first body line carries the full subject, so replies say "Hello John", not "Hello". The
  // others are a control line, an old quote, a tear line, an origin line and a SEEN-BY line, which
  // the ways of quoting treat differently.
  packet.Message(1, 1).To("JOHN SMITH").From("JANE DOE").Subject("Hello").ToUser()
      .Date("05 Mar 96 14:07:00  ")
      .Body({"RE: Hello John", "\x01MSGID: 2:250/108 1234abcd", "How are you?",
             "JS> old quote", "--- Editor 1.0", " * Origin: Jane's place (2:250/108)",
             "SEEN-BY: 250/107"});
  // The FROM-ADDRESS line gives the address a netmail reply goes to and is not quoted. The byte 1A
  // is there to show that a control character in the text is replaced, by "#".
  packet.Message(2, 2).To("JOHN SMITH").From("BOB BROWN").Subject("Netmail").ToUser()
      .Date("06 Mar 96 10:00:00  ").Body({"FROM-ADDRESS: 1:234/56", "Hi John", "\x1a"});
  return packet;
}

// Kept apart from the REPLY line because the import strips just this header; what follows it
// becomes the stored text.
const std::string kReplyHeader = "To: Jane Doe\r\nSubject: Re: Hello John\r\nArea: Fidonet Chat\r\n\r\n";
// The REPLY line repeats the id from the MSGID line of the message answered.
const std::string kReplyHead = kReplyHeader + "\x01REPLY: 2:250/108 1234abcd\r\n";

class ComposingReplyE2e : public ComposingE2eTest {};

// Answers the same message three times, with Y, G and N at the quote question, and varies the
// private and signature answers, so each stored record differs from the others in a known way.
TEST_F(ComposingReplyE2e, RepliesWithEachQuoteAnswer) {
  // One signature is defined, hence the range [1-1] in the question; the empty line ends the list.
  Settings("SIGN\r\nSig one\r\n\r\n");
  EditorScript({"save GIVEN_Y.VMB", "line My answer", "next",
                "save GIVEN_G.VMB", "line Second answer", "next",
                "save GIVEN_N.VMB", "line Third answer"});
  StartReader(ComposingPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", kPrompt));

  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("y", "Is this message private? "));
  // The figure agrees with counting characters without line ends: the two quoted lines have 17 +
  // 15 = 32, the answer has 9, and 32 / 41 is 78%. The intro and REPLY lines are not part of that
  // sum.
  EXPECT_NE(pty().Output().find(" 78% Quotes in message"), std::string::npos);
  // The message stays above the prompts; the prepared text's head is shown.
  EXPECT_TRUE(ScreenBecomes(pty(), {
                                       "      To:  JOHN SMITH                 Message #:  1",
                                       "    From:  JANE DOE                   Submitted:  05 Mar 96 14:07:00",
                                       " Subject:  Hello                         Status:  Public",
                                       "Received:  No                             Group:  Fidonet Chat (1)",
                                       "",
                                       "RE: Hello John",
                                       "How are you?",
                                       "JS> old quote",
                                       "--- Editor 1.0",
                                       " * Origin: Jane's place (2:250/108)",
                                       "=-=-=-=-=-=-=",
                                       "[1/2] (R)eply (N)ext (P)rev (H)elp: R",
                                       "Quote original message? (Y/G/N) y",
                                       "",
                                       "Reading prepared message...",
                                       "",
                                       "To: Jane Doe",
                                       "Subject: Re: Hello John",
                                       "Area: Fidonet Chat",
                                       "AREA:FIDOCHAT",
                                       "",
                                       " 78% Quotes in message",
                                       "Is this message private?",
                                   }));
  ASSERT_TRUE(Step("n", "Choose signature line [1-1] or none [0] : "));
  ASSERT_TRUE(Step("1", kPrompt));

  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("g", "Is this message private? "));
  ASSERT_TRUE(Step("y", "Choose signature line"));
  ASSERT_TRUE(Step("0", kPrompt));

  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("n", "Is this message private? "));
  EXPECT_TRUE(Step("n", "Choose signature line"));
  // A key that is no number counts as no signature, like 0: the third record is expected to hold
  // 0.
  ASSERT_TRUE(Step("x", kPrompt));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();

  // Y quotes only what was written: the control, tear, origin and SEEN-BY lines are left out. New
  // text gets the sender's initials, while a line already quoted keeps JS and gets one more ">".
  EXPECT_EQ(ReadFile("GIVEN_Y.VMB"),
            kReplyHead +
                "\x02In a message to John Smith <05 Mar 96 14:07> Jane Doe wrote:\r\n"
                "\r\n"
                " JD> How are you?\r\n"
                " >JS> old quote\r\n"
                "\r\n");
  // G quotes those lines too, but altered (@MSGID, -+-, + Origin, $EEN-BY), so that no program
  // takes them for the reply's own. The subject line is left out here as well.
  EXPECT_EQ(ReadFile("GIVEN_G.VMB"),
            kReplyHead +
                "\x02In a message to John Smith <05 Mar 96 14:07> Jane Doe wrote:\r\n"
                "\r\n"
                " JD> @MSGID: 2:250/108 1234abcd\r\n"
                " JD> How are you?\r\n"
                " >JS> old quote\r\n"
                " JD> -+- Editor 1.0\r\n"
                " JD> + Origin: Jane's place (2:250/108)\r\n"
                " JD> $EEN-BY: 250/107\r\n"
                "\r\n");
  // N gives the header and the REPLY line, with no intro.
  EXPECT_EQ(ReadFile("GIVEN_N.VMB"), kReplyHead);

  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 3u);
  const char* stems[] = {"M012FA6B", "M022FA6B", "M032FA6B"};
  const uint16_t flags[] = {0, 1, 0};
  const int16_t signatures[] = {1, 0, 0};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(replies[k].to, "Jane Doe");
    EXPECT_EQ(replies[k].subject, "Re: Hello John");
    EXPECT_TRUE(IsFidoDate(replies[k].date)) << replies[k].date;
    EXPECT_TRUE(IsSerial(replies[k].serial)) << replies[k].serial;
    EXPECT_EQ(replies[k].zone, -1);
    EXPECT_EQ(replies[k].net, 0);
    // A reply to an area has no node address, and its node field holds the number of the chosen
    // signature.
    EXPECT_EQ(replies[k].node, signatures[k]);
    EXPECT_EQ(replies[k].point, 1);
    EXPECT_EQ(replies[k].flags, flags[k]);
    EXPECT_EQ(replies[k].text_stem, stems[k]);
    EXPECT_EQ(replies[k].destination, "FIDOCHAT");
    EXPECT_EQ(replies[k].area, 1);
  }
  // The stored text is the prepared one without its header, followed by the editor's line; the
  // marks 01 and 02 at the line starts are kept.
  EXPECT_EQ(ReadFile("M012FA6B.VMB"),
            ReadFile("GIVEN_Y.VMB").substr(kReplyHeader.size()) + "My answer\r\n");
  EXPECT_EQ(ReadFile("M032FA6B.VMB"), "\x01REPLY: 2:250/108 1234abcd\r\nThird answer\r\n");
  // A normal end drops the pending mark.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
}

// At a terminal a one-key question shows no control key as a glyph
// (Backspace, Ctrl-C and Esc were ⌂ ♥ ←), and Esc at the quote question
// starts no reply: no editor, nothing stored.
TEST_F(ComposingReplyE2e, ControlKeysAtOneKeyQuestionsShowNothingAndEscStartsNoReply) {
  Settings("SIGN\r\nSig one\r\n\r\n");
  EditorScript({"line Plain answer"});
  StartReader(ComposingPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", kPrompt));
  // Marks where the output stands now, so the check after Esc looks only at what this reply
  // attempt printed.
  size_t from = pty().Output().size();
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  // The reading prompt again is the sentinel: by then an editor would
  // have been started.
  ASSERT_TRUE(Step("\x1b", kPrompt));
  EXPECT_EQ(Since(from).find("Reading prepared message"), std::string::npos) << Since(from);
  // No prepared file was written either, so the Esc took effect before any text was made.
  EXPECT_FALSE(FileExists("EDIT.VMB"));
  // Backspace and Ctrl-C answer as any other key does, and show nothing.
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  // Backspace counts as no quoting, and Ctrl-C below as not private; the stored text and flags at
  // the end confirm both.
  ASSERT_TRUE(Step("\x7f", "Is this message private? "));
  ASSERT_TRUE(Step("\x03", "Choose signature line"));
  const ScreenImage screen = pty().Screen();
  int questions = 0;
  for (int row = 0; row < screen.rows; ++row) {
    const std::string text = screen.Row(row);
    for (const char* question : {"Quote original message? (Y/G/N)", "Is this message private?"}) {
      if (text.find(question) == std::string::npos) continue;
      ++questions;
      // The whole row must equal the question, so even one glyph after it fails the test.
      EXPECT_EQ(text, question) << screen.Dump();
    }
  }
  // The quote question was asked twice and the private question once. Without this count the loop
  // would also pass on a screen that shows none of them.
  EXPECT_EQ(questions, 3) << screen.Dump();
  ASSERT_TRUE(Step("0", kPrompt));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
  const std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 1u) << "the Esc started a reply";
  EXPECT_EQ(replies[0].flags, 0) << "Ctrl-C made the reply private";
  EXPECT_EQ(ReadFile(replies[0].text_stem + ".VMB"), "\x01REPLY: 2:250/108 1234abcd\r\nPlain answer\r\n");
}

// Expands a custom intro for an area reply, then answers netmail, which keeps its own fixed intro
// in spite of the setting.
TEST_F(ComposingReplyE2e, ACustomIntroAndANetmailReply) {
  Settings("INTRO\r\n$1 ($2) wrote on $d about $s:$/Costs $$5 $x!\r\n");
  // The first section adds nothing, so that reply is all quote and is junked; only the netmail
  // reply is stored.
  EditorScript({"save GIVEN_AREA.VMB", "next", "save GIVEN_NET.VMB", "line Thanks Bob"});
  StartReader(ComposingPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", kPrompt));
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("y", "Message all quote... junking"));
  ASSERT_TRUE(Expect(kPrompt));
  ASSERT_TRUE(Step("n", "Netmail"));
  ASSERT_TRUE(Expect(kPrompt));
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("y", "Is this message private? "));
  ASSERT_TRUE(Step("y", "Set crash flag? "));
  ASSERT_TRUE(Step("y", kPrompt));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();

  // $1 and $2 give the first and last name, $d the date, $s the subject, $/ starts a new intro
  // line with its own 02 mark, $$ is a dollar sign and the unknown $x gives nothing. The literal
  // is split before "Costs" because C is a hex digit and would join the \x02 escape.
  EXPECT_EQ(ReadFile("GIVEN_AREA.VMB"),
            kReplyHead +
                "\x02Jane (Doe) wrote on 05 Mar 96 14:07 about Hello John:\r\n"
                "\x02" "Costs $5 !\r\n"
                "\r\n"
                " JD> How are you?\r\n"
                " >JS> old quote\r\n"
                "\r\n");
  // Message 2 has no MSGID line, so the reply has no REPLY line.
  EXPECT_EQ(ReadFile("GIVEN_NET.VMB"),
            "To: Bob Brown\r\nSubject: Re: Netmail\r\nAt: 1:234/56\r\n\r\n"
            "\x02In a Matrix message of <06 Mar 96 10:00> you wrote:\r\n"
            "\r\n"
            " BB> Hi John\r\n"
            " BB> #\r\n"
            "\r\n");
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].destination, "1:234/56");
  EXPECT_EQ(replies[0].zone, 1);
  EXPECT_EQ(replies[0].net, 234);
  EXPECT_EQ(replies[0].node, 56);
  EXPECT_EQ(replies[0].point, 0);
  EXPECT_EQ(replies[0].area, 255);
  // Private and crash were both answered yes; with crash answered no, netmail has 0x0081.
  EXPECT_EQ(replies[0].flags, 0x0083);
}

// Forwards message 1 twice, into an area unedited and as netmail with an added line, so both texts
// begin with the same forward block.
TEST_F(ComposingReplyE2e, ForwardsIntoAnAreaAndAsNetmail) {
  Settings("KLUDGES\r\n");
  // One section is enough: the first forward declines editing and the one with the bad address
  // ends before the editor, so only the last forward runs it.
  EditorScript({"save GIVEN_NET.VMB", "line FYI"});
  StartReader(ComposingPacket());
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", kPrompt));
  ASSERT_TRUE(Step("f", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("0\r", "Forward to: "));
  ASSERT_TRUE(Step("Joe Bloggs\r", "Edit forwarded message? "));
  ASSERT_TRUE(Step("n", "Is this message private? "));
  ASSERT_TRUE(Step("n", kPrompt));
  const std::string forward_block =
      "* Forwarded message from FIDOCHAT\r\n"
      "* From   : Jane Doe\r\n"
      "* To     : John Smith\r\n"
      "* Subject: Hello John\r\n"
      "* Date   : 05 Mar 96 14:07:00\r\n"
      "* Message forwarded using VEMBA 1.60\r\n"
      "\r\n";
  // Read now, since the file is left in place after the import and the next forward writes it
  // anew. The control lines are altered as in a G quote, but no initials are put before the text.
  EXPECT_EQ(ReadFile("EDIT.VMB"),
            "To: Joe Bloggs\r\nSubject: Hello John\r\nArea: Local\r\n\r\n" + forward_block +
                "@MSGID: 2:250/108 1234abcd\r\n"
                "How are you?\r\n"
                "JS> old quote\r\n"
                "-+- Editor 1.0\r\n"
                " + Origin: Jane's place (2:250/108)\r\n"
                "$EEN-BY: 250/107\r\n"
                "\r\n"
                "\r\n");

  ASSERT_TRUE(Step("f", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("2\r", "Forward to: "));
  ASSERT_TRUE(Step("Ann\r", "Fidonet address (eg 2:250/107.3)"));
  // An address without a slash ends the forward and leads back to the reading prompt, not to the
  // menu.
  ASSERT_TRUE(Step("250\r", "Bad netmail address"));
  ASSERT_TRUE(Expect(kPrompt));
  ASSERT_TRUE(Step("f", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("2\r", "Forward to: "));
  ASSERT_TRUE(Step("Ann\r", "Fidonet address (eg 2:250/107.3)"));
  ASSERT_TRUE(Step("3:100/1\r", "Edit forwarded message? "));
  ASSERT_TRUE(Step("y", "Is this message private? "));
  ASSERT_TRUE(Step("y", "Set crash flag? "));
  ASSERT_TRUE(Step("n", kPrompt));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();

  const std::string net_head = "To: Ann\r\nSubject: Hello John\r\nAt: 3:100/1\r\n\r\n";
  EXPECT_EQ(ReadFile("GIVEN_NET.VMB").substr(0, net_head.size()), net_head);
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].to, "Joe Bloggs");
  EXPECT_EQ(replies[0].destination, "LOCAL");
  EXPECT_EQ(replies[0].flags, 0);
  EXPECT_EQ(replies[1].to, "Ann");
  EXPECT_EQ(replies[1].destination, "3:100/1");
  EXPECT_EQ(replies[1].flags, 0x0081);
  std::string text = ReadFile(replies[1].text_stem + ".VMB");
  EXPECT_EQ(text.substr(0, forward_block.size()), forward_block);
  // The nine characters are two line ends, FYI and its line end: the added line comes after the
  // empty lines that close the forwarded text.
  EXPECT_EQ(text.substr(text.size() - 9), "\r\n\r\nFYI\r\n");
}

}  // namespace
