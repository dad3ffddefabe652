// Damaged QWK files: whatever the bytes, a run ends with one of its planned
// results and leaves either the whole packet or none of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "converter/control_file.h"
#include "tests/converter/qwk_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test damages a good QWK file 300 times, runs the converter on the result, and judges the
// run by its exit code, its console text and the files left behind. One test varies the messages,
// the other the control file, while the other input stays good. Rounds share one directory and
// console_, so each clears the console before its run and the shared check deletes the packet
// afterwards.
const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                                    "QWKNUMQ.KOB", "BULLETQ.KOB"};

class DamagedInputTest : public ConverterTest {
 protected:
  // The whole packet after a run that refused nothing; else nothing at all.
  void ExpectWholePacketOrNone(int code, const std::string& what) {
    int present = 0;
    for (const char* name : kPacketNames) present += FileExists(name) ? 1 : 0;
    for (const char* entry : {"AREASQ.$$$", "USERQ.$$$", "MAILQIDX.$$$", "BATQMAIL.$$$", "SUMMARYQ.$$$"}) {
      EXPECT_FALSE(FileExists(entry)) << what;
    }
    // A refusal can also exit with 0, so the console text decides too. Text left from an earlier
    // round would make a good run count as refused.
    bool refused = code != 0;
    for (const char* text : {"Error in BBS name field", "Too many areas.", "Premature end of file",
                             "Fault in length value: "}) {
      if (console_.find(text) != std::string::npos) refused = true;
    }
    if (!refused) {
      EXPECT_EQ(present, 7) << what;
      EXPECT_EQ(ReadFile("MAILQIDX.KOB").size() % 128, 0u) << what;
      EXPECT_EQ(ReadFile("USERQ.KOB").size(), 128u) << what;
    } else {
      EXPECT_EQ(present, 0) << what << " exit " << code;
    }
    // Without this, the packet of a good round would still be present when a later round is
    // refused.
    for (const char* name : kPacketNames) fs::remove(name);
  }
};

// Mixes text past one block (305 bytes need three of 128), a conference above 4095, a zero pad
// byte, another status and text without the \xe3 line end.
std::string GoodMessages() {
  std::vector<QwkMessage> messages(4);
  messages[0].text = std::string(300, 'a') + "\xe3" + "tail";
  messages[1].conference = 4097;
  messages[2].text = "x\xe3y\xe3";
  messages[2].pad = '\0';
  messages[3].status = '*';
  messages[3].text = std::string(150, 'z');
  return MessagesDat(messages);
}

TEST_F(DamagedInputTest, DamagedMessageFilesNeverCrashOrLeaveHalfAPacket) {
  WriteSmallControl();
  const std::string good = GoodMessages();
  // The fixed seed repeats the same damage on every run, so a round number identifies a failing
  // case.
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < changes; ++k) {
      // Mostly the header fields that steer the conversion.
      const size_t block = random() % (bytes.size() / 128);
      // About half the changes are aimed at bytes 116 to 127 of a block, the rest at any of its
      // 128.
      const size_t offset = (random() % 2) ? 116 + random() % 12 : random() % 128;
      const char values[] = {'\0', ' ', '9', '0', '\xe3', 'x', '\x1a', '\xff'};
      bytes[block * 128 + offset] = values[random() % sizeof values];
    }
    // Cuts to a strictly shorter length, possibly zero, and only after the changes, which need
    // whole blocks to index.
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    WriteFile("MESSAGES.DAT", bytes);
    console_.clear();
    testing::internal::CaptureStderr();
    const int code = Run();
    testing::internal::GetCapturedStderr();
    const std::string what = "round " + std::to_string(round);
    EXPECT_TRUE(code == 0 || code == 100) << what << " exit " << code;
    ExpectWholePacketOrNone(code, what);
  }
}

TEST_F(DamagedInputTest, DamagedControlFilesNeverCrashOrLeaveHalfAPacket) {
  WriteFile("MESSAGES.DAT", GoodMessages());
  // Conference 4097 is listed because one of the good messages belongs to it.
  const std::string good = ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}, {"4097", "Big"}});
  std::mt19937 random(777);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      const char values[] = {'\0', ' ', '9', '-', ',', '\n', '\r', '\x1a', 'x'};
      bytes[random() % bytes.size()] = values[random() % sizeof values];
    }
    if (round % 7 == 0) bytes.resize(random() % bytes.size());
    WriteFile("CONTROL.DAT", bytes);
    console_.clear();
    testing::internal::CaptureStderr();
    const int code = Run();
    testing::internal::GetCapturedStderr();
    const std::string what = "round " + std::to_string(round);
    EXPECT_TRUE(code == 0 || code == kInvalidNumericFormat) << what << " exit " << code;
    ExpectWholePacketOrNone(code, what);
  }
}

}  // namespace
