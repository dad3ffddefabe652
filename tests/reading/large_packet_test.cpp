// Packets of 3000 and of 65535 messages, the most the 16-bit message
// numbers can name: every walk over the index reaches its far end and stops
// there, in each reading mode, along a thread, from the summary and when
// reading resumes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"
#include "reader/reading/summary_select.h"
#include "reader/menu/startup.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reading_output.h"
#include "tests/support/reader_test.h"

namespace {

std::string Counter(int c, int t) { return "[" + std::to_string(c) + "/" + std::to_string(t) + "]"; }

// Messages 1 to N, all in area 1 but the last, which is area 2's only one;
// area 3 holds none.  Messages 1 and N - 1 are to the user; message 1
// names message N as its next reply, and message N names message 1 as the
// one it replies to.  Each size is written once
// into a directory of its own, which the tests read through DRIVE.
class LargePacketTest : public ReaderTest, public ::testing::WithParamInterface<int> {
 protected:
  // Runs once after the tests of both sizes, not after each test, because the directories are
  // shared between tests. Clearing the map makes a repeated run in the same process write the
  // packets again instead of using deleted paths.
  static void TearDownTestSuite() {
    for (const auto& made : directories_) {
      if (system(("rm -rf '" + made.second + "'").c_str()) != 0) perror("rm");
    }
    directories_.clear();
  }

  // Writes the packet on the first request for a size and afterwards returns the same path. An
  // empty string marks a size not yet written, since operator[] inserts one. The reference stays
  // valid when another size is added, as std::map does not move its elements.
  static const std::string& PacketDirectory(int n) {
    std::string& dir = directories_[n];
    if (!dir.empty()) return dir;
    // mkdtemp replaces the X characters in place, so the template must be a writable array.
    char tmpl[] = "/tmp/vemba-large-XXXXXX";
    dir = mkdtemp(tmpl);
    PacketBuilder packet;
    packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT").Area(2, "Last", "LAST");
    packet.Area(3, "Empty", "EMPTY");
    // The counter is an int on purpose: a uint16_t would wrap from 65535 to 0 and the loop would
    // never end for the largest size.
    for (int k = 1; k <= n; ++k) {
      PacketMessage& message = packet.Message(static_cast<uint16_t>(k), k == n ? 2 : 1);
      message.Body({"m"});
      if (k == 1 || k == n - 1) message.ToUser();
      // "See" marks a next link without a previous one; a bare number, as in the last message, is
      // a previous link.
      if (k == 1) message.Thread(" See " + std::to_string(n));
      if (k == n) message.Thread(" 1");
    }
    packet.Write(dir);
    return dir;
  }

  void SetUp() override {
    ReaderTest::SetUp();
    n_ = GetParam();
    drive_ = PacketDirectory(n_) + "/";
  }

  // Clears what loading wrote, so that the tests compare only the output of reading.
  void Load() {
    g_settings.drive = drive_;
    LoadPacketTables();
    ClearOutput();
  }

  int Read(uint16_t start, AreaSelector selector, const std::string& keys) {
    Keys(keys);
    return RunCaught([&] { ReadMessages(start, selector); });
  }

