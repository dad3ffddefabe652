// The built reader killed in a pseudo-terminal at the moments a user can
// reach from outside: while an import asks its questions, back at the menu
// after a reply was stored, and while the packer runs.  The next start
// loses nothing, imports nothing twice, and starts and ends cleanly.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_search.h"
#include "reader/composing/reply_file.h"
#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

namespace {

class KillTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(mkdir("work", 0755), 0);
    ASSERT_EQ(mkdir("out", 0755), 0);
  }

  // Area 1 takes private and public messages, so the import asks whether
  // the message is private.  The packer is the scripted tool, which writes
  // a partial archive and then waits.
  void Prepare(bool qwk) {
    const std::string tools = VEMBA_TOOLS_DIR;
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n" + tools + "/fake_editor $1\r\nPACKER\r\n" + tools +
                                  "/fake_editor $1 $2\r\nFASTDRIVE\r\nwork/\r\nPACKTO\r\nout/\r\n");
    PacketBuilder packet(qwk ? 'Q' : 'A');
    if (qwk) packet.ConverterUser("JOHN SMITH", "MYBBS");
    packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT");
    packet.Access(0, 0x02).Access(1, 0x03);
    packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi"});
    packet.Write(dir_);
    // Each run of the tool takes the script beside its file: the editor's
    // beside the prepared message, the packer's beside the archive.
    WriteFile("work/EDITSCRIPT.TXT", "line Kept through the kill\n");
    WriteFile("out/EDITSCRIPT.TXT", "raw partial archive\npid PACKER.PID\nsleep 30\n");
  }

  bool Start(PtySession& pty) { return pty.Start(VEMBA_READER_BIN, {}, dir_); }

  bool Step(PtySession& pty, const std::string& keys, const std::string& text) {
    size_t from = pty.Output().size();
    if (!pty.Send(keys)) return false;
    bool seen = pty.WaitFor(text, kPtyTimeoutMs, from);
    if (!seen) ADD_FAILURE() << "after \"" << keys << "\" no \"" << text << "\" in:\n" << pty.Output();
    return seen;
  }

  // Writes a message in area 1 up to the import's private question.
  bool ComposeToTheQuestion(PtySession& pty) {
    return Start(pty) && pty.WaitFor("Press a key ") && Step(pty, " ", "(Q)uit") &&
           Step(pty, "e", "Which area or (Q)uit? ") && Step(pty, "1\r", "To: ") &&
           Step(pty, "Jane\r", "Subject: ") && Step(pty, "Hi\r", "Is this message private? ");
  }

  // The next start: answers the private question of a pending import with
  // `private_answer` when there is one ("" when none may come), passes the
  // welcome screen, quits from the menu, and must end cleanly.
  std::string NextStart(const std::string& private_answer) {
    PtySession pty;
    EXPECT_TRUE(Start(pty));
    if (!private_answer.empty()) {
      EXPECT_TRUE(pty.WaitFor("Is this message private? ")) << pty.Output();
      pty.Send(private_answer);
    }
    EXPECT_TRUE(pty.WaitFor("Press a key ")) << pty.Output();
    pty.Send(" ");
    EXPECT_TRUE(pty.WaitFor("(Q)uit")) << pty.Output();
    pty.Send("q");
    EXPECT_EQ(pty.WaitExit(), 0) << pty.Output();
    EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()));
    EXPECT_EQ(pty.Output().find("Runtime error"), std::string::npos) << pty.Output();
    return pty.Output();
  }

  // The stored replies, read from disk; the text files no record names.
  // The store is M00 and the five digits of the user's address (.VMB), the
  // texts carry two other hex digits in place of 00.
  std::vector<ReplyRecord> Stored(std::vector<std::string>* orphans = nullptr) {
    std::vector<ReplyRecord> records;
    std::vector<std::string> stores = FindFiles("M00?????.VMB");
    if (stores.empty()) return records;
    EXPECT_EQ(stores.size(), 1u);
    const std::string store = stores[0];
    std::string bytes = ReadFile(store);
    for (size_t at = 192; at + 192 <= bytes.size(); at += 192) {
      records.push_back(DecodeReplyRecord(bytes.substr(at, 192)));
    }
    if (orphans) {
      for (const std::string& name : FindFiles("M??" + store.substr(3))) {
        if (name == store) continue;
        bool named = false;
        for (const ReplyRecord& r : records) named = named || r.text_stem + ".VMB" == name;
        if (!named) orphans->push_back(name);
      }
    }
    return records;
  }

  void KillWhileThePackerRuns(bool qwk);
};

