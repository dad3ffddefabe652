// MESSAGES.DAT converted in runs side by side: wherever the runs begin and
// end, however many threads convert them and whether the runs are read
// from the file or inflated from a QWK archive as they go, the files and
// the console are those of one run converted alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "converter/converter_console.h"
#include "converter/message_conversion.h"
#include "converter/qwk_input.h"
#include "platform/console_render.h"
#include "platform/dos_file.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/stop_at_call.h"
#include "tests/support/zip_writer.h"

namespace {

const char* const kOutputs[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                                    "QWKNUMQ.KOB", "BULLETQ.KOB"};

struct Layout {
  size_t run_size;
  unsigned converters;
};

// Runs of one block (every message a run of its own, the long one longer
// than its run), of a few messages, of many, with one to six threads.
const Layout kLayouts[] = {{128, 1}, {128, 3}, {1000, 2}, {4096, 6}, {20000, 4}};
const Layout kOneRun = {size_t(1) << 30, 0};

class MessageRunsTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    WriteSmallControl();
  }
  void TearDown() override {
    SetMessageRuns(0, 0);
    SetHeldMessagesSize(0);
    ConverterTest::TearDown();
  }
  // The outputs of a run with `layout`: every file present, then the console.
  std::map<std::string, std::string> Convert(const Layout& layout, int expected_code = 0) {
    SetMessageRuns(layout.run_size, layout.converters);
    for (const char* name : kOutputs) DosDelete(name);
    console_.clear();
    EXPECT_EQ(Run(), expected_code);
    std::map<std::string, std::string> outputs;
    for (const char* name : kOutputs) {
      if (FileExists(name)) outputs[name] = ReadFile(name);
    }
    outputs["console"] = console_;
    return outputs;
  }
  // The same from a QWK archive of CONTROL.DAT and MESSAGES.DAT, its
  // MESSAGES.DAT inflated as the runs are walked; the console without the
  // line that names the archive.
  std::map<std::string, std::string> ConvertArchive(const Layout& layout, int expected_code = 0) {
    EXPECT_TRUE(WriteZip("PACKET.QWK", {{"CONTROL.DAT", ReadFile("CONTROL.DAT")},
                                        {"MESSAGES.DAT", ReadFile("MESSAGES.DAT")}}));
    ReadFromArchive(true);
    std::map<std::string, std::string> outputs = Convert(layout, expected_code);
    ReadFromArchive(false);
    DropArchiveLine(outputs["console"]);
    return outputs;
  }
  // The runs from PACKET.QWK, its MESSAGES.DAT inflated as they are walked,
  // or from the unpacked files again.
  void ReadFromArchive(bool archive) {
    if (archive) {
      WriteFile("DEFAULTS.VMB", "QWKIN\r\nPACKET.QWK\r\n");
    } else {
      DosDelete("DEFAULTS.VMB");
    }
    SetHeldMessagesSize(archive ? 1 : 0);
  }
  static void DropArchiveLine(std::string& console) {
    const std::string named = "Packet  :  PACKET.QWK\n";
    const size_t line = console.find(named);
    EXPECT_NE(line, std::string::npos) << console;
    if (line != std::string::npos) console.erase(line, named.size());
  }
};

// Messages of many sizes (none, part of a block, whole blocks, long lines
// to wrap, one of 40 blocks), both conferences, some to the user, replies
// to messages of earlier runs, and blocks that are no message between them.
std::string VariedMessages() {
  const size_t sizes[] = {0, 5, 127, 128, 129, 300, 1000, 2500, 5000, 77};
  std::string zero(128, ' ');
  zero[0] = '\0';
  std::string file = MessagesDat({});
  for (int k = 0; k < 60; ++k) {
    QwkMessage m;
    m.conference = (k % 3 == 0) ? 2 : 0;
    m.to = (k % 4 == 0) ? "JOHN SMITH" : "SOMEONE ELSE";
    m.subject = "Subject " + std::to_string(k);
    m.number = std::to_string(100 + k);
    if (k % 5 == 3) m.reference = std::to_string(100 + k - 3 * (1 + k % 4));  // same conference
    const size_t size = sizes[k % 10];
    for (size_t c = 0; c < size; ++c) m.text.push_back(c % 97 == 96 ? '\xe3' : static_cast<char>('a' + (c + k) % 26));
    if (k % 7 == 0) m.pad = '\0';
    file += QwkMessageBlocks(m);
    if (k % 9 == 4) file += zero;
  }
  return file;
}