  int n_ = 0;
  std::string drive_;
  static std::map<int, std::string> directories_;
};

std::map<int, std::string> LargePacketTest::directories_;

TEST_P(LargePacketTest, LoadsAndCountsEveryMessage) {
  Load();
  EXPECT_EQ(g_index.count, n_);
  EXPECT_EQ(g_index.lowest, 1);
  EXPECT_EQ(g_index.highest, n_);
  // For 65535 messages this is 65534, which a signed 16-bit count could not hold.
  EXPECT_EQ(g_areas[1].message_count, n_ - 1);
  EXPECT_EQ(g_areas[2].message_count, 1);
  EXPECT_EQ(g_areas[3].message_count, 0);
}

TEST_P(LargePacketTest, ReadingModesReachTheLastMessageAndStopThere) {
  struct Case {
    const char* what;
    uint16_t start;
    AreaSelector selector;
    std::string keys;
    std::vector<int> shown;
    // One counter for each key in keys, so a move that finds nothing repeats the last one: "NNQ"
    // in my mail shows messages 1 and N - 1 but gives three counters. The total is the whole
    // packet for my mail, but only the area's own messages for area 2.
    std::vector<std::string> counters;
    std::string notice;
  };
  const int n = n_;
  const Case cases[] = {
      {"all areas from the last message", static_cast<uint16_t>(n), kAllAreas, "NQ",
       {n}, {Counter(n, n), Counter(n, n)}, ""},
      {"area of the last message only", 0, 2, "NPQ", {n}, {Counter(1, 1), Counter(1, 1), Counter(1, 1)}, ""},
      {"my mail: the second message is near the end, none after it", 0, kMyMail, "NNQ",
       {1, n - 1}, {Counter(1, n), Counter(n - 1, n), Counter(n - 1, n)}, ""},
      {"my mail back from the far end", static_cast<uint16_t>(n - 1), kMyMail, "PPQ",
       {n - 1, 1}, {Counter(n - 1, n), Counter(1, n), Counter(1, n)}, ""},
      {"thread from the first message to the last", 1, kAllAreas, "+Q", {1, n}, {Counter(1, n), Counter(n, n)}, ""},
      {"thread back from the last message to the first", static_cast<uint16_t>(n), kAllAreas, "-Q",
       {n, 1}, {Counter(n, n), Counter(1, n)}, ""},
      {"area without messages", 0, 3, "", {}, {}, "Can't find any messages in area 3\r\n"},
      {"last message in an area it is not in", static_cast<uint16_t>(n), 1, "", {}, {},
       "Can't find any messages in area 1\r\n"},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearOutput();
    EXPECT_EQ(Read(c.start, c.selector, c.keys), -1);
    EXPECT_EQ(Shown(Output()), c.shown);
    EXPECT_EQ(Counters(Output()), c.counters);
    // Only the cases that show no message set a notice, and it must then be the entire output.
    if (!c.notice.empty()) {
      EXPECT_EQ(Output(), c.notice);
    }
  }
}

TEST_P(LargePacketTest, SummarySelectsTheLastMessage) {
  Load();
  // The number is typed at the first prompt, without paging there with "+".
  Keys(std::to_string(n_) + "\r");
  uint16_t chosen = 0;
  EXPECT_EQ(RunCaught([&] { chosen = SelectFromSummary(); }), -1);
  EXPECT_EQ(chosen, n_);
  EXPECT_NE(Output().find("Number of message, [1-" + std::to_string(n_) + "] (+) for more, "),
            std::string::npos);
  ClearOutput();
  Read(chosen, kAllAreas, "Q");
  EXPECT_EQ(Shown(Output()), std::vector<int>{n_});
  EXPECT_EQ(Counters(Output()), std::vector<std::string>{Counter(n_, n_)});
}

TEST_P(LargePacketTest, ResumesAtTheHighestNumber) {
  WriteFile("DEFAULTS.VMB", "DRIVE\r\n" + drive_ + "\r\nEDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n");
  WriteFile("VMBSTATE.VMB", "D0 0 0 0 \r\nR" + std::to_string(n_) + " -2\r\n");
  // Only one counter is expected for the two keys: M is taken before the message appears, and q
  // answers its prompt.
  Keys("Mq");
  EXPECT_EQ(RunCaught([] { RunReaderSession(); }), 0);
  EXPECT_EQ(Shown(Output()), std::vector<int>{n_});
  EXPECT_EQ(Counters(Output()), std::vector<std::string>{Counter(n_, n_)});
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\nR" + std::to_string(n_) + " -2\r\n");
}

// 65535 cannot be raised: the casts to uint16_t would turn 65536 into 0.
INSTANTIATE_TEST_SUITE_P(Sizes, LargePacketTest, ::testing::Values(3000, 65535));

}  // namespace
