// MESSAGES.DAT with more messages than the mail index can number: the
// first 65535 make a complete packet, one line says how many were left
// out, and the run ends with exit code 0.
#include <gtest/gtest.h>

#include <string>

#include "common/kob_format.h"
#include "converter/message_conversion.h"
#include "reader/reader_state.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/load_packet.h"

namespace {

// `count` one-block messages, message k with the subject "S" and k; the
// last `cut` bytes of the file removed.
std::string ManyMessages(size_t count, size_t cut = 0) {
  std::string file = Field("Produced by a test", 128);
  file.reserve(128 * (count + 1));
  QwkMessage m;
  for (size_t k = 1; k <= count; ++k) {
    m.subject = "S" + std::to_string(k);
    m.text = k % 2 ? "" : "x\xe3";
    file += QwkMessageBlocks(m);
  }
  file.resize(file.size() - cut);
  return file;
}

// The last line the converter wrote.
std::string LastLine(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

class MessageCapTest : public ConverterTest {
 protected:
  void TearDown() override {
    SetMessageRuns(0, 0);
    ConverterTest::TearDown();
  }
};

TEST_F(MessageCapTest, FirstMessagesMakeACompletePacketAndTheRestAreNamed) {
  struct Case {
    const char* what;
    size_t messages;
    size_t cut;       // bytes cut off the end of the file
    size_t run_size;  // 0: the usual runs
    std::string note;  // "" when nothing is left out
  };
  const Case cases[] = {
      {"65535 messages", 65535, 0, 0, ""},
      {"65536 messages", 65536, 0, 0, "1 message left out: a packet holds at most 65535 messages"},
      {"runs that end with message 65535", 65537, 0, 13107 * 128,
       "2 messages left out: a packet holds at most 65535 messages"},
      {"the last message left out is cut short", 65540, 100, 0,
       "5 messages left out: a packet holds at most 65535 messages"},
  };
  WriteSmallControl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console_.clear();
    ResetReaderState();
    SetMessageRuns(c.run_size, 0);
    WriteFile("MESSAGES.DAT", ManyMessages(c.messages, c.cut));
    ASSERT_EQ(Run(), 0) << LastLine(console_);
    if (c.note.empty()) {
      EXPECT_NE(console_.find("Subj: S65535"), std::string::npos);
      EXPECT_EQ(console_.find("left out"), std::string::npos);
    } else {
      EXPECT_EQ(LastLine(console_), c.note);
      EXPECT_EQ(console_.find("Subj: S65536"), std::string::npos);
    }
    // 65535 records, their last block padded: the reader takes the file.
    const std::string index = ReadFile("MAILQIDX.KOB");
    EXPECT_EQ(index.size(), 786432u);
    EXPECT_EQ(DecodeIndexRecord(index, 65534 * kIndexRecordSize).number, 65535);
    const std::string batch = ReadFile("BATQMAIL.KOB");
    const size_t last = batch.rfind("Message #:  ");
    EXPECT_EQ(batch.substr(last, 19), "Message #:  65535\r\n");
    EXPECT_NE(batch.find(" Subject:  S65535 ", last), std::string::npos);
    EXPECT_EQ(batch.substr(batch.size() - 15), "=-=-=-=-=-=-=\r\n");
    const std::string summary = ReadFile("SUMMARYQ.KOB");
    EXPECT_EQ(summary.substr(summary.rfind("\r\n", summary.size() - 3) + 2, 6), "65535 ");
    ClearOutput();
    ASSERT_EQ(RunCaught([] { LoadPacketTables(); }), -1) << Output();
    EXPECT_EQ(g_index.count, 65535);
    EXPECT_EQ(g_index.highest, 65535);
  }
}

}  // namespace
