// MESSAGES.DAT with more messages than the mail index can number, or whose
// text would take the batch file past the 32-bit offsets of the index: the
// first messages make a complete packet, one line says how many were left
// out, and the run ends with exit code 0.
#include <gtest/gtest.h>

#include <string>

#include "common/kob_format.h"
#include "converter/message_conversion.h"
#include "converter/qwk_input.h"
#include "platform/dos_file.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/load_packet.h"
#include "tests/support/zip_writer.h"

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
    SetBatchFileLimit(0);
    SetHeldMessagesSize(0);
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

// A chain of `count` messages, each answering the one before, so that each
// links to the next: message k has the board number k and text of k lines.
std::string ChainOfMessages(size_t count) {
  std::vector<QwkMessage> messages;
  for (size_t k = 1; k <= count; ++k) {
    QwkMessage m;
    m.subject = "S" + std::to_string(k);
    m.number = std::to_string(k);
    m.reference = std::to_string(k - 1);
    for (size_t line = 0; line < k; ++line) m.text += "Line " + std::to_string(line) + "\xe3";
    messages.push_back(m);
  }
  return MessagesDat(messages);
}

// The batch file's limit (a small one here in place of 4 GiB, which is the
// same rule): the packet holds the messages that end within it, made anew
// so that the last one links to no message left out, each console line
// comes once, and the reader loads it.
TEST_F(MessageCapTest, MessagesPastTheBatchFileLimitAreLeftOutWhole) {
  WriteSmallControl();
  const size_t count = 40;
  WriteFile("MESSAGES.DAT", ChainOfMessages(count));
  ASSERT_EQ(Run(), 0);
  // Where each message ends in the packet without a limit.
  const std::string whole_index = ReadFile("MAILQIDX.KOB");
  const std::string whole_batch = ReadFile("BATQMAIL.KOB");
  auto end_of = [&](size_t message) -> uint64_t {
    return message < count ? DecodeIndexRecord(whole_index, message * kIndexRecordSize).offset
                           : whole_batch.size();
  };
  struct Case {
    const char* what;
    uint64_t limit;
    size_t kept;
    size_t run_size;
    unsigned converters;
  };
  const Case cases[] = {
      {"the limit where message 25 ends", end_of(25), 25, 0, 0},
      {"one byte short of it", end_of(25) - 1, 24, 0, 0},
      {"runs of four blocks on threads", end_of(25), 25, 4 * 128, 2},
      {"room for the first message only", end_of(1), 1, 4 * 128, 2},
      {"room for none", end_of(1) - 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console_.clear();
    ResetReaderState();
    SetMessageRuns(c.run_size, c.converters);
    SetBatchFileLimit(c.limit);
    ASSERT_EQ(Run(), 0) << LastLine(console_);
    const size_t left = count - c.kept;
    EXPECT_EQ(LastLine(console_), std::to_string(left) + " messages left out: a packet's message file holds at most " +
                                      std::to_string(c.limit) + " bytes");
    for (size_t k = 1; k <= count; ++k) {
      const std::string line = "Subj: S" + std::to_string(k) + " ";
      size_t shown = 0;
      for (size_t at = console_.find(line); at != std::string::npos; at = console_.find(line, at + 1)) ++shown;
      EXPECT_EQ(shown, k <= c.kept ? 1u : 0u) << line;
    }
    const std::string batch = ReadFile("BATQMAIL.KOB");
    EXPECT_LE(batch.size(), c.limit);
    EXPECT_EQ(batch.substr(batch.size() - 15), "=-=-=-=-=-=-=\r\n");
    EXPECT_EQ(ReadFile("QWKNUMQ.KOB").size(), 4 * c.kept);
    // The same packet from an archive whose MESSAGES.DAT is inflated as it
    // is walked, and inflated again for the packet made anew.
    const std::string unpacked_index = ReadFile("MAILQIDX.KOB"), last_line = LastLine(console_);
    ASSERT_TRUE(WriteZip("PACKET.QWK", {{"CONTROL.DAT", ReadFile("CONTROL.DAT")},
                                        {"MESSAGES.DAT", ReadFile("MESSAGES.DAT")}}));
    WriteFile("DEFAULTS.VMB", "QWKIN\r\nPACKET.QWK\r\n");
    SetHeldMessagesSize(1);
    console_.clear();
    ASSERT_EQ(Run(), 0) << LastLine(console_);
    SetHeldMessagesSize(0);
    DosDelete("DEFAULTS.VMB");
    EXPECT_EQ(LastLine(console_), last_line);
    EXPECT_TRUE(ReadFile("BATQMAIL.KOB") == batch) << "from the archive";
    EXPECT_TRUE(ReadFile("MAILQIDX.KOB") == unpacked_index) << "from the archive";
    if (c.kept > 0) {
      // The last message kept answers the one before and links to no later one.
      const std::string index = ReadFile("MAILQIDX.KOB");
      const uint32_t last = DecodeIndexRecord(index, (c.kept - 1) * kIndexRecordSize).offset;
      const std::string line1 = batch.substr(last, batch.find("\r\n", last) - last);
      EXPECT_NE(line1.find("Message #:  " + std::to_string(c.kept)), std::string::npos) << line1;
      EXPECT_EQ(line1.find(" See "), std::string::npos) << line1;
      EXPECT_EQ(DecodeIndexRecord(index, c.kept * kIndexRecordSize).area, kIndexEndMark);
      ClearOutput();
      ASSERT_EQ(RunCaught([] { LoadPacketTables(); }), -1) << Output();
      EXPECT_EQ(g_index.count, c.kept);
    }
  }
}

}  // namespace
