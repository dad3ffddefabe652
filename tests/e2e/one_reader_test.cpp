// Two readers started in one folder: the second says so in one line and
// ends, touching nothing of the first; the lock goes with the first reader
// however it ends, a killed one's lock file taken over by the next start.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "tests/e2e/reading_e2e.h"

namespace {

class OneReaderE2e : public ReadingE2eTest {
 protected:
  PacketBuilder Packet() {
    PacketBuilder packet;
    packet.Area(1, "Chat", "CHAT");
    packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi"});
    return packet;
  }
};

TEST_F(OneReaderE2e, ASecondReaderInTheFolderSaysSoAndEnds) {
  Settings("");
  StartReader(Packet());
  ASSERT_TRUE(ToMenu());
  EXPECT_TRUE(FileExists("VMBLOCK.VMB"));
  PtySession second;
  ASSERT_TRUE(second.Start(VEMBA_READER_BIN, {}, dir_));
  EXPECT_TRUE(second.WaitFor("Cannot start. Another reader is running in this folder.", kPtyTimeoutMs))
      << second.Output();
  EXPECT_EQ(second.WaitExit(), 0);
  EXPECT_EQ(second.Output().find("Press a key"), std::string::npos) << second.Output();
  EXPECT_TRUE(SameTerminalMode(second.ModeBefore(), second.ModeNow()));
  // The first reader goes on, and its quit leaves no lock file.
  ASSERT_TRUE(Step("r", "[1/1]"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
  EXPECT_FALSE(FileExists("VMBLOCK.VMB"));
}

TEST_F(OneReaderE2e, AKilledReadersLockIsTakenOverByTheNextStart) {
  Settings("");
  StartReader(Packet());
  ASSERT_TRUE(ToMenu());
  pty_.Kill(SIGKILL);
  EXPECT_NE(pty_.WaitExit(), 0);
  EXPECT_TRUE(FileExists("VMBLOCK.VMB"));
  PtySession next;
  ASSERT_TRUE(next.Start(VEMBA_READER_BIN, {}, dir_));
  EXPECT_TRUE(next.WaitFor("Press a key ", kPtyTimeoutMs)) << next.Output();
  ASSERT_TRUE(next.Send(" "));
  EXPECT_TRUE(next.WaitFor("(Q)uit", kPtyTimeoutMs)) << next.Output();
  ASSERT_TRUE(next.Send("q"));
  EXPECT_EQ(next.WaitExit(), 0);
  EXPECT_FALSE(FileExists("VMBLOCK.VMB"));
}

}  // namespace
