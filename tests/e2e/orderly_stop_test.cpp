// The built reader stopped from outside at its main menu: standard input
// that runs out (a scripted run), and SIGTERM or SIGHUP.  Each time the
// reader runs the shut-down of its quit command: an empty reply store is
// removed, and the reading state is written.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

namespace {

class OrderlyStopTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
    PacketBuilder packet;
    packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT");
    packet.Access(0, 0x02).Access(1, 0x02);
    packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi"});
    packet.Write(dir_);
  }

  // The shut-down of Q ran: no empty reply store left behind, and the
  // reading state written without a pending mark.
  void ExpectShutDown() {
    EXPECT_FALSE(FileExists("M002FA6B.VMB"));
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
  }
};

TEST_F(OrderlyStopTest, InputThatRunsOutAtTheMenuShutsDownAsQuitDoes) {
  WriteFile("KEYS.TXT", " ");  // past the welcome screen, then nothing
  const std::string command = std::string("cd '") + dir_ + "' && '" + VEMBA_READER_BIN +
                              "' < KEYS.TXT > OUT.TXT 2>&1";
  const int status = system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile("OUT.TXT");
  ExpectShutDown();
}

TEST_F(OrderlyStopTest, StopSignalsAtTheMenuShutDownFirst) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    unlink("VMBSTATE.VMB");
    PtySession pty;
    ASSERT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
    ASSERT_TRUE(pty.WaitFor("Press a key "));
    size_t from = pty.Output().size();
    ASSERT_TRUE(pty.Send(" "));
    ASSERT_TRUE(pty.WaitFor("(Q)uit", kPtyTimeoutMs, from));
    EXPECT_TRUE(FileExists("M002FA6B.VMB"));  // open while the menu waits
    pty.Kill(signal_number);
    // The signal still ends the reader, once the shut-down is done.
    EXPECT_EQ(pty.WaitExit(), 128 + signal_number);
    EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()))
        << TerminalModeDifference(pty.ModeBefore(), pty.ModeNow());
    ExpectShutDown();
  }
}

}  // namespace
