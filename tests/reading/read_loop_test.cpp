// The reading loop: the three modes and their counters, moves through
// messages, threads and areas, and the commands of the prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/printer.h"
#include "common/kob_format.h"
#include "reader/composing/reply_file.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reading_output.h"
#include "tests/support/reader_test.h"

namespace {

const std::string kClear = "\x0c\x1b[2J\x1b[1;1H\r";

// Areas 0 (1 message), 1 (3), 2 (none), 3 (2), 5 (1, read-only); seven
// messages in index order #10 .. #16, two of them to the user.
class ReadLoopTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    packet_.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT").Area(2, "Empty", "EMPTY");
    packet_.Area(3, "Tech", "TECH").Area(5, "Misc", "MISC");
    packet_.Access(0, 3).Access(1, 2).Access(2, 2).Access(3, 2).Access(5, 0);
    packet_.Message(10, 1).ToUser().Body({"ten"});
    packet_.Message(11, 3).Body({"eleven"});
    packet_.Message(12, 1).Thread(" See 14").Body({"twelve"});
    packet_.Message(13, 5).ToUser().Body({"thirteen"});
    packet_.Message(14, 3).Thread(" 12 99").Body({"fourteen"});
    packet_.Message(15, 1).Thread(" 3 4").Body({"fifteen"});
    packet_.Message(16, 0).Body({"sixteen"});
  }

  void Load() {
    packet_.Write("");
    LoadPacketTables();
    ClearOutput();
  }

  // Runs the loop with `keys`; returns its exit code or -1.
  int Read(uint16_t start, AreaSelector selector, const std::string& keys) {
    Keys(keys);
    return RunCaught([&] { ReadMessages(start, selector); });
  }

  // The batch text of the k-th message (0-based), separator included.
  std::string MessageBytes(size_t k) {
    std::string batch = packet_.Bytes(PacketFile::kBatch);
    uint32_t start = packet_.OffsetOfMessage(k);
    size_t end = batch.find("=-=-=-=-=-=-=\r\n", start) + 15;
    return batch.substr(start, end - start);
  }

  PacketBuilder packet_;
};

TEST_F(ReadLoopTest, AllAreasCountsEveryMessageAndStopsAtBothEnds) {
  Load();
  EXPECT_EQ(Read(0, kAllAreas, "PN NNNNNQ"), -1);
  EXPECT_EQ(Shown(Output()), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[1/7]", "[1/7]", "[2/7]", "[3/7]", "[4/7]",
                                                          "[5/7]", "[6/7]", "[7/7]", "[7/7]"}));
  EXPECT_FALSE(g_state.resume_valid);
}

TEST_F(ReadLoopTest, MyMailCountsInIndexOrder) {
  Load();
  Read(0, kMyMail, "NNPQ");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{10, 13, 10}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[1/7]", "[4/7]", "[4/7]", "[1/7]"}));
}

TEST_F(ReadLoopTest, MyMailStopsAtAToUserByteOfTwoWithoutTakingIt) {
  std::string index = packet_.Bytes(PacketFile::kIndex);
  index[12 + 4] = 2;  // record 2 (#11)
  packet_.Override(PacketFile::kIndex, index);
  Load();
  Read(0, kMyMail, "NNQ");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{10}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[1/7]", "[1/7]", "[1/7]"}));
}

