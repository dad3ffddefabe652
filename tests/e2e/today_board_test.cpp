// A busy board's packet as its user gets it: shared/realdata's Synchronet
// packet HISPAMSX (2,037 headers, 157 of them votes; DOVE-Net and FidoNet
// areas; reply threads; extended QWK), zipped here as HISPAMSX.QWK the way
// the board sends it.  vembqwk converts it straight from the archive; the
// packet counts no votes, names every area in full, breaks no word where
// a line had a blank, and keeps the board's threads, which the reader
// offers and follows; a reply to message 2 goes out with the subject whole
// and the board's number of message 2 as its reference, and MultiMail
// reads both back.  Skipped with a note where the shared folder is absent.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <map>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "tests/e2e/cycle_e2e.h"
#include "tests/e2e/real_qwk_messages.h"
#include "tests/support/multimail_peer.h"
#include "tests/support/zip_writer.h"

namespace {

uint32_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

class TodayBoardTest : public CycleTest {};

TEST_F(TodayBoardTest, HispamsxFromItsArchiveToMultiMail) {
  const std::string realdata = RealDataDir();
  if (realdata.empty()) GTEST_SKIP() << "shared/realdata is absent: the HISPAMSX packet is not tested";
  const std::string real = realdata + "/synchronet-hispamsx/";
  const std::string control = ReadFile(real + "CONTROL.DAT");
  const std::string messages_dat = ReadFile(real + "MESSAGES.DAT");
  ASSERT_EQ(mkdir("down", 0755), 0);
  ASSERT_TRUE(WriteZip("down/HISPAMSX.QWK", {{"CONTROL.DAT", control},
                                             {"MESSAGES.DAT", messages_dat},
                                             {"HEADERS.DAT", ReadFile(real + "HEADERS.DAT")},
                                             {"DOOR.ID", ReadFile(real + "DOOR.ID")}}));
  CycleSettings("QWKIN\r\ndown/\r\n");
  std::string converter;
  ASSERT_EQ(RunConverter(converter), 0) << converter.substr(0, 2000);
  EXPECT_NE(converter.find("Packet  :  down/HISPAMSX.QWK"), std::string::npos);

  // Counts without the votes, area by area.
  const std::vector<RealMessage> real_messages = RealMessages(messages_dat);
  ASSERT_EQ(real_messages.size(), 1880u);
  std::map<uint16_t, int> expected_counts, counts;
  for (const RealMessage& m : real_messages) ++expected_counts[m.conference];
  const std::string index = ReadFile("MAILQIDX.KOB");
  std::vector<uint32_t> offsets;
  for (size_t k = 0; k + 12 <= index.size() && Word(index, k + 2) != 0x1a1a; k += 12) {
    ++counts[static_cast<uint16_t>(Word(index, k + 2))];
    offsets.push_back(Word(index, k + 8) | static_cast<uint32_t>(Word(index, k + 10)) << 16);
  }
  EXPECT_EQ(counts, expected_counts);

  // Every area by its full name (36 characters at most), as CONTROL.DAT has it.
  const std::vector<std::string> control_lines = CrLfLines(control);
  const std::string areas = ReadFile("AREASQ.KOB");
  std::vector<std::string> fields;
  for (size_t start = 0, bar; (bar = areas.find('|', start)) != std::string::npos; start = bar + 1)
    fields.push_back(areas.substr(start, bar - start));
  for (size_t k = 11; k + 1 < control_lines.size() && k < 11 + 2 * 72; k += 2) {
    const size_t area = std::stoul(control_lines[k]);
    ASSERT_LT(2 * area + 1, fields.size());
    const std::string name = control_lines[k + 1].substr(0, 36);
    EXPECT_EQ(fields[2 * area], name);
    EXPECT_EQ(fields[2 * area + 1], name);
  }
  EXPECT_EQ(fields[2 * 4014], "DOVE-Net Synchronet Discussion");

  // Each line of the board's text comes back whole when it is plain and
  // up to 80 characters long, in pieces of at most 79 characters when it
  // is plain and longer (a piece that ends inside the line ends with a
  // blank, unless the line had no blank there to break at), and in pieces
  // that join up again when it holds escape sequences (art; the rows of an
  // 80-column terminal, tested on their own).
  const std::string batch = ReadFile("BATQMAIL.KOB");
  ASSERT_EQ(offsets.size(), real_messages.size());
  size_t soft_breaks = 0;
  for (size_t k = 0; k < offsets.size(); ++k) {
    SCOPED_TRACE("message " + std::to_string(k + 1));
    size_t at = batch.find("\r\n\r\n", offsets[k]) + 4;
    std::vector<std::string> body;
    for (size_t end; (end = batch.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = batch.substr(at, end - at);
      if (line == "=-=-=-=-=-=-=") break;
      body.push_back(line);
    }
    size_t next = 0;
    for (const std::string& original : real_messages[k].lines) {
      std::string joined;
      while (next < body.size() && (joined.size() < original.size() || (original.empty() && joined.empty()))) {
        const std::string& piece = body[next++];
        const bool art = original.find('\x1b') != std::string::npos;
        if (!art) {
          ASSERT_LE(piece.size(), original.size() <= 80 ? 80u : 79u);
        }
        joined += piece;
        if (!art && joined.size() < original.size()) {
          const bool soft = piece.back() == ' ';
          soft_breaks += soft;
          EXPECT_TRUE(soft || piece.find(' ', 1) == std::string::npos) << "word broken: \"" << piece << "\"";
        }
        if (original.empty()) break;
      }
      ASSERT_EQ(joined, original);
    }
  }
  EXPECT_GT(soft_breaks, 100u);
  EXPECT_EQ(batch.find("survivalist cou\r\nrses"), std::string::npos);

  // A message of a thread in the packet: the reader offers both moves and
  // follows them.  Its first header line names the message it answers and
  // its first answer.
  uint16_t threaded = 0, answered = 0, answer = 0;
  for (size_t k = 0; k < offsets.size() && threaded == 0; ++k) {
    const std::string line1 = batch.substr(offsets[k], batch.find("\r\n", offsets[k]) - offsets[k]);
    unsigned number = 0, back = 0, on = 0;
    if (sscanf(line1.c_str() + 50, "%u  %u See %u", &number, &back, &on) == 3) {
      threaded = static_cast<uint16_t>(number);
      answered = static_cast<uint16_t>(back);
      answer = static_cast<uint16_t>(on);
    }
  }
  ASSERT_NE(threaded, 0) << "no message with both thread links";
  WriteFile("VMBSTATE.VMB", "R" + std::to_string(threaded) + " -2\r\n");
  EditorScript({"line Not much of a burger, if you ask me."});
  StartReaderHere();
  ASSERT_TRUE(Expect("Message #:  " + std::to_string(threaded) + " ("));
  size_t from = pty().Output().size();
  ASSERT_TRUE(PageToPrompt(0));
  ASSERT_TRUE(Expect("(R)eply (-+) (N)ext"));
  ASSERT_TRUE(Step("+", "Message #:  " + std::to_string(answer)));
  ASSERT_TRUE(PageToPrompt(pty().Output().rfind("Message #:  " + std::to_string(answer))));
  from = pty().Output().size();
  ASSERT_TRUE(Step("-", "Message #:  " + std::to_string(threaded)));
  ASSERT_TRUE(PageToPrompt(from));
  from = pty().Output().size();
  ASSERT_TRUE(Step("-", "Message #:  " + std::to_string(answered)));
  ASSERT_TRUE(PageToPrompt(from));
  ASSERT_TRUE(Step("q", "(Q)uit"));

  // The reply to message 2.
  const RealMessage& second = real_messages[1];
  ASSERT_FALSE(second.number.empty());
  from = pty().Output().size();
  ASSERT_TRUE(Step("r", "Message #:  1"));
  ASSERT_TRUE(PageToPrompt(from));
  from = pty().Output().size();
  ASSERT_TRUE(Step("n", "Message #:  2"));
  ASSERT_TRUE(PageToPrompt(from));
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("y", "Is this message private? "));
  ASSERT_TRUE(Step("n", "(H)elp:"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
  StartReaderHere();
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("p", " to the bulletin board."));
  EXPECT_EQ(pty().WaitExit(60000), 0);

  const std::string message_file = CommandOutput("unzip -p out/HISPAMSX.REP");
  std::vector<QwkReply> replies;
  std::string note;
  ASSERT_TRUE(ParseQwkReplies(message_file, replies, note)) << note;
  ASSERT_EQ(replies.size(), 1u);
  const std::string subject = "Re: " + TrimBlanks(second.subject);
  ASSERT_LE(subject.size(), 25u);
  EXPECT_EQ(replies[0].header.substr(71, 25), Field(subject, 25));
  EXPECT_EQ(replies[0].header.substr(108, 8), Field(second.number, 8));
  EXPECT_EQ(Word(replies[0].header, 123), second.conference);

  // MultiMail shows the reply, and writes the same subject and reference
  // again when it makes the reply packet anew from what it read.
  const std::string missing = MultiMailSession::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  MultiMailSession mm(dir_ + "/mm");
  mm.WriteSettings("Tbytecreator");
  ASSERT_EQ(system("cp down/HISPAMSX.QWK mm/down/ && cp out/HISPAMSX.REP mm/up/hispamsx.rep"), 0);
  ASSERT_TRUE(mm.Start(dir_ + "/mm/down/HISPAMSX.QWK"));
  std::string screen;
  ASSERT_TRUE(mm.OpenReplies(screen)) << screen;
  ASSERT_TRUE(mm.WaitFor(TrimBlanks(second.subject), screen)) << screen;
  ASSERT_TRUE(mm.Send("Enter"));
  ASSERT_TRUE(mm.WaitFor("Subj: " + subject, screen)) << screen;
  ASSERT_TRUE(mm.WriteRepliesAnew(screen)) << screen;
  std::string theirs;
  for (int i = 0; i < 100 && (theirs.empty() || theirs == message_file); i++) {
    usleep(100 * 1000);
    theirs = CommandOutput("unzip -p mm/up/hispamsx.rep HISPAMSX.MSG 2>/dev/null");
  }
  ASSERT_GE(theirs.size(), 256u) << theirs;
  EXPECT_EQ(theirs.substr(128 + 71, 25), Field(subject, 25));
  EXPECT_EQ(TrimBlanks(theirs.substr(128 + 108, 8)), second.number);
}

}  // namespace
