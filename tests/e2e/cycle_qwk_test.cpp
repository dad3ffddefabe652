// The whole cycle of a QWK user, on the demo QWK packet of The Lighthouse
// BBS (LIGHTHS, user Demo User): vembqwk converts it, and in a terminal the
// user pages through every message, replies to two of them, writes a new
// message and quits; a second run packs with zip.  The .REP archive is
// unzipped and its .MSG parsed block by block: it holds every reply.  Then
// MultiMail, a real QWK reader, opens the board's packet with our reply
// archive beside it and lists every reply with its To, Subject, conference
// and text.
//
// The expectations follow the demo's messages (demo/make_demo_qwk.cpp):
// message 1 from Mara Quinlan to All in Main Board, message 3 private from
// her to the user in Sysop Chat, 16 messages in all.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "tests/e2e/cycle_e2e.h"
#include "tests/support/multimail_peer.h"

namespace {

const std::string kBbsId = "LIGHTHS";

// A stored reply and its text, read before packing.
struct Stored {
  ReplyRecord record;
  std::vector<std::string> lines;
};

class QwkCycleTest : public CycleTest {
 protected:
  // Reads on with Space from the prompt of message `k` to that of `k + 1`.
  bool NextMessage(int k, int total) {
    size_t from = pty().Output().size();
    if (!pty().Send(" ")) return false;
    if (!PageToPrompt(from)) return false;
    const std::string counter = "[" + std::to_string(k + 1) + "/" + std::to_string(total) + "]";
    bool shown = pty().WaitFor(counter, kPtyTimeoutMs, from);
    if (!shown) ADD_FAILURE() << "no " << counter << " in:\n" << Screen(from);
    // The whole message came before its prompt, separator line included.
    EXPECT_NE(Screen(from).find("=-=-=-=-=-=-=\r\n\r" + counter), std::string::npos)
        << Screen(from);
    return shown;
  }
};

TEST_F(QwkCycleTest, ConvertReadReplyPackAndOpenInMultiMail) {
  if (FindPeerProgram("zip").empty() || FindPeerProgram("unzip").empty()) {
    GTEST_SKIP() << "zip or unzip is not installed (apt-get install zip unzip): no cycle";
  }
  MakeDemo(VEMBA_DEMO_QWK_BIN);
  CycleSettings("SIGN\r\nRead offline with Vemba\r\n\r\n");
  std::string converter;
  ASSERT_EQ(RunConverter(converter), 0) << converter;
  EXPECT_NE(converter.find("BBS name:  The Lighthouse BBS"), std::string::npos) << converter;
  EXPECT_NE(converter.find("   16 For Sale   From: Kwame Asante"), std::string::npos) << converter;

  EditorScript({"line Thank you, Mara.  The more prompt works fine.", "next",
                "line Everything looks right to me.", "line ----", "line Demo", "next",
                "line Could you post the contest logs afterwards?"});
  StartReaderHere();
  ASSERT_TRUE(Expect("User: Demo User on LIGHTHS"));
  ASSERT_TRUE(ToMenu());
  EXPECT_EQ(pty().Output().find("(N)etmail enter"), std::string::npos);

  // Every message, every page, in order; replies to messages 1 and 3.
  size_t from = pty().Output().size();
  ASSERT_TRUE(Step("r", "Message #:  1"));
  ASSERT_TRUE(PageToPrompt(from));
  ASSERT_TRUE(Expect("[1/16]"));
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("y", "Is this message private? "));
  ASSERT_TRUE(Step("n", "Choose signature line [1-1] or none [0] : "));
  ASSERT_TRUE(Step("1", "[1/16]"));
  for (int k = 1; k < 16; ++k) {
    ASSERT_TRUE(NextMessage(k, 16));
    if (k + 1 == 3) {
      ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
      ASSERT_TRUE(Step("n", "Is this message private? "));
      ASSERT_TRUE(Step("y", "Choose signature line"));
      ASSERT_TRUE(Step("0", "[3/16]"));
    }
  }
  // The long message took more than one page.
  EXPECT_NE(pty().Output().find("Thanks for calling, and thanks for sticking around."),
            std::string::npos);
  ASSERT_TRUE(Step("q", "(Q)uit"));

  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("4\r", "To: "));
  ASSERT_TRUE(Step("Tomas Reyes\r", "Subject: "));
  ASSERT_TRUE(Step("Contest logs\r", "Is this message private? "));
  ASSERT_TRUE(Step("n", "Choose signature line"));
  ASSERT_TRUE(Step("0", "(P)ack the responses"));
  QuitFromMenu();

  // The store outlives the run; what it holds is what must be packed.
  std::vector<std::string> store = FindFiles("M00*.VMB");
  ASSERT_EQ(store.size(), 1u);
  std::vector<Stored> stored;
  for (const ReplyRecord& record : StoredReplies(store[0])) {
    stored.push_back({record, CrLfLines(ReadFile(record.text_stem + ".VMB"))});
  }
  ASSERT_EQ(stored.size(), 3u);

  StartReaderHere();
  ASSERT_TRUE(ToMenu());
  from = pty().Output().size();
  ASSERT_TRUE(Step("p", " to the bulletin board."));
  EXPECT_EQ(pty().WaitExit(60000), 0);
  EXPECT_TRUE(SameTerminalMode(pty().ModeBefore(), pty().ModeNow()))
      << TerminalModeDifference(pty().ModeBefore(), pty().ModeNow());
  EXPECT_NE(Screen(from).find("Upload the file out/LIGHTHS.REP to the bulletin board."),
            std::string::npos)
      << Screen(from);
  EXPECT_TRUE(FindFiles("M0*.VMB").empty());
  EXPECT_TRUE(FindFiles("work/*.MSG").empty());

  ASSERT_EQ(ArchiveListing("out/LIGHTHS.REP"), "work/LIGHTHS.MSG\n");
  ASSERT_EQ(system("unzip -q -o out/LIGHTHS.REP -d unpacked"), 0);
  const std::string message_file = ReadFile("unpacked/work/LIGHTHS.MSG");
  ASSERT_GE(message_file.size(), 128u);
  EXPECT_EQ(message_file.substr(0, 128), Field(kBbsId, 128));
  std::vector<QwkReply> replies;
  std::string note;
  ASSERT_TRUE(ParseQwkReplies(message_file, replies, note)) << note;
  ASSERT_EQ(replies.size(), stored.size());

  struct Expected {
    char status;
    uint16_t conference;
    const char* to;
    const char* subject;
    std::vector<std::string> own_lines;  // lines the user wrote, in the text as written
    std::string signature;
    const char* reference;  // the board's number of the message answered
  } expected[] = {
      {' ', 0, "Mara Quinlan", "Re: Welcome to the demo",
       {"In a message to All <18 Dec 26 19:42> Mara Quinlan wrote:",
        "Thank you, Mara.  The more prompt works fine."},
       "... Read offline with Vemba", "1"},
      {'*', 1, "Mara Quinlan", "Re: Your account",
       {"Everything looks right to me.", "-+--", "Demo"}, "", "3"},
      {' ', 4, "Tomas Reyes", "Contest logs", {"Could you post the contest logs afterwards?"}, "", "0"},
  };
  for (size_t k = 0; k < replies.size(); ++k) {
    SCOPED_TRACE(k);
    const std::string& h = replies[k].header;
    const Expected& e = expected[k];
    const std::string number = std::to_string(e.conference);
    EXPECT_EQ(h[0], e.status);
    EXPECT_EQ(h.substr(1, 7), Field(number, 7));
    EXPECT_EQ(h.substr(8, 13), stored[k].record.date);
    EXPECT_EQ(h.substr(21, 25), Field(e.to, 25));
    EXPECT_EQ(h.substr(46, 25), Field("Demo User", 25));
    EXPECT_EQ(h.substr(71, 25), Field(e.subject, 25));
    EXPECT_EQ(h.substr(96, 20), Field("", 12) + Field(e.reference, 8));
    EXPECT_EQ(static_cast<unsigned char>(h[122]), 0xE1);
    EXPECT_EQ(static_cast<unsigned char>(h[123]) | static_cast<unsigned char>(h[124]) << 8,
              e.conference);
    EXPECT_EQ(h.substr(125, 3), "   ");
    EXPECT_EQ(replies[k].fill.find_first_not_of(' '), std::string::npos);

    // The stored text (the program's mark 02h taken off, dashes defused),
    // then the signature and the program's lines.
    std::vector<std::string> text;
    for (std::string line : stored[k].lines) {
      if (!line.empty() && line[0] == '\x02') line.erase(0, 1);
      if (line.size() > 2 && (line.compare(0, 3, "---") == 0 || line.compare(0, 3, "=-=") == 0)) {
        line[1] = '+';
      }
      text.push_back(line);
    }
    if (!e.signature.empty()) text.push_back(e.signature);
    text.push_back("---");
    text.push_back(" * VEMBA QWK 1.60 *");
    EXPECT_EQ(replies[k].lines, text);
    for (const std::string& own : e.own_lines) {
      EXPECT_NE(std::find(replies[k].lines.begin(), replies[k].lines.end(), own),
                replies[k].lines.end())
          << own;
    }
  }

  // MultiMail with the board's packet and our reply archive beside it.
  const std::string missing = MultiMailSession::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  MultiMailSession mm(dir_ + "/mm");
  mm.WriteSettings("Demo User");
  ASSERT_EQ(system(("zip -q -j mm/down/" + kBbsId + ".QWK CONTROL.DAT MESSAGES.DAT").c_str()), 0);
  ASSERT_EQ(system("cp out/LIGHTHS.REP mm/up/lighths.rep"), 0);
  ASSERT_TRUE(mm.Start(dir_ + "/mm/down/" + kBbsId + ".QWK"));
  std::string screen;
  ASSERT_TRUE(mm.WaitFor("Existing replies found", screen)) << screen;
  ASSERT_TRUE(mm.Send("Enter"));
  ASSERT_TRUE(mm.WaitFor("Letters written by you", screen)) << screen;
  EXPECT_NE(screen.find("REPLY  Letters written by you                                3"),
            std::string::npos)
      << screen;
  const char* conference_names[] = {"Main Board", "Sysop Chat", "Ham Radio"};
  ASSERT_TRUE(mm.Send("Home"));
  ASSERT_TRUE(mm.Send("Enter"));
  ASSERT_TRUE(mm.WaitFor("Tomas Reyes", screen)) << screen;
  for (size_t k = 0; k < 3; ++k) {
    // The list, sorted by subject, shows subjects without their "Re: ".
    std::string listed = expected[k].subject;
    if (listed.compare(0, 4, "Re: ") == 0) listed.erase(0, 4);
    EXPECT_NE(screen.find(Field(expected[k].to, 16) + Field(listed, 32) + conference_names[k]),
              std::string::npos)
        << k << "\n" << screen;
  }
  // Each letter, one after the other: its header and its whole text.
  ASSERT_TRUE(mm.Send("Enter"));
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::string position = "(" + std::to_string(k + 1) + " of 3)";
    ASSERT_TRUE(mm.WaitFor(position, screen)) << screen;
    ASSERT_TRUE(mm.WaitFor("REPLY in: ", screen)) << screen;
    // The private flag: reverse video from "Pvt" on, or from "Read" on.
    const std::string flags = mm.ScreenWithAttributes();
    const bool is_private = expected[k].status == '*';
    EXPECT_NE(flags.find(is_private ? "Stat: \x1b[7mPvt Read " : "Stat: Pvt \x1b[7mRead "),
              std::string::npos)
        << flags;
    std::string text;
    for (const std::string& line : replies[k].lines) {
      text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    for (const std::string& part :
         {std::string("  From: Demo User"), "    To: " + std::string(expected[k].to),
          "  Subj: " + std::string(expected[k].subject),
          "REPLY in: " + std::string(conference_names[k]), "\n\n" + text}) {
      EXPECT_NE(screen.find(part), std::string::npos) << part << "\n" << screen;
    }
    ASSERT_TRUE(mm.Send("+"));
  }
}

}  // namespace