TEST_F(ReadLoopTest, OneAreaCountsOnlyItsMessages) {
  struct Case {
    AreaSelector area;
    std::string keys;
    std::vector<int> shown;
    std::vector<std::string> counters;
  };
  const std::vector<Case> cases = {
      {1, "NNNPQ", {10, 12, 15, 12}, {"[1/3]", "[2/3]", "[3/3]", "[3/3]", "[2/3]"}},
      {3, "PNQ", {11, 14}, {"[1/2]", "[1/2]", "[2/2]"}},
      {0, "NPQ", {16}, {"[1/1]", "[1/1]", "[1/1]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("area " + std::to_string(c.area));
    ResetReaderState();
    Load();
    Read(0, c.area, c.keys);
    EXPECT_EQ(Shown(Output()), c.shown);
    EXPECT_EQ(Counters(Output()), c.counters);
  }
}

TEST_F(ReadLoopTest, ThreadMovesLeaveTheAreaAndKeepTheCounter) {
  Load();
  // #12 links on to #14 in area 3; #14 links back to #12 and on to 99,
  // which is outside the index and not offered.
  Read(12, 1, "+-+NQ");
  std::string out = Output();
  EXPECT_EQ(Shown(out), (std::vector<int>{12, 14, 12, 14, 15}));
  EXPECT_EQ(Counters(out), (std::vector<std::string>{"[2/3]", "[2/3]", "[2/3]", "[2/3]", "[3/3]"}));
  EXPECT_NE(out.find("\r[2/3] (R)eply (+) (N)ext (P)rev (H)elp:  \x08+"), std::string::npos);
  EXPECT_NE(out.find("\r[2/3] (R)eply (-) (N)ext (P)rev (H)elp:  \x08-"), std::string::npos);
}

TEST_F(ReadLoopTest, LinksOutsideTheIndexAreNotOfferedNorFollowed) {
  Load();
  // #15's links 3 and 4 lie below the lowest message number.
  Read(15, kAllAreas, "+-;Q");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{15}));
  EXPECT_NE(Output().find("\r[6/7] (R)eply (N)ext (P)rev (H)elp:  \x08+\r[6/7]"), std::string::npos);
}

// Links are unsigned: messages numbered above 32767 are offered and
// followed like any other.
TEST_F(ReadLoopTest, LinksAbove32767AreFollowed) {
  packet_.Message(40000, 1).Thread(" See 40002").Body({"forty thousand"});
  packet_.Message(40001, 1).Body({"between"});
  packet_.Message(40002, 3).Thread("  40000").Body({"its answer"});
  Load();
  Read(40000, kAllAreas, "+-Q");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{40000, 40002, 40000}));
  EXPECT_NE(Output().find("(R)eply (+) (N)ext"), std::string::npos);
  EXPECT_NE(Output().find("(R)eply (-) (N)ext"), std::string::npos);
}

TEST_F(ReadLoopTest, AreaMovesOnlyInOneAreaMode) {
  Load();
  // From area 3: "<" passes the empty area 2 and lands in area 1; ">"
  // from there goes back to 3, then 5; above 5 there is nothing.
  Read(0, 3, "<>.>Q");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{11, 10, 11, 13}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[1/2]", "[1/3]", "[1/2]", "[1/1]", "[1/1]"}));

  ClearOutput();
  Read(0, 1, ",Q");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{10, 16}));

  for (AreaSelector mode : {kAllAreas, kMyMail}) {
    ClearOutput();
    Read(0, mode, "<,>.Q");
    EXPECT_EQ(Shown(Output()), (std::vector<int>{10}));
    EXPECT_EQ(Counters(Output()).size(), 5u);
  }
}

TEST_F(ReadLoopTest, NoticesWhenThereIsNothingToShow) {
  struct Case {
    uint16_t start;
    AreaSelector selector;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {99, kAllAreas, "Message 99 not availible\r\n"},
      {99, 1, "Message 99 not availible\r\n"},
      {0, 7, "Can't find any messages in area 7\r\n"},
      {0, 2, "Can't find any messages in area 2\r\n"},
      {16, 1, "Can't find any messages in area 1\r\n"},  // none from #16 on
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    ClearOutput();
    ResetSleptMilliseconds();
    g_state.resume_valid = true;
    EXPECT_EQ(Read(c.start, c.selector, ""), -1);
    EXPECT_EQ(Output(), c.notice);
    EXPECT_NEAR(static_cast<double>(SleptMilliseconds()), 1000.0, 20.0);
    EXPECT_FALSE(g_state.resume_valid);
  }
}

