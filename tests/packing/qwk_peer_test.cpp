// MultiMail, a QWK reader, opens the reply archive the reader writes next
// to the board's packet, shows the replies as we stored them, and writes
// the same reply packet again from what it read.  Driven in
// tmux; skipped, with a note, where mm, tmux or zip is not installed.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "reader/packing/qwk_reply.h"
#include "reader/reader_state.h"
#include "tests/support/command_output.h"
#include "tests/support/multimail_peer.h"
#include "tests/support/packing_fixture.h"
#include "tests/support/qwk_builder.h"

namespace {

std::string TrimmedField(const std::string& bytes, size_t at, size_t width) {
  std::string field = bytes.substr(at, width);
  size_t first = field.find_first_not_of(' ');
  size_t last = field.find_last_not_of(' ');
  return first == std::string::npos ? "" : field.substr(first, last - first + 1);
}

class QwkPeerTest : public PackingTest {
 protected:
  void TearDown() override {
    mm_.reset();
    PackingTest::TearDown();
  }

  // The board's QWK packet MYBBS.QWK: conferences 0 and 12, one message.
  void WriteBoardPacket(const std::string& zip) {
    WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"12", "Chat"}}));
    QwkMessage message;
    message.subject = "Hello there";
    message.conference = 12;
    message.text = "Hi John.\xE3";
    WriteFile("MESSAGES.DAT", MessagesDat({message}));
    std::string command = zip + " -q -j mm/down/MYBBS.QWK CONTROL.DAT MESSAGES.DAT";
    ASSERT_EQ(system(command.c_str()), 0);
  }

  void WriteSettings() {
    mm_ = std::make_unique<MultiMailSession>(dir_ + "/mm");
    mm_->WriteSettings("John Smith");
  }

  // Starts mm on the packet in its own tmux server.
  void StartReader() { ASSERT_TRUE(mm_->Start(dir_ + "/mm/down/MYBBS.QWK")); }

  std::string Screen() { return mm_->Screen(); }

  // Waits until the screen shows `text`; the last screen either way.
  bool WaitFor(const std::string& text, std::string& screen) { return mm_->WaitFor(text, screen); }

  void Send(const std::string& key) { ASSERT_TRUE(mm_->Send(key)); }

  // Packs two replies and has MultiMail list them and write them again.
  // With `first_packing_fails`, the first reply is packed alone first by a
  // packer that fails, and the packing of the second takes it in.
  void MultiMailListsTheReplies(bool first_packing_fails);

  std::unique_ptr<MultiMailSession> mm_;
};