// Killed or hung up while "Is this message private? " waits: the text has
// been copied, the record not written.
TEST_F(KillTest, AStopAtAnImportQuestionImportsOnceAtTheNextStart) {
  for (int signal_number : {SIGKILL, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    for (const std::string& name : FindFiles("*.VMB")) unlink(name.c_str());
    Prepare(false);
    {
      PtySession pty;
      ASSERT_TRUE(ComposeToTheQuestion(pty));
      pty.Kill(signal_number);
      EXPECT_EQ(pty.WaitExit(), 128 + signal_number);
    }
    EXPECT_TRUE(Stored().empty());
    std::string next = NextStart("y");
    EXPECT_NE(next.find("Reading prepared message..."), std::string::npos) << next;
    std::vector<std::string> orphans;
    std::vector<ReplyRecord> replies = Stored(&orphans);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].subject, "Hi");
    EXPECT_EQ(replies[0].flags & kReplyPrivate, kReplyPrivate);  // the answer of the next start
    EXPECT_EQ(ReadFile(replies[0].text_stem + ".VMB"), "Kept through the kill\r\n");
    EXPECT_TRUE(orphans.empty()) << orphans[0];
  }
}

// Killed back at the menu after the reply was stored, before any save: the
// next start must not import the prepared message a second time.
TEST_F(KillTest, AKillAfterTheReplyIsStoredBringsItOnce) {
  Prepare(false);
  {
    PtySession pty;
    ASSERT_TRUE(ComposeToTheQuestion(pty));
    ASSERT_TRUE(Step(pty, "n", "(Q)uit"));
    ASSERT_EQ(Stored().size(), 1u);
    pty.Kill(SIGKILL);
    pty.WaitExit();
  }
  std::string next = NextStart("");
  EXPECT_EQ(next.find("Reading prepared message..."), std::string::npos) << next;
  std::vector<std::string> orphans;
  EXPECT_EQ(Stored(&orphans).size(), 1u);
  EXPECT_TRUE(orphans.empty());
}

// Killed while the packer runs: the packet is complete and named, the
// store is cleared, and the next start finds nothing to pack.
void KillTest::KillWhileThePackerRuns(bool qwk) {
  Prepare(qwk);
  {
    PtySession pty;
    ASSERT_TRUE(ComposeToTheQuestion(pty));
    ASSERT_TRUE(Step(pty, "n", "(P)ack the responses"));
    ASSERT_TRUE(Step(pty, "p", "Compressing replies"));
    pid_t packer = WaitForPid("PACKER.PID");
    ASSERT_GT(packer, 0);
    pty.Kill(SIGKILL);
    pty.WaitExit();
    kill(packer, SIGKILL);
  }
  std::vector<std::string> packed = FindFiles(qwk ? "work/*.MSG" : "work/*.PKT");
  ASSERT_EQ(packed.size(), 1u);
  const std::string bytes = ReadFile("work/" + packed[0]);
  if (qwk) {
    ASSERT_EQ(bytes.size(), 3u * 128);  // block 0, the header, one text block
    EXPECT_EQ(bytes.substr(0, 5), "MYBBS");
    EXPECT_EQ(bytes.substr(128 + 116, 6), "2     ");
    EXPECT_EQ(bytes.substr(256, 22), "Kept through the kill\xE3");
  } else {
    // Type 2, the text, and the end: the message's zero byte and the
    // closing zero word.
    EXPECT_EQ(bytes.substr(18, 2), std::string("\x02\x00", 2));
    EXPECT_NE(bytes.find("Kept through the kill\r"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\n\0\0\0", 4));
  }
  EXPECT_TRUE(FindFiles("work/VMBPACK.$$$").empty());
  std::string next = NextStart("");
  EXPECT_EQ(next.find("(P)ack the responses"), std::string::npos) << next;
  std::vector<std::string> orphans;
  EXPECT_TRUE(Stored(&orphans).empty());
  EXPECT_TRUE(orphans.empty());
  EXPECT_EQ(FindFiles(qwk ? "work/*.MSG" : "work/*.PKT").size(), 1u) << "the packet stays";
}

TEST_F(KillTest, AKillWhileThePackerRunsLeavesTheCompleteFidoPacket) { KillWhileThePackerRuns(false); }

TEST_F(KillTest, AKillWhileThePackerRunsLeavesTheCompleteQwkMessageFile) {
  KillWhileThePackerRuns(true);
}

}  // namespace