TEST_F(ReadLoopTest, StartNumberThenTheFirstMessageOfTheArea) {
  Load();
  // #13 is in area 5; reading area 1 from there goes on to #15.
  Read(13, 1, "Q");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{15}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[3/3]"}));
}

TEST_F(ReadLoopTest, StartNumbersAbove32767AreMessageNumbersToo) {
  packet_.Message(40000, 1).Body({"big"});
  Load();
  Read(40000, kAllAreas, "Q");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{40000}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[8/8]"}));
}

TEST_F(ReadLoopTest, NoMessagesToTheUser) {
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).Body({"x"});
  packet.Write("");
  LoadPacketTables();
  ClearOutput();
  Read(0, kMyMail, "");
  EXPECT_EQ(Output(), "Can't find any messages to you\r\n");
}

TEST_F(ReadLoopTest, EmptyIndexInAllAreas) {
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Write("");
  LoadPacketTables();
  ClearOutput();
  EXPECT_EQ(Read(0, kAllAreas, ""), -1);
  EXPECT_EQ(Output(), "Can't find any messages\r\n");
}

TEST_F(ReadLoopTest, ReplyOfferedOnlyWhereTheAreaAllowsIt) {
  Load();
  Read(0, 5, "RQ");
  std::string prompt = "\r[1/1] (N)ext (P)rev (H)elp:  \x08";
  std::string out = Output();
  EXPECT_EQ(out.substr(out.find(prompt)), prompt + "R" + prompt + "Q");
  EXPECT_EQ(Shown(out), (std::vector<int>{13}));
}

TEST_F(ReadLoopTest, ExportAppendsToAnExistingFileAndCreatesANewOne) {
  packet_.Message(17, 1).Body({"\x01MSGID: 1:2/3 4", "seventeen", "\x1b[6n kept"});
  Load();
  WriteFile("OUT.TXT", "old text\r\n");
  Read(17, kAllAreas, "XOUT.TXT\rXNEW.TXT\rX\rQ");
  std::string text = MessageBytes(7);
  text.erase(text.find("\x01MSGID"), 17);  // the hidden kludge
  EXPECT_EQ(ReadFile("OUT.TXT"), "old text\r\n" + text);
  EXPECT_EQ(ReadFile("NEW.TXT"), text);
  EXPECT_NE(Output().find("X\r\nExport filename: "), std::string::npos);
  EXPECT_EQ(Shown(Output()).size(), 1u);
}

// An export name is a path: a long one is used whole (a DOS cut named
// another file); one longer than the system takes is refused.
TEST_F(ReadLoopTest, ExportNamesAreNeverCut) {
  Load();
  std::string dir = "x";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  for (int i = 0; i < 3; ++i) {
    dir += "/" + std::string(50, 'd');
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
  }
  const std::string name = dir + "/OUT.TXT";
  Read(11, kAllAreas, "X" + name + "\rXSHORT.TXT\rX" + std::string(4096, 'n') + "\rQ");
  EXPECT_FALSE(ReadFile("SHORT.TXT").empty()) << Output();
  EXPECT_EQ(ReadFile(name), ReadFile("SHORT.TXT"));
  EXPECT_NE(Output().find("Export filename longer than 4095 characters\r\n"), std::string::npos);
}

TEST_F(ReadLoopTest, HardcopyGoesToThePrinterAfterACarriageReturn) {
  Load();
  Read(11, kAllAreas, "YQ");
  EXPECT_EQ(ReadFile(printer_), "\r" + MessageBytes(1));
  // A printer that is not ready: nothing printed, nothing said.
  PrinterUseFile(dir_ + "/no/such/dir/printer");
  ClearOutput();
  Read(11, kAllAreas, "YQ");
  std::string prompt = "\r[2/7] (R)eply (N)ext (P)rev (H)elp:  \x08";
  EXPECT_NE(Output().find(prompt + "Y" + prompt + "Q"), std::string::npos);
}