void QwkPeerTest::MultiMailListsTheReplies(bool first_packing_fails) {
  std::string mm = FindProgram("mm"), tmux = FindProgram("tmux"), zip = FindProgram("zip");
  if (mm.empty() || tmux.empty() || zip.empty() || FindProgram("unzip").empty()) {
    GTEST_SKIP() << "MultiMail, tmux, zip or unzip is not installed "
                    "(apt-get install multimail tmux zip unzip)";
  }
  for (const char* dir : {"mm", "mm/down", "mm/up", "mm/save", "mm/tmp", "work"}) {
    ASSERT_EQ(mkdir(dir, 0700), 0) << dir;
  }
  WriteSettings();
  WriteBoardPacket(zip);

  g_user.qwk = true;
  g_user.bbs_id = "MYBBS";
  AreaEntry chat;
  chat.number = 12;
  chat.name = "Chat";
  chat.tag = "Chat";
  chat.access = 0x03;
  g_areas.push_back(chat);
  g_settings.fast_drive = "work/";
  g_settings.pack_to = "mm/up/";
  g_settings.packer = zip + " -q -j $1 $2";
  ReplyRecord reply = EchoReply(12, "Jane Doe", "Re: Hello there");
  reply.date = "03-05-9614:07";
  reply.flags = kReplyPrivate;
  AddReply(reply, {"Thanks Jane.", "----", "See you."});
  if (first_packing_fails) {
    g_settings.packer = ExitWith() + " 3";
    ASSERT_EQ(RunCaught(PackQwkReplies), 0) << Output();
    ASSERT_NE(Output().find("ERROR in packing messages."), std::string::npos) << Output();
    OpenReplyFile();
    g_settings.packer = zip + " -q -j $1 $2";
  }
  ReplyRecord main = EchoReply(0, "All", "Public note");
  main.date = "03-05-9614:08";
  AddReply(main, {"Hello everybody."});
  ASSERT_EQ(RunCaught(PackQwkReplies), 0) << Output();
  // MultiMail looks for the reply archive under its name in lower case.
  ASSERT_EQ(rename("mm/up/MYBBS.REP", "mm/up/mybbs.rep"), 0);
  const std::string ours = CommandOutput("unzip -p mm/up/mybbs.rep MYBBS.MSG");
  ASSERT_EQ(ours.size(), 128u * 5);

  StartReader();
  std::string screen;
  ASSERT_TRUE(WaitFor("Existing replies found", screen)) << screen;
  Send("Enter");
  ASSERT_TRUE(WaitFor("Letters written by you", screen)) << screen;
  EXPECT_NE(screen.find("REPLY  Letters written by you                                2"),
            std::string::npos)
      << screen;
  Send("Home");
  Send("Enter");
  ASSERT_TRUE(WaitFor("Public note", screen)) << screen;
  EXPECT_NE(screen.find("All             Public note                     Main"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Jane Doe        Hello there                     Chat"),
            std::string::npos)
      << screen;

  // The private reply comes first (sorted by subject, "Re: " left out).
  Send("Enter");
  ASSERT_TRUE(WaitFor("Thanks Jane.", screen)) << screen;
  for (const char* part : {"Date: 03-05-96 14:07", "From: John Smith", "To: Jane Doe",
                           "Subj: Re: Hello there", "REPLY in: Chat", "Thanks Jane.\n-+--\n"
                           "See you.\n---\n * VEMBA QWK 1.60 *"}) {
    EXPECT_NE(screen.find(part), std::string::npos) << part << "\n" << screen;
  }

  // F2 makes MultiMail write the reply packet again from what it read:
  // field by field it must be ours (it writes its own number and
  // reference fields).
  Send("q");
  Send("q");
  ASSERT_TRUE(WaitFor("Active Areas", screen)) << screen;
  Send("F2");
  ASSERT_TRUE(WaitFor("overwrite the existing reply packet", screen)) << screen;
  Send("Enter");
  std::string theirs;
  for (int i = 0; i < 100 && (theirs.empty() || theirs == ours); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    theirs = CommandOutput("unzip -p mm/up/mybbs.rep MYBBS.MSG 2>/dev/null");
  }
  ASSERT_EQ(theirs.size(), ours.size()) << theirs;
  EXPECT_EQ(theirs.substr(0, 128), ours.substr(0, 128));
  for (size_t header : {size_t{128}, size_t{384}}) {
    SCOPED_TRACE(header);
    EXPECT_EQ(theirs[header], ours[header]);  // the private mark
    EXPECT_EQ(TrimmedField(theirs, header + 1, 7), TrimmedField(ours, header + 1, 7));
    EXPECT_EQ(theirs.substr(header + 8, 100), ours.substr(header + 8, 100));
    EXPECT_EQ(theirs.substr(header + 116, 9), ours.substr(header + 116, 9));
  }
  EXPECT_EQ(theirs.substr(256, 128), ours.substr(256, 128));
  EXPECT_EQ(theirs.substr(512), ours.substr(512));
}

TEST_F(QwkPeerTest, MultiMailListsTheReplies) { MultiMailListsTheReplies(false); }

TEST_F(QwkPeerTest, MultiMailListsTheRepliesOfAFailedPackingTakenIntoTheNext) {
  MultiMailListsTheReplies(true);
}

}  // namespace
