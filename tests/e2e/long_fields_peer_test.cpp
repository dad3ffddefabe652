// A reply to a message whose sender's name (50 characters) and subject (60)
// are longer than a QWK header holds: the reader answers it with both
// whole, packs the reply with the subject and the addressee in extended
// QWK lines, and MultiMail, a real QWK reader, shows both whole and writes
// them whole again when it makes the reply packet anew (F2).  Skipped with
// a note where MultiMail, tmux, zip or unzip is missing.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/cycle_e2e.h"
#include "tests/support/command_output.h"
#include "tests/support/multimail_peer.h"
#include "tests/support/qwk_builder.h"
#include "tests/support/zip_writer.h"

namespace {

const std::string kSender = "Maximiliana Theodora Von Habsburg-Lothringen Smith";          // 50
const std::string kSubject = "Favorite fast food items of the nineteen-eighties, revisited";  // 60

class LongFieldsPeerTest : public CycleTest {};

TEST_F(LongFieldsPeerTest, AReplyWithALongAddresseeAndSubjectReachesMultiMailWhole) {
  ASSERT_EQ(kSender.size(), 50u);
  ASSERT_EQ(kSubject.size(), 60u);
  const std::string missing = MultiMailSession::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;

  // The board's packet MYBBS.QWK: its one message gives the fields whole
  // in extended lines, as Synchronet writes them.
  QwkMessage message;
  message.to = "JOHN SMITH";
  message.from = kSender.substr(0, 25);
  message.subject = kSubject.substr(0, 25);
  message.conference = 12;
  message.number = "4711";
  message.text = "From: " + kSender + "\xE3" "Subject: " + kSubject + "\xE3" "Which was yours?\xE3";
  const std::string control = ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"12", "Chat"}});
  ASSERT_EQ(mkdir("down", 0755), 0);
  ASSERT_TRUE(WriteZip("down/MYBBS.QWK", {{"CONTROL.DAT", control}, {"MESSAGES.DAT", MessagesDat({message})}}));
  CycleSettings("QWKIN\r\ndown/\r\n");
  std::string converter;
  ASSERT_EQ(RunConverter(converter), 0) << converter;

  // The reader shows both whole, answers, and packs.
  EditorScript({"line Mine was the onion rings."});
  WriteFile("VMBSTATE.VMB", "R1 -2\r\n");
  StartReaderHere();
  ASSERT_TRUE(Expect("(H)elp:"));
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("n", "Is this message private? "));
  ASSERT_TRUE(Step("n", "(H)elp:"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  ASSERT_TRUE(Step("p", " to the bulletin board."));
  EXPECT_EQ(pty().WaitExit(60000), 0);
  const std::string ours = CommandOutput("unzip -p out/MYBBS.REP '*MYBBS.MSG'");
  std::vector<QwkReply> replies;
  std::string note;
  ASSERT_TRUE(ParseQwkReplies(ours, replies, note)) << note;
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].header.substr(21, 25), kSender.substr(0, 25));
  EXPECT_EQ(replies[0].header.substr(108, 8), Field("4711", 8));
  ASSERT_GE(replies[0].lines.size(), 3u);
  EXPECT_EQ(replies[0].lines[0], "Subject: Re: " + kSubject);
  EXPECT_EQ(replies[0].lines[1], "To: " + kSender);
  EXPECT_EQ(replies[0].lines[2], "Mine was the onion rings.");

  // MultiMail shows the reply with both whole, and writes them whole again.
  MultiMailSession mm(dir_ + "/mm");
  mm.WriteSettings("John Smith");
  ASSERT_EQ(system("cp down/MYBBS.QWK mm/down/ && cp out/MYBBS.REP mm/up/mybbs.rep"), 0);
  ASSERT_TRUE(mm.Start(dir_ + "/mm/down/MYBBS.QWK"));
  std::string screen;
  ASSERT_TRUE(mm.OpenReplies(screen)) << screen;
  ASSERT_TRUE(mm.WaitFor("Favorite fast food", screen)) << screen;
  ASSERT_TRUE(mm.Send("Enter"));
  ASSERT_TRUE(mm.WaitFor("Mine was the onion rings.", screen)) << screen;
  EXPECT_NE(screen.find("To: " + kSender), std::string::npos) << screen;
  EXPECT_NE(screen.find("Subj: Re: " + kSubject), std::string::npos) << screen;
  ASSERT_TRUE(mm.WriteRepliesAnew(screen)) << screen;
  // Ours holds work/MYBBS.MSG; MultiMail's new archive holds MYBBS.MSG.
  std::string listing;
  for (int i = 0; i < 100 && listing != "MYBBS.MSG\n"; i++) {
    usleep(100 * 1000);
    listing = CommandOutput("unzip -Z1 mm/up/mybbs.rep 2>/dev/null");
  }
  ASSERT_EQ(listing, "MYBBS.MSG\n") << "MultiMail did not write the reply packet anew";
  const std::string theirs = CommandOutput("unzip -p mm/up/mybbs.rep MYBBS.MSG");
  std::vector<QwkReply> rewritten;
  ASSERT_TRUE(ParseQwkReplies(theirs, rewritten, note)) << note << "\n" << theirs;
  ASSERT_EQ(rewritten.size(), 1u);
  const std::vector<std::string>& lines = rewritten[0].lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Subject: Re: " + kSubject), lines.end()) << theirs;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "To: " + kSender), lines.end()) << theirs;
}

}  // namespace