TEST_F(ReadLoopTest, HelpViewAndUnknownKeys) {
  Load();
  Read(0, kAllAreas, "HZVQ");
  std::string out = Output();
  const std::string help =
      "H\r\n"
      "  (+,-) Follow message thread      (R)eply to current message\r\n"
      "  (N)ext message                   (F)orward message\r\n"
      "  (P)revious message               e(X)port message to file\r\n"
      "  (<,>) Previous, next area        (L)ist messages\r\n"
      "  (V)iew message again             Hardcop(Y) message to printer\r\n"
      "  (S)ave position and go DOS       (M)ain menu, save position\r\n"
      "  (Q)uit to main menu              (/) Search messages\r\n"
      "  (U)nread: mark as not read       (B)ookmark on or off\r\n"
      "  ([,]) Previous, next answer\r\n"
      "\r[1/7]";
  EXPECT_NE(out.find(help), std::string::npos);
  // Z is no command: neither echoed nor acted on.  V shows the message again.
  EXPECT_EQ(out.find("Z"), std::string::npos);
  EXPECT_EQ(Shown(out), (std::vector<int>{10, 10}));
}

TEST_F(ReadLoopTest, MainMenuKeepsThePlaceQuitDoesNot) {
  Load();
  Read(0, 1, "NM");
  EXPECT_TRUE(g_state.resume_valid);
  EXPECT_EQ(g_state.saved_message, 12);
  EXPECT_EQ(g_state.saved_selector, 1);

  Read(0, kMyMail, "NQ");
  EXPECT_FALSE(g_state.resume_valid);
}

TEST_F(ReadLoopTest, ForwardKeepsThePlaceWithoutMakingItValid) {
  Load();
  Read(0, kAllAreas, "NFQQ");
  EXPECT_FALSE(g_state.resume_valid);
  EXPECT_EQ(g_state.saved_message, 11);
  EXPECT_EQ(g_state.saved_selector, kAllAreas);
  EXPECT_NE(Output().find("Which area or (Q)uit? "), std::string::npos);
}

TEST_F(ReadLoopTest, SaveWritesTheStateKeepsAnEmptyReplyFileAndStops) {
  Load();
  OpenReplyFile();
  std::string reply_file = ReplyFileName();
  ResetSleptMilliseconds();
  EXPECT_EQ(Read(0, 1, "NS"), 0);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\nR12 1\r\n");
  EXPECT_TRUE(FileExists(reply_file));
  EXPECT_FALSE(ReplyFileIsOpen());
  std::string out = Output();
  EXPECT_EQ(out.substr(out.size() - 39), "S\r\nWill resume from saved position...\r\n");
  EXPECT_NEAR(static_cast<double>(SleptMilliseconds()), 1000.0, 20.0);
}

TEST_F(ReadLoopTest, DamagedSelectorReadsAllAreas) {
  Load();
  Read(0, -5, "NQ");
  EXPECT_EQ(Shown(Output()), (std::vector<int>{10, 11}));
  EXPECT_EQ(Counters(Output()), (std::vector<std::string>{"[1/7]", "[2/7]"}));
}

// A long message: keys at "<more>" and Backspace at the prompt.
class LongReadTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    std::vector<std::string> body;
    for (int k = 1; k <= 30; ++k) body.push_back("body " + std::to_string(k));
    packet_.Area(1, "Chat", "CHAT");
    packet_.Message(1, 1).Body(body);
    packet_.Message(2, 1).Body({"short"});
    packet_.Write("");
    LoadPacketTables();
    g_settings.screen = 10;
    ClearOutput();
  }
  PacketBuilder packet_;
};

