// The converter over an arbitrary CONTROL.DAT and MESSAGES.DAT, run whole in
// the working directory.  Either it ends with the seven KOB files in place and
// no temporary nor commit mark left, and the reader then loads that packet
// and finds every indexed message where the index says; or it leaves none
// of them.
//
// Options: flags (bit 0 QWKTIDY, bit 1 the QWK files stored in lower case,
// bit 2 MESSAGES.DAT converted in runs of two blocks by two threads, bit 3
// a batch file of at most 2 KB, so that messages past it are left out,
// bit 4 a commit mark left by an earlier run, from the third part, with a
// stale AREASQ.$$$ beside it, bit 5 the board's text files HELLO, BLT-0.1,
// blt-2.txt and NEWFILES.DAT beside the QWK files, the third part in each);
// then CONTROL.DAT, MESSAGES.DAT, the mark or the texts, and HEADERS.DAT
// (none when empty).  A finished conversion lists in BULLETQ.KOB only text
// files that it put in place; its full-header file, when it has one, gives
// every message fields of at most 72 characters and answers that are
// messages of the packet.  Whatever the packet holds, the console shows no
// escape sequence and no control byte but its own line ends.
// A mark may bring the stale file in place before a run that is refused;
// a run that ends with code 0 leaves no temporary and no mark either way.
#include <cstddef>
#include <cstdint>

#include "common/board_texts.h"
#include "converter/converter_console.h"
#include "converter/message_conversion.h"
#include "converter/run_converter.h"
#include "fuzz/fuzz_support.h"
#include "platform/console_device.h"
#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/message_header.h"
#include "reader/packet_loading.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/settings.h"

namespace {

const char* const kOutputs[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB",
                                "SUMMARYQ.KOB", "QWKNUMQ.KOB", "BULLETQ.KOB"};
constexpr int kOutputCount = 7;
const char* const kTemporaries[] = {"AREASQ.$$$", "USERQ.$$$",   "MAILQIDX.$$$", "BATQMAIL.$$$", "SUMMARYQ.$$$",
                                    "QWKNUMQ.$$$", "BULLETQ.$$$", "QTX00001.$$$", "QTX00002.$$$", "QTX00003.$$$",
                                    "QTX00004.$$$", "QWKHDRQ.$$$", "COMMITQ.$$$"};
const char* const kTextFiles[] = {"HELLO", "BLT-0.1", "blt-2.txt", "NEWFILES.DAT"};

// Every text file the list names is in place with the bytes it came with.
void CheckTextFiles(const std::string& bytes) {
  const std::vector<BoardText> texts = DecodeBoardTextList(ReadFuzzFile("BULLETQ.KOB"));
  FuzzCheck(EncodeBoardTextList(texts) == ReadFuzzFile("BULLETQ.KOB"), "the list holds nothing but its entries");
  for (const BoardText& text : texts) {
    FuzzCheck(FuzzFileExists(text.name), "a listed text file is in place");
    FuzzCheck(ReadFuzzFile(text.name) == bytes, "a text file keeps its bytes");
  }
}

std::string* g_console = nullptr;

// The console as the terminal is sent it: no escape sequence and no
// control byte but the console's own line ends, whatever the packet held.
void CheckConsole(const std::string& console) {
  for (const char c : console) {
    const unsigned char byte = static_cast<unsigned char>(c);
    FuzzCheck(byte == '\n' || (byte >= 0x20 && byte != 0x7f), "no control byte on the console");
  }
}

int OutputsPresent() {
  int present = 0;
  for (const char* name : kOutputs) present += FuzzFileExists(name) ? 1 : 0;
  return present;
}

// The packet as the reader loads it at start-up; every indexed message's
// first header line is where its index record points.
void CheckPacketLoads() {
  ConsoleUseScript("");
  ResetReaderState();
  SetDefaultSettings(g_settings);
  const int code = RunUntilExit([] {
    const std::string access_image = LocatePacket();
    LoadUserRecord();
    LoadOrigin();
    BuildAreaTable(access_image);
    LoadMailIndex();
    OpenBatchFile();
  });
  FuzzCheck(code == -1, "the reader loads the converted packet");
  FuzzCheck(g_user.qwk, "the converted user file is a QWK user's");
  const std::string batch = ReadFuzzFile("BATQMAIL.KOB");
  for (uint16_t k = 0; k < g_index.count; ++k) {
    const MailIndexEntry& entry = g_index.records[k];
    FuzzCheck(entry.number == k + 1, "messages numbered from 1 in order");
    FuzzCheck(batch.compare(entry.offset, 11, "      To:  ") == 0,
              "an index record points at its message's header");
    const MessageHeader header = ReadMessageHeader(g_settings.drive, entry);
    FuzzCheck(header.to.size() <= 72 && header.from.size() <= 72 && header.subject.size() <= 72,
              "full fields of at most 72 characters");
    for (uint16_t answer : {header.next_answer, header.previous_answer})
      FuzzCheck(answer <= g_index.count, "an answer's neighbour is a message of the packet");
    FuzzCheck(header.answer_count < g_index.count, "no message answered by more than the packet");
  }
  ResetReaderState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  if (!g_console) {
    g_console = new std::string;
    ConverterCaptureConsole(g_console, true);
  }
  g_console->clear();
  FuzzInput input(data, size);
  const uint8_t flags = input.Byte();
  const std::vector<std::string> parts = input.Parts(4);
  ClearFaults();
  const bool tidy = (flags & 1) != 0;
  if (tidy) WriteFuzzFile("DEFAULTS.VMB", "QWKTIDY\r\n");
  const bool lower = (flags & 2) != 0;
  if (flags & 4) {
    SetMessageRuns(256, 2);
  } else {
    SetMessageRuns(0, 0);
  }
  SetBatchFileLimit((flags & 8) ? 2048 : 0);
  WriteFuzzFile(lower ? "control.dat" : "CONTROL.DAT", parts[0]);
  WriteFuzzFile(lower ? "messages.dat" : "MESSAGES.DAT", parts[1]);
  if (!parts[3].empty()) WriteFuzzFile(lower ? "headers.dat" : "HEADERS.DAT", parts[3]);
  const bool stale = (flags & 16) != 0;
  if (stale) {
    WriteFuzzFile("COMMITQ.$$$", parts[2]);
    WriteFuzzFile("AREASQ.$$$", "stale");
  }
  const bool texts = (flags & 32) != 0;
  if (texts)
    for (const char* name : kTextFiles) WriteFuzzFile(name, parts[2]);

  const int code = RunConverter();
  CheckConsole(*g_console);
  const int present = OutputsPresent();
  if (!stale) FuzzCheck(present == 0 || present == kOutputCount, "all the packet files or none");
  if (!stale || code == 0) {
    for (const char* name : kTemporaries) FuzzCheck(!FuzzFileExists(name), "no temporary left");
  }
  if (present == kOutputCount) {
    if (texts && !stale) CheckTextFiles(parts[2]);
    FuzzCheck(code == 0, "a finished conversion ends with code 0");
    if (tidy) {
      FuzzCheck(!FuzzFileExists(lower ? "control.dat" : "CONTROL.DAT") &&
                    !FuzzFileExists(lower ? "messages.dat" : "MESSAGES.DAT"),
                "QWKTIDY removes the QWK files after a conversion");
    }
    if (flags & 8) FuzzCheck(ReadFuzzFile("BATQMAIL.KOB").size() <= 2048, "the batch file within its limit");
    CheckPacketLoads();
  }
  return 0;
}
