// The converter killed just before each of its file changes, and failing
// at each delete and full disk: the packet directory then holds the old
// packet whole, the new packet whole, or a packet with a file missing that
// the reader refuses; never old and new files side by side, which the
// reader would take for a good packet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/stop_at_call.h"

namespace {

const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB",
                                    "SUMMARYQ.KOB", "QWKNUMQ.KOB"};

using Packet = std::map<std::string, std::string>;  // name -> bytes, present files only

class ConverterKillTest : public ConverterTest {
 protected:
  void WriteInput(const std::vector<std::string>& texts) {
    WriteSmallControl();
    std::vector<QwkMessage> messages;
    for (const std::string& text : texts) {
      QwkMessage m;
      m.text = text + "\xe3";
      m.conference = 2;
      messages.push_back(m);
    }
    WriteFile("MESSAGES.DAT", MessagesDat(messages));
  }
  Packet ReadPacket() {
    Packet packet;
    for (const char* name : kPacketNames) {
      if (FileExists(name)) packet[name] = ReadFile(name);
    }
    return packet;
  }
  void WritePacket(const Packet& packet) {
    for (const char* name : kPacketNames) DosDelete(name);
    for (const auto& file : packet) WriteFile(file.first, file.second);
  }
  // The old packet (converted from one message) in place, the new input
  // (three messages) beside it.
  void LayOut() {
    WritePacket(old_);
    WriteInput({"New one", "New two", std::string(300, 'n')});
  }
  void SetUp() override {
    ConverterTest::SetUp();
    WriteInput({"Old"});
    ASSERT_EQ(Run(), 0);
    old_ = ReadPacket();
    WriteInput({"New one", "New two", std::string(300, 'n')});
    ASSERT_EQ(Run(), 0);
    new_ = ReadPacket();
    ASSERT_EQ(old_.size(), 6u);
    ASSERT_NE(old_, new_);
  }
  // Whole old, whole new, or incomplete: never a mixture.
  void ExpectNoMixture(const std::string& what) {
    Packet now = ReadPacket();
    if (now.size() == 6) {
      EXPECT_TRUE(now == old_ || now == new_) << what << ": old and new files mixed";
    }
    for (const auto& file : now) {
      EXPECT_TRUE(file.second == old_[file.first] || file.second == new_[file.first])
          << what << ": " << file.first << " is neither the old nor the new file";
    }
  }
  Packet old_, new_;
};

TEST_F(ConverterKillTest, AKillAtAnyStepLeavesNoMixtureOfPackets) {
  int kills = 0;
  bool saw_new = false;
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 200);
    LayOut();
    std::vector<std::string> calls;
    bool killed = RunKilledAtCall(k, [] { RunConverter(); }, calls);
    if (!killed) break;
    ++kills;
    ExpectNoMixture("killed before " + calls.back());
    if (ReadPacket() == new_) saw_new = true;
  }
  EXPECT_GT(kills, 10);
  EXPECT_FALSE(saw_new) << "the last step makes the new packet complete";
  EXPECT_EQ(ReadPacket(), new_);
}

// A delete that fails while the old packet is cleared away, or a disk that
// fills up at any write, ends the run with its error and no mixture.
TEST_F(ConverterKillTest, AFailedDeleteOrFullDiskAtAnyCallLeavesNoMixture) {
  struct Kind {
    FaultKind kind;
    int error;
  } kinds[] = {{FaultKind::kDelete, 5}, {FaultKind::kFullDisk, 101}};
  for (const Kind& kind : kinds) {
    int failures = 0;
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 200);
      LayOut();
      std::vector<std::string> calls;
      int code = -1;
      testing::internal::CaptureStderr();
      bool reached = RunWithFault(kind.kind, n, kind.error, [&] { code = Run(); }, calls);
      std::string report = testing::internal::GetCapturedStderr();
      if (!reached) break;
      ++failures;
      SCOPED_TRACE(calls.back());
      EXPECT_EQ(code, kind.error);
      EXPECT_NE(report.find(std::to_string(kind.error)), std::string::npos) << report;
      ExpectNoMixture("failing " + calls.back());
      EXPECT_NE(ReadPacket(), new_) << "a failed run left the new packet as if it were good";
    }
    EXPECT_GT(failures, 0);
  }
}

// With QWKTIDY the run also deletes the packets of the packet directory
// before it converts and the QWK input after it: a delete refused at any of
// them ends the run with "File access denied." and error 5.  Before the
// packet is put in place nothing new is left; after it, the new packet is
// whole and only the input is partly left.
TEST_F(ConverterKillTest, QwkTidyWithADeleteRefusedAtEachPlace) {
  const std::vector<std::string> inputs = {"CONTROL.DAT", "MESSAGES.DAT", "000.NDX", "DOOR.ID"};
  int failures = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100);
    LayOut();
    WriteFile("DEFAULTS.VMB", "QWKTIDY\r\n");
    WriteFile("AREAS1.KOB", "another packet");
    WriteFile("000.NDX", "index");
    WriteFile("DOOR.ID", "door");
    std::vector<std::string> calls;
    int code = -1;
    console_.clear();
    testing::internal::CaptureStderr();
    bool reached = RunWithFault(FaultKind::kDelete, n, 5, [&] { code = Run(); }, calls);
    testing::internal::GetCapturedStderr();
    if (!reached) break;
    ++failures;
    SCOPED_TRACE(calls.back());
    EXPECT_EQ(code, 5);
    EXPECT_NE(console_.find("File access denied."), std::string::npos) << console_;
    ExpectNoMixture("failing " + calls.back());
    bool input_tidy = false;
    for (const std::string& name : inputs) input_tidy = input_tidy || calls.back() == "delete " + name;
    if (input_tidy) {
      EXPECT_EQ(ReadPacket(), new_);
    } else {
      EXPECT_NE(ReadPacket(), new_);
    }
  }
  // The tidy deletes AREAS1.KOB and the six old files, putting the packet
  // in place deletes the six names once more, then the four input files.
  EXPECT_EQ(failures, 17);
}

}  // namespace
