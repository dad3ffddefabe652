#include <gtest/gtest.h>

#include "platform/clock.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/menu/startup.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"

class StartupTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    settings_ = "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n";
  }
  void WritePacket(bool netmail = false) {
    PacketBuilder p;
    p.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT");
    if (netmail) p.Area(2, "Netmail", "NETMAIL");
    p.Message(10, 1);
    p.Message(20, 1);
    p.Write(dir_);
  }
  int Run() {
    WriteFile("DEFAULTS.VMB", settings_);
    return RunCaught([] { RunReaderSession(); });
  }
  size_t Count(const std::string& text) {
    size_t n = 0;
    for (size_t at = Output().find(text); at != std::string::npos; at = Output().find(text, at + 1)) ++n;
    return n;
  }
  std::string settings_;
};

TEST_F(StartupTest, WelcomeScreenThenMenuThenQuit) {
  WritePacket();
  Keys(" q");
  EXPECT_EQ(Run(), 0);
  const std::string& out = Output();
  EXPECT_EQ(out.rfind("\x0c\x1b[2J\x1b[1;1H\rVemblo 1.60\r\n\r\n", 0), 0u) << out;
  EXPECT_NE(out.find("Generic PC version\r\n\r\n"), std::string::npos);
  EXPECT_NE(out.find("Filesize: 2\r\n"), std::string::npos);
  EXPECT_NE(out.find("User: John Smith on 2:250/107.\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\n\r\n\r\nPress a key "), std::string::npos);
  EXPECT_NE(out.find("Tue  5 Mar 96\r\n\r\n"
                     "(R)ead messages [all]\r\n(M)y mail only\r\n(O)ne area only\r\n"
                     "(S)elect message from summary\r\n(U)nread messages only\r\n(L)ist messages\r\n"
                     "(/) Search messages\r\n\r\n(E)nter new message\r\n\r\n"
                     "(Q)uit\r\nQ\r\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(Count("(C)ontinue reading"), 0u);
  EXPECT_EQ(Count("Merry Christmas"), 0u);
  // The reading state is written at the end, without a pending mark.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
}

TEST_F(StartupTest, MenuIgnoresOtherKeysAndTakesLowerCase) {
  WritePacket();
  Keys(" z1\x1b" "x" "q");
  EXPECT_EQ(Run(), 0);
  // X is a menu key that does nothing; z, 1 and ESC are not echoed.
  EXPECT_NE(Output().find("(Q)uit\r\nX\r\n"), std::string::npos);
  EXPECT_NE(Output().find("(Q)uit\r\nQ\r\n"), std::string::npos);
  EXPECT_EQ(Count("(Q)uit\r\n"), 2u);
}

TEST_F(StartupTest, GreetingOnlyOnTheChristmasDays) {
  WritePacket();
  struct Day {
    int month, day;
    bool greeting;
  };
  for (Day d : {Day{12, 23, false}, Day{12, 24, true}, Day{12, 25, true}, Day{12, 26, true},
                Day{12, 27, false}, Day{1, 25, false}}) {
    ClearOutput();
    ResetReaderState();
    SetClock(1996, d.month, d.day);
    Keys(" q");
    EXPECT_EQ(Run(), 0);
    // Welcome screen and menu each show it.
    EXPECT_EQ(Count("*** Merry Christmas ***\r\n\r\n"), d.greeting ? 2u : 0u)
        << d.month << "/" << d.day;
  }
}

TEST_F(StartupTest, HighlightMakesTheBannerBold) {
  WritePacket();
  settings_ += "HIGHLIGHT\r\n";
  SetClock(1996, 12, 25);
  Keys(" q");
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Output().find("\x1b[0m\x1b[1mVemblo 1.60\x1b[0m\r\n"), std::string::npos);
  EXPECT_NE(Output().find("\x1b[0m\x1b[1m*** Merry Christmas ***\x1b[0m\r\n"), std::string::npos);
}

TEST_F(StartupTest, FreeHeapFigureThenOneSecond) {
  WritePacket();
  Keys(" f");
  ResetSleptMilliseconds();
  Keys("q");
  EXPECT_EQ(Run(), 0);
  size_t at = Output().find(" bytes free on heap.\r\n");
  ASSERT_NE(at, std::string::npos);
  size_t start = Output().rfind('\n', at) + 1;
  std::string figure = Output().substr(start, at - start);
  EXPECT_GT(std::stoul(figure), 80000u);
  EXPECT_LT(std::stoul(figure), 81920u);
  EXPECT_GE(SleptMilliseconds(), 1000u);
}

TEST_F(StartupTest, NetmailItemOnlyWithANetmailArea) {
  WritePacket(false);
  Keys(" nq");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Count("(N)etmail enter"), 0u);
  EXPECT_NE(Output().find("(Q)uit\r\nN\r\n"), std::string::npos);
  ClearOutput();
  ResetReaderState();
  WritePacket(true);
  Keys(" q");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Count("(E)nter new message\r\n(N)etmail enter\r\n\r\n"), 1u);
}