TEST_F(LongReadTest, KeyAtMoreIsTheCommand) {
  Keys("nQ");
  RunCaught([] { ReadMessages(0, kAllAreas); });
  std::string out = Output();
  EXPECT_EQ(Shown(out), (std::vector<int>{1, 2}));
  // The display ended at the prompt; the key went straight to the loop.
  EXPECT_NE(out.find("<more>\r      \r\r[1/2] (R)eply (N)ext (P)rev (H)elp:  \x08N" + kClear), std::string::npos);
}

TEST_F(LongReadTest, KeyAtMoreThatIsNoCommandIsEchoedOnly) {
  Keys("zQ");
  RunCaught([] { ReadMessages(0, kAllAreas); });
  std::string prompt = "\r[1/2] (R)eply (N)ext (P)rev (H)elp:  \x08";
  EXPECT_NE(Output().find("<more>\r      \r" + prompt + "Z" + prompt + "Q"), std::string::npos);
}

TEST_F(LongReadTest, BackspaceAtThePromptShowsThePreviousPage) {
  // Through all four pages; Backspace, then Delete, each with a key at the
  // "<more>" that is no command; then V.
  Keys("   \x08z\x7fzVQ");
  RunCaught([] { ReadMessages(0, kAllAreas); });
  std::string out = Output();
  std::vector<std::string> screens;
  for (size_t at = out.find(kClear); at != std::string::npos;) {
    size_t next = out.find(kClear, at + 1);
    size_t length = next == std::string::npos ? std::string::npos : next - at - kClear.size();
    screens.push_back(out.substr(at + kClear.size(), length));
    at = next;
  }
  ASSERT_EQ(screens.size(), 4u);
  // The last page held body 27 .. 30; the page before began after body 16.
  EXPECT_EQ(screens[1].substr(0, 20), "\r\nbody 17\r\nbody 18\r\n");
  EXPECT_NE(screens[1].find("body 26\r\n<more>"), std::string::npos);
  // Again: the page before that.
  EXPECT_EQ(screens[2].substr(0, 18), "\r\nbody 7\r\nbody 8\r\n");
  EXPECT_NE(screens[2].find("body 16\r\n<more>"), std::string::npos);
  // V: the message from its start.
  EXPECT_EQ(screens[3].substr(0, 11), "      To:  ");
  EXPECT_EQ(Shown(out), (std::vector<int>{1, 1}));
  // Prompts: after the display, after each "z" and the key after it, at Q.
  EXPECT_EQ(Counters(out).size(), 6u);
}

// "]" and "[" step through the answers of one message, which "+" and "-"
// alone never reach beyond the first: #20 is answered by #21, #22 and #23
// (the packet's full-header file links them), and every one is reached.
TEST_F(ReadLoopTest, AnswerKeysReachEveryAnswerOfAMessage) {
  packet_ = PacketBuilder();
  packet_.ConverterUser("JOHN SMITH", "TESTBBS").Area(1, "Chat", "CHAT");
  packet_.Message(20, 1).Thread(" See 21").Body({"question"});
  for (uint16_t n = 21; n <= 23; ++n) packet_.Message(n, 1).Thread("  20").Body({"an answer"});
  packet_.Message(24, 1).Body({"other"});
  WriteFile(kFullHeaderFileName, EncodeFullHeaderFile(AnswerRecords(24, 20, {21, 22, 23}), {}));
  Load();
  Read(20, kAllAreas, "+]]][[[]-Q");
  const std::string out = Output();
  // "[" on the first answer and "]" on the last do nothing.
  EXPECT_EQ(Shown(out), (std::vector<int>{20, 21, 22, 23, 22, 21, 22, 20}));
  EXPECT_NE(out.find("(R)eply (+) (N)ext"), std::string::npos) << out;
  EXPECT_NE(out.find("(R)eply (-]) (N)ext"), std::string::npos) << out;
  EXPECT_NE(out.find("(R)eply (-[]) (N)ext"), std::string::npos) << out;
  EXPECT_NE(out.find("(R)eply (-[) (N)ext"), std::string::npos) << out;
}

}  // namespace