TEST_F(MessageRunsTest, EveryLayoutGivesTheFilesOfOneRun) {
  WriteFile("MESSAGES.DAT", VariedMessages());
  const std::map<std::string, std::string> whole = Convert(kOneRun);
  ASSERT_EQ(whole.size(), 8u) << whole.at("console");  // the seven files and the console
  ASSERT_NE(whole.at("BATQMAIL.KOB").find(" See "), std::string::npos);
  ASSERT_GT(whole.at("BATQMAIL.KOB").size(), 20000u);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE("run size " + std::to_string(layout.run_size) + ", " + std::to_string(layout.converters) +
                 " threads");
    const std::map<std::string, std::string> parts = Convert(layout);
    for (const auto& output : whole) EXPECT_TRUE(parts.at(output.first) == output.second) << output.first;
    const std::map<std::string, std::string> inflated = ConvertArchive(layout);
    for (const auto& output : whole) {
      EXPECT_TRUE(inflated.at(output.first) == output.second) << output.first << " from the archive";
    }
  }
}

// A fault in a late run: the console shows every message before it and the
// faulty one's line, then the fault; nothing is written.
TEST_F(MessageRunsTest, AFaultInALateRunStopsAsInOneRun) {
  QwkMessage bad_length, cut_short;
  bad_length.blocks = "x7";
  cut_short.text = std::string(300, 'c');
  cut_short.blocks = "9";
  const struct {
    std::string tail;
    const char* message;
  } faults[] = {{QwkMessageBlocks(bad_length), "Fault in length value: x7\n"},
                {QwkMessageBlocks(cut_short), "Premature end of file when reading QWK message body\n"}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.message);
    WriteFile("MESSAGES.DAT", VariedMessages() + fault.tail);
    const std::map<std::string, std::string> whole = Convert(kOneRun);
    const std::string& console = whole.at("console");
    ASSERT_EQ(whole.size(), 1u) << "no file is left";
    ASSERT_GE(console.size(), std::string(fault.message).size());
    EXPECT_EQ(console.substr(console.size() - std::string(fault.message).size()), fault.message);
    EXPECT_NE(console.find("\n   61 Main "), std::string::npos) << "the faulty message's line comes first";
    for (const Layout& layout : kLayouts) {
      const std::map<std::string, std::string> parts = Convert(layout);
      EXPECT_EQ(parts.size(), 1u);
      EXPECT_EQ(parts.at("console"), console) << layout.run_size;
      const std::map<std::string, std::string> inflated = ConvertArchive(layout);
      EXPECT_EQ(inflated.size(), 1u);
      EXPECT_EQ(inflated.at("console"), console) << layout.run_size << " from the archive";
    }
  }
}

// A fault far from the end of an archive's MESSAGES.DAT: the member is
// left unread past it, and the run stops as from the unpacked file, with
// or without threads (the member let go before its archive).
TEST_F(MessageRunsTest, AnEarlyFaultInALongArchiveStopsAsUnpacked) {
  QwkMessage bad_length;
  bad_length.blocks = "x7";
  std::string file = VariedMessages() + QwkMessageBlocks(bad_length);
  for (int k = 0; k < 400; ++k) {
    QwkMessage m;
    m.text = std::string(5000, static_cast<char>('a' + k % 26));
    file += QwkMessageBlocks(m);
  }
  WriteFile("MESSAGES.DAT", file);
  for (const Layout& layout : {kOneRun, Layout{4096, 3}}) {
    SCOPED_TRACE(layout.converters);
    const std::map<std::string, std::string> unpacked = Convert(layout);
    ASSERT_EQ(unpacked.size(), 1u) << "no file is left";
    ASSERT_NE(unpacked.at("console").find("Fault in length value: x7\n"), std::string::npos);
    const std::map<std::string, std::string> inflated = ConvertArchive(layout);
    EXPECT_EQ(inflated.size(), 1u);
    EXPECT_EQ(inflated.at("console"), unpacked.at("console"));
  }
}