TEST_F(StartupTest, SavedPositionResumesOnlyInsideTheIndexRange) {
  WritePacket();  // messages 10 and 20
  struct Case {
    const char* state;
    bool resumed;
  };
  for (Case c : {Case{"R9 -2\r\n", false}, Case{"R10 -2\r\n", true}, Case{"R20 1\r\n", true},
                 Case{"R21 -2\r\n", false}, Case{"r10 -2\r\n", false},
                 Case{"R65535 -2\r\n", false}}) {
    ClearOutput();
    ResetReaderState();
    WriteFile("VMBSTATE.VMB", c.state);
    // Resuming skips the welcome screen and enters the reading loop, which
    // M leaves for the menu with the position kept.
    Keys(c.resumed ? "mq" : " q");
    EXPECT_EQ(Run(), 0) << c.state;
    EXPECT_EQ(Count("Generic PC version"), c.resumed ? 0u : 1u) << c.state;
    EXPECT_EQ(Count("(C)ontinue reading"), c.resumed ? 1u : 0u) << c.state;
  }
}

TEST_F(StartupTest, NoSettingsFileMeansTheDefaultEditorIsLookedFor) {
  WritePacket();
  int code = RunCaught([] { RunReaderSession(); });
  EXPECT_EQ(code, 0);
  EXPECT_NE(Output().find("File: PKZIP.EXE needed.\r\nFile: QEDIT.EXE needed.\r\n"
                          "Can't find editor and/or packer. Check DEFAULTS.VMB\r\n"),
            std::string::npos)
      << Output();
}

// A message left by an interrupted edit is imported at the start: what the
// import says stays for a second (or until a key) before the welcome
// screen clears it, and a file the editor left with the unsaved text is
// named there.
TEST_F(StartupTest, ThePendingImportsMessageStaysReadableAndNamesTheEditorsRescueFile) {
  WritePacket();
  WriteFile("VMBSTATE.VMB", "D0 0 0 0 \r\nE\r\n");
  WriteFile("EDIT.VMB", "To: Jane\r\nSubject: Hi\r\nArea: Chat\r\n\r\n");
  WriteFile("EDIT.VMB.save", "To: Jane\r\nSubject: Hi\r\nArea: Chat\r\n\r\nThe lost text\r\n");
  Keys(" q");
  ResetSleptMilliseconds();
  EXPECT_EQ(Run(), 0);
  const std::string& out = Output();
  const size_t junked = out.find("No text in message... junking\r\n");
  const size_t named = out.find("The editor left EDIT.VMB.save: the text you were writing may be in it.\r\n");
  const size_t welcome = out.find("Press a key ");
  ASSERT_NE(junked, std::string::npos) << out;
  ASSERT_NE(named, std::string::npos) << out;
  EXPECT_LT(junked, named);
  EXPECT_LT(named, welcome);
  EXPECT_GE(SleptMilliseconds(), 2000u);  // the import's own second, then this one
}
