// The converter killed just before each of its file changes, and failing
// at each of them: whichever program starts next (the reader's start-up
// here, itself killed at each step of finishing a commit) loads the old
// packet whole or the new one whole, never none and never a mixture, and
// the next run of the converter leaves only the new packet.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/packet_commit.h"
#include "platform/dos_file.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/settings.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/load_packet.h"
#include "tests/support/stop_at_call.h"

namespace {

namespace fs = std::filesystem;

const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB",
                                    "SUMMARYQ.KOB", "QWKNUMQ.KOB", "BULLETQ.KOB"};

using Files = std::map<std::string, std::string>;  // name -> bytes, present files only

// Every file of the current directory.
Files AllFiles() {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    if (entry.is_regular_file()) {
      const std::string name = entry.path().filename().string();
      files[name] = "";
    }
  }
  return files;
}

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
  Files ReadPacket() {
    Files packet;
    for (const char* name : kPacketNames) {
      if (FileExists(name)) packet[name] = ReadFile(name);
    }
    return packet;
  }
  // The directory as it is, to lay out again.
  Files Snapshot() {
    Files files = AllFiles();
    for (auto& file : files) file.second = ReadFile(file.first);
    return files;
  }
  void Restore(const Files& files) {
    for (const auto& file : AllFiles()) fs::remove(file.first);
    for (const auto& file : files) WriteFile(file.first, file.second);
  }
  // The old packet (converted from one message) in place, the new input
  // (three messages) beside it.
  void LayOut() {
    Restore(old_);
    WriteInput({"New one", "New two", std::string(300, 'n')});
  }
  void SetUp() override {
    ConverterTest::SetUp();
    WriteInput({"Old"});
    ASSERT_EQ(Run(), 0);
    fs::remove("MESSAGES.DAT");
    fs::remove("CONTROL.DAT");
    old_ = Snapshot();
    old_packet_ = ReadPacket();
    WriteInput({"New one", "New two", std::string(300, 'n')});
    ASSERT_EQ(Run(), 0);
    new_packet_ = ReadPacket();
    ASSERT_EQ(old_packet_.size(), 7u);
    ASSERT_NE(old_packet_, new_packet_);
  }
  // The reader's start-up: it must load a packet, the old one or the new
  // one whole.  Returns "old" or "new".
  std::string NextStartLoads(const std::string& what) {
    ResetReaderState();
    SetDefaultSettings(g_settings);
    ClearOutput();
    EXPECT_EQ(RunCaught([] { LoadPacketTables(); }), -1) << what << ": the reader did not load\n" << Output();
    const Files packet = ReadPacket();
    if (packet == old_packet_) return "old";
    if (packet == new_packet_) return "new";
    ADD_FAILURE() << what << ": neither the old nor the new packet is in place";
    return "mixed";
  }
  // A run of the converter after whatever happened: the new packet alone,
  // with no temporary and no mark left.
  void ExpectTheNextRunMends(const std::string& what) {
    WriteInput({"New one", "New two", std::string(300, 'n')});
    console_.clear();
    ASSERT_EQ(Run(), 0) << what;
    EXPECT_EQ(ReadPacket(), new_packet_) << what;
    for (const auto& file : AllFiles()) {
      EXPECT_EQ(file.first.find(".$$$"), std::string::npos) << what << ": " << file.first << " left";
    }
  }
  Files old_;  // the folder with the old packet alone
  Files old_packet_, new_packet_;
};

// Killed before each change of the run, then the next start killed before
// each change of its own: the old packet loads until the commit is marked,
// the new one from then on.
TEST_F(ConverterKillTest, AKillAtAnyStepLeavesTheOldOrTheNewPacketToLoad) {
  int kills = 0;
  std::string loaded;  // "o" or "n" for each kill, in order
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 200);
    LayOut();
    std::vector<std::string> calls;
    if (!RunKilledAtCall(k, [] { RunConverter(); }, calls)) break;
    ++kills;
    const std::string what = "converter killed before " + calls.back();
    const Files left = Snapshot();
    // The reader's start-up killed at each step of its own.
    for (int j = 1;; ++j) {
      ASSERT_LT(j, 50);
      Restore(left);
      std::vector<std::string> start_calls;
      if (!RunKilledAtCall(j, [] { LoadPacketTables(); }, start_calls)) break;
      const std::string outcome = NextStartLoads(what + ", then the start killed before " + start_calls.back());
      EXPECT_EQ(outcome, "new") << "only a marked commit has anything to finish";
    }
    Restore(left);
    loaded += NextStartLoads(what).substr(0, 1);
    ExpectTheNextRunMends(what);
  }
  EXPECT_GT(kills, 10);
  // The old packet, then from one step on the new one, never back.
  const size_t first_new = loaded.find('n');
  ASSERT_NE(first_new, std::string::npos) << loaded;
  EXPECT_GT(first_new, 0u) << loaded;
  EXPECT_EQ(loaded.find_first_not_of('o'), first_new) << loaded;
  EXPECT_EQ(loaded.find_first_not_of('n', first_new), std::string::npos) << loaded;
}

// A call that fails at any point of the run (a refused create, rename or
// delete, a full disk) ends it with its error, and the next start loads
// the old packet or the new one whole.
TEST_F(ConverterKillTest, AFailureAtAnyCallLeavesTheOldOrTheNewPacketToLoad) {
  struct Kind {
    FaultKind kind;
    int error;
  } kinds[] = {{FaultKind::kCreate, 5}, {FaultKind::kRename, 5}, {FaultKind::kDelete, 5}, {FaultKind::kFullDisk, 101}};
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
      const std::string what = "failing " + calls.back();
      EXPECT_EQ(code, kind.error) << what;
      EXPECT_NE(report.find("Runtime error " + std::to_string(kind.error)), std::string::npos) << report;
      // The report names the file the failing call worked on.
      EXPECT_NE(report.find(calls.back().substr(calls.back().find(' ') + 1)), std::string::npos)
          << what << ": " << report;
      // Until the commit is marked the old packet stays; once it is, the
      // new one is the packet even when a later step failed.
      bool marked = false;
      for (size_t k = 0; k + 1 < calls.size(); ++k) marked = marked || calls[k] == "write COMMITQ.$$$";
      EXPECT_EQ(NextStartLoads(what), marked ? "new" : "old") << what;
      ExpectTheNextRunMends(what);
    }
    EXPECT_GT(failures, 0) << FaultKindName(kind.kind);
  }
}

// With QWKTIDY the run deletes the other packets of the packet folder and
// the QWK input, but nothing before its new packet is in place: a delete
// refused at any of them ends the run with "File access denied." and error
// 5, and the new packet is whole.
TEST_F(ConverterKillTest, QwkTidyDeletesNothingBeforeTheNewPacketIsInPlace) {
  std::vector<std::string> refused;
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
    refused.push_back(calls.back());
    SCOPED_TRACE(calls.back());
    EXPECT_EQ(code, 5);
    EXPECT_NE(console_.find("File access denied."), std::string::npos) << console_;
    EXPECT_EQ(ReadPacket(), new_packet_);
    EXPECT_EQ(NextStartLoads(calls.back()), "new");
    fs::remove("DEFAULTS.VMB");
  }
  // The commit's mark goes once the packet is in place; then the other
  // packet and the four input files.
  EXPECT_EQ(refused, (std::vector<std::string>{"delete COMMITQ.$$$", "delete AREAS1.KOB", "delete MESSAGES.DAT",
                                               "delete CONTROL.DAT", "delete 000.NDX", "delete DOOR.ID"}));
}

}  // namespace