// A write that fails while the threads are under way (the batch file is
// written once its text passes 256 KB, runs behind it still walked and
// converted) ends the run with its error, the walker and the converters
// stopped wherever they wait; the console shows the lines of the runs
// written until then, in order, and the next run gives the whole packet.
TEST_F(MessageRunsTest, AFailingWriteStopsEveryThread) {
  std::vector<QwkMessage> messages(240);
  for (size_t k = 0; k < messages.size(); ++k) {
    messages[k].number = std::to_string(k + 1);
    messages[k].subject = "Part " + std::to_string(k);
    for (int line = 0; line < 40; ++line) messages[k].text += std::string(60, static_cast<char>('a' + k % 26)) + "\xe3";
  }
  WriteFile("MESSAGES.DAT", MessagesDat(messages));
  const Layout layouts[] = {{4096, 1}, {4096, 3}, {20000, 6}};
  const struct {
    FaultKind kind;
    int error;
  } kinds[] = {{FaultKind::kWrite, 5}, {FaultKind::kFullDisk, 101}};
  for (const bool archive : {false, true}) {
    for (const Layout& layout : layouts) {
      const std::map<std::string, std::string> whole = archive ? ConvertArchive(layout) : Convert(layout);
      ASSERT_GT(whole.at("BATQMAIL.KOB").size(), 600000u);
      const std::string& full_console = whole.at("console");
      for (const auto& kind : kinds) {
        SCOPED_TRACE(std::string(archive ? "from the archive, " : "") + FaultKindName(kind.kind) + ", run size " +
                     std::to_string(layout.run_size) + ", " + std::to_string(layout.converters) + " threads");
        ReadFromArchive(archive);
        SetMessageRuns(layout.run_size, layout.converters);
        bool stopped_midway = false;
        std::string error_message;
        for (int n = 1;; ++n) {
          ASSERT_LT(n, 100);
          console_.clear();
          std::vector<std::string> calls;
          int code = -1;
          testing::internal::CaptureStderr();
          const bool reached = RunWithFault(kind.kind, n, kind.error, [&] { code = Run(); }, calls);
          const std::string report = testing::internal::GetCapturedStderr();
          if (!reached) break;
          EXPECT_EQ(code, kind.error) << calls.back();
          EXPECT_NE(report.find("Runtime error " + std::to_string(kind.error)), std::string::npos) << report;
          if (archive) DropArchiveLine(console_);
          // The lines shown, then the error's message, the same at every call.
          const size_t last = console_.rfind('\n', console_.size() - 2) + 1;
          const std::string shown = console_.substr(0, last), message = console_.substr(last);
          if (error_message.empty()) error_message = message;
          EXPECT_EQ(message, error_message) << calls.back();
          EXPECT_EQ(full_console.compare(0, shown.size(), shown), 0)
              << calls.back() << ": the lines are not the start of the whole console";
          if (calls.back() == "write BATQMAIL.$$$" && shown.size() < full_console.size()) stopped_midway = true;
        }
        EXPECT_TRUE(stopped_midway) << "no write failed while messages were still to come";
        ReadFromArchive(false);
        const std::map<std::string, std::string> again = archive ? ConvertArchive(layout) : Convert(layout);
        EXPECT_TRUE(again == whole) << "the run after the failures";
      }
    }
  }
}

// A console line is rendered alone, as the converter threads do, and
// appended after the lines before it: what its bytes hold (an escape
// sequence cut at its end, an LF, a CR LF) stays in that line, and only
// the console's own line end ends it.
TEST(ConverterConsoleLine, EachLineEndsOnlyWhereTheConsoleEndsIt) {
  const std::string kMark = "\xE2\x86\x90", kLf = "\xE2\x97\x99", kCr = "\xE2\x99\xAA";
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain", "plain\n"},
      {"\x1b[1;31mred\x1b[0m", kMark + "[1;31mred" + kMark + "[0m\n"},
      {"cut \x1b[1;", "cut " + kMark + "[1;\n"},
      {"\x1b]0;title\x07", kMark + "]0;title\xE2\x80\xA2\n"},
      {"\x1b", kMark + "\n"},
      {"From: Ann\nEvil", "From: Ann" + kLf + "Evil\n"},
      {"Subj: a\r\nb\r", "Subj: a" + kCr + kLf + "b" + kCr + "\n"},
      {"\x82t\xe9", "\xC3\xA9t\xCE\x98\n"},
  };
  ConverterCaptureConsole(nullptr);
  std::string lines;
  for (const auto& c : cases) {
    const size_t before = lines.size();
    ConverterConsoleLine(lines, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(lines.substr(before), c.shown) << c.bytes;
  }
}

}  // namespace
